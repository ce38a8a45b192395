// The jump picture presses the virtual button "Jump"; the test mover walks on N.

#include <gtest/gtest.h>

#include "engine/input/VirtualInput.h"
#include "engine/services/AppConfig.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace bt::test {
namespace {

// Sends touches to the jump picture, checks the presses and releases that reach the virtual
// button, and then checks the key that walks the player. Touches are seen by the game when a frame
// runs, so Frames stands between phases that must arrive separately. PressCount adds up over a
// test, while GetButton tells whether the button is held now.
class Jump : public CityFixture {
 protected:
  VirtualInput& Buttons() { return Rt().Service<VirtualInput>(); }
  Vec2 OnPicture() { return CentreOf("JumpButton"); }
  // Left of the picture, on the touch pad.
  Vec2 OffPicture() { return OnPicture() - Vec2{300, 0}; }
};

TEST_F(Jump, ATouchBeginningAndEndingOnThePicturePressesAndReleases) {
  Touch(1, TouchPhase::Began, OnPicture());
  Frames(1);
  EXPECT_EQ(Buttons().PressCount("Jump"), 1);
  EXPECT_TRUE(Buttons().GetButton("Jump"));
  Touch(1, TouchPhase::Ended, OnPicture());
  Frames(1);
  EXPECT_FALSE(Buttons().GetButton("Jump"));
  EXPECT_EQ(Buttons().PressCount("Jump"), 1);
}

// What releases the button is a touch ending on the picture, whichever finger it is. Finger 2
// began on the pad, so sliding on adds no press and the count stays 1, yet its end lets go of the
// press finger 1 left behind.
TEST_F(Jump, ATouchSlidingOffLeavesJumpHeldUntilOneEndsOnThePicture) {
  Touch(1, TouchPhase::Began, OnPicture());
  Frames(1);
  Touch(1, TouchPhase::Moved, OffPicture());
  Frames(1);
  Touch(1, TouchPhase::Ended, OffPicture());
  Frames(2);
  EXPECT_TRUE(Buttons().GetButton("Jump"));
  Touch(2, TouchPhase::Began, OffPicture());
  Frames(1);
  Touch(2, TouchPhase::Moved, OnPicture());
  Frames(1);
  Touch(2, TouchPhase::Ended, OnPicture());
  Frames(1);
  EXPECT_FALSE(Buttons().GetButton("Jump"));
  EXPECT_EQ(Buttons().PressCount("Jump"), 1);
}

TEST_F(Jump, TwoTouchesBeginningTogetherPressTwiceAndACancelReleasesNothing) {
  // Both touches arrive in the same frame and each counts as a press. A cancel is not an end, so
  // the button stays held even though no finger is left.
  Touch(1, TouchPhase::Began, OnPicture());
  Touch(2, TouchPhase::Began, OnPicture());
  Frames(1);
  EXPECT_EQ(Buttons().PressCount("Jump"), 2);
  Touch(1, TouchPhase::Canceled, OnPicture());
  Touch(2, TouchPhase::Canceled, OnPicture());
  Frames(2);
  EXPECT_TRUE(Buttons().GetButton("Jump"));
}

TEST_F(Jump, NoTouchOnThePictureWhileDriving) {
  StandAt("Mission1Car/CarExitPosition");
  PressEnterExit();
  Touch(1, TouchPhase::Began, OnPicture());
  Frames(1);
  EXPECT_EQ(Buttons().PressCount("Jump"), 0) << "the on-foot controls are hidden";
}

using TestMover = CityFixture;

// The marker stands north of the origin: N walks the player north.
TEST_F(TestMover, KeyNWalksThePlayerOnlyWhileHeldAndOnlyWithTestKeys) {
  Object& player = Find("PlayerTransform");
  Frames(10);
  // Read after ten frames, so that movement from the scene start isn't taken for walking.
  const float z0 = player.Position().z;
  Seconds(1);
  EXPECT_NEAR(player.Position().z, z0, 0.02f) << "without N the player stands";

  KeyDown(Key::N);
  Seconds(1);
  KeyUp(Key::N);
  const float z1 = player.Position().z;
  EXPECT_GT(z1 - z0, 1.5f);

  Rt().Service<AppConfig>().testKeys = false;
  // The walk from the first half gets 30 frames to die out before z2 is read.
  Frames(30);
  const float z2 = player.Position().z;
  KeyDown(Key::N);
  Seconds(1);
  KeyUp(Key::N);
  EXPECT_NEAR(player.Position().z, z2, 0.02f);
}

}  // namespace
}  // namespace bt::test
