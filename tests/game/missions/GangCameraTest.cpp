// The overhead camera sweep: keys V and J, the rig that was on, the overlays,
// and the blend (positions clamped, angles neither wrapped nor clamped).

#include <gtest/gtest.h>

#include <cmath>

#include "engine/kits/vehicle/ChaseCamera.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenPictureLayer.h"
#include "engine/services/AppConfig.h"
#include "game/cameras/CameraOrbit.h"
#include "game/missions/GangCamera.h"
#include "tests/game/GameFixture.h"

namespace bt::test {
namespace {

// The main camera with both rigs (the car chase camera on, as while driving),
// the two overlays and the arrow.
struct SweepScene {
  // Plain pointers into the scene that the constructor builds. The struct frees none of them, and
  // a test builds one SweepScene and uses it to the end.
  GangCamera* sweep = nullptr;
  Object* camera = nullptr;
  Camera* view = nullptr;
  ChaseCamera* chase = nullptr;
  CameraOrbit* orbit = nullptr;
  ScreenPictureLayer* pictures = nullptr;

  // Starts from the driving state: chase rig on, orbit rig off, Canvas1 showing and Canvas2
  // hidden. switchVelocity is the blend factor the sweep begins with, before its growth of 0.1 per
  // second.
  SweepScene(TestGame& game, Vec3 position, Vec3 angles, float switchVelocity = 0) {
    game.NewScene();
    camera = &game.CreateObject("PlayerCamera");
    camera->SetTag("MainCamera");
    camera->SetPosition(position);
    camera->SetEulerAngles(angles);
    view = &game.Add<Camera>(*camera);
    // Any value other than -1 would do; it lets the test see the sweep change the mask.
    view->cullingMask = 1;
    orbit = &game.Add<CameraOrbit>(*camera);
    orbit->SetEnabled(false);
    chase = &game.Add<ChaseCamera>(*camera);  // no car to follow: it holds still
    pictures = &game.Add<ScreenPictureLayer>(*camera);
    game.CreateObject("Arrow", camera);
    Object& canvas1 = game.CreateObject("Canvas1");
    Object& canvas2 = game.CreateObject("Canvas2");
    canvas2.SetActive(false);
    sweep = &game.Add<GangCamera>(game.CreateObject("GangCamera"));
    sweep->SwitchVelocity = switchVelocity;
    sweep->Canvas1 = &canvas1;
    sweep->Canvas2 = &canvas2;
  }
  // Reads the sweep's own angle numbers, because angles taken back from the camera's rotation
  // could come out wrapped or in another equivalent form.
  float Angle(int axis) const { return sweep->CurrentRot[axis]; }
};

TEST_F(GameFixture, SweepFliesUpToTheOverheadViewAndBackToTheRigThatWasOn) {
  SweepScene s(*this, {-30, 3, -80}, {12, 90, 0}, 0.02f);
  Frames(1);
  EXPECT_EQ(s.view->cullingMask, -1) << "the camera draws every layer from the start";

  KeyDown(Key::V);
  // KeyDown runs a frame itself, so the key has already been handled here and the first blend step
  // is done.
  EXPECT_TRUE(s.sweep->SwitchCamera);
  EXPECT_FALSE(s.chase->Enabled());
  EXPECT_FALSE(s.orbit->Enabled());
  EXPECT_FALSE(s.pictures->Enabled());
  EXPECT_FALSE(Find("Canvas1").ActiveSelf());
  EXPECT_TRUE(Find("Canvas2").ActiveSelf());
  EXPECT_FALSE(Find("Arrow").ActiveSelf());
  // The pose is recorded before the first blend step moves the camera. J later flies back to
  // exactly this record.
  EXPECT_NEAR(Distance(s.sweep->StartPos, {-30, 3, -80}), 0, 1e-4);
  EXPECT_NEAR(Distance(s.sweep->StartRot, {12, 90, 0}), 0, 1e-3);
  KeyUp(Key::V);
  Seconds(5);
  EXPECT_FALSE(s.sweep->SwitchCamera);
  // Positions can be compared exactly, since their factor is clamped and they end on the goal. The
  // rotation is compared by the angle between quaternions.
  EXPECT_EQ(s.camera->Position(), Vec3(-24, 150, -85));
  EXPECT_LT(::bt::Angle(s.camera->Rotation(), Quat::Euler(90, 90, 0)), 0.01f);
  EXPECT_FALSE(s.chase->Enabled()) << "the overhead view holds until J";

  PressKey(Key::J);
  EXPECT_TRUE(s.sweep->ReturnCamera);
  Seconds(5);
  EXPECT_FALSE(s.sweep->ReturnCamera);
  EXPECT_EQ(s.camera->Position(), Vec3(-30, 3, -80));
  EXPECT_TRUE(s.chase->Enabled());
  EXPECT_FALSE(s.orbit->Enabled());
  EXPECT_TRUE(s.pictures->Enabled());
  EXPECT_TRUE(Find("Canvas1").ActiveSelf());
  EXPECT_FALSE(Find("Canvas2").ActiveSelf());
  EXPECT_TRUE(Find("Arrow").ActiveSelf());
}

TEST_F(GameFixture, SweepRemembersTheOrbitCameraWhenItWasTheOneOn) {
  SweepScene s(*this, {0, 2, 0}, {0, 0, 0});
  // Swapped before the first V, because the press is what records which rig was on.
  s.chase->SetEnabled(false);
  s.orbit->SetEnabled(true);
  Frames(1);
  PressKey(Key::V);
  // Index 0 stands for the orbit rig and index 1 for the chase rig.
  EXPECT_TRUE(s.sweep->CameraBools[0]);
  EXPECT_FALSE(s.sweep->CameraBools[1]);
  Seconds(5);
  // V again in the overhead view: both rigs are off, the record stays.
  PressKey(Key::V);
  // Recording again now would note both rigs as off, and J would then have nothing to switch back
  // on.
  EXPECT_TRUE(s.sweep->CameraBools[0]);
  Seconds(5);
  PressKey(Key::J);
  Seconds(5);
  EXPECT_TRUE(s.orbit->Enabled());
  EXPECT_FALSE(s.chase->Enabled());
}

TEST_F(GameFixture, SweepIgnoresJGoingUpAndVGoingBack) {
  SweepScene s(*this, {0, 2, 0}, {0, 0, 0});
  Frames(1);
  PressKey(Key::V);
  PressKey(Key::J);
  EXPECT_TRUE(s.sweep->SwitchCamera);
  EXPECT_FALSE(s.sweep->ReturnCamera);
  Seconds(5);
  PressKey(Key::J);
  // Had V been accepted on the way back, it would have recorded a new start from the camera's
  // present place, and the way home would be lost. The unchanged StartPos rules that out.
  const Vec3 start = s.sweep->StartPos;
  PressKey(Key::V);
  EXPECT_TRUE(s.sweep->ReturnCamera);
  EXPECT_FALSE(s.sweep->SwitchCamera);
  EXPECT_EQ(s.sweep->StartPos, start);
}

TEST_F(GameFixture, SweepBlendsAnglesAsPlainNumbersWithoutWrapping) {
  SweepScene s(*this, {0, 2, 0}, {0, 350, 0});
  Frames(1);
  KeyDown(Key::V);
  KeyUp(Key::V);
  // From 350 down to 90 through 300, 200...; never across 0 and 360.
  float last = s.Angle(1);
  EXPECT_LT(last, 350);
  bool passed300 = false, passed200 = false;
  // The limit of 600 frames, ten seconds at 60 a second, stops the loop if the sweep never
  // finishes; the last check then fails.
  for (int frame = 0; frame < 600 && s.sweep->SwitchCamera; ++frame) {
    Frames(1);
    const float now = s.Angle(1);
    EXPECT_LE(now, last) << frame;
    EXPECT_GE(now, 90) << frame;
    // The plain path from 350 to 90 covers 260 degrees downwards and crosses both bands. The
    // shorter way, 100 degrees up through 360, would touch neither.
    passed300 = passed300 || (now < 300 && now > 200);
    passed200 = passed200 || (now < 200 && now > 90);
    last = now;
  }
  EXPECT_TRUE(passed300);
  EXPECT_TRUE(passed200);
  EXPECT_EQ(s.Angle(1), 90);
  EXPECT_FALSE(s.sweep->SwitchCamera);
}

TEST_F(GameFixture, SweepFactorAboveOneOvershootsTheAnglesButNotThePositions) {
  SweepScene s(*this, {0, 2, 0}, {0, 0, 0}, 1.5f);
  Frames(1);
  KeyDown(Key::V);  // the first blend, at a factor of 1.5 and a frame's growth
  const float factor = 1.5f + 0.1f / 60;
  EXPECT_NEAR(s.sweep->SwitchVelocityFloat, factor, 1e-5);
  // With a start angle of 0 the first step gives 90 * 1.50167, about 135.15 degrees.
  EXPECT_NEAR(s.Angle(0), 90 * factor, 1e-3) << "past the goal of 90";
  EXPECT_TRUE(s.sweep->DidSetPos[3]) << "positions take the factor clamped to 1: there at once";
  EXPECT_EQ(s.camera->Position(), Vec3(-24, 150, -85));
  // The angle is not at its goal, so the sweep has to stay on and go on blending even though the
  // position has arrived.
  EXPECT_FALSE(s.sweep->DidSetRot[0]);
  EXPECT_TRUE(s.sweep->SwitchCamera);
}

TEST_F(GameFixture, SweepStartsSlowlyAndSpeedsUpAtAFactorFromZero) {
  SweepScene s(*this, {0, 2, 0}, {0, 0, 0}, 0);
  Frames(1);
  KeyDown(Key::V);
  const float t1 = 0.1f / 60;  // the factor after one frame
  // The factor is about 0.00167, so the height goes from 2 to about 2.247.
  EXPECT_NEAR(s.sweep->CurrentPos[1], 2 + 148 * t1, 1e-3);
  const float y1 = s.sweep->CurrentPos[1];
  Frames(1);
  const float t2 = 2 * t1;
  // Each step blends from the current height, not from the start, with a factor that has grown.
  // The second step is about 147.75 * 0.00333 = 0.49, twice the first one's 0.25.
  EXPECT_NEAR(s.sweep->CurrentPos[1], y1 + (150 - y1) * t2, 1e-3);
  EXPECT_GT(s.sweep->CurrentPos[1] - y1, y1 - 2) << "the second step is longer than the first";
}

TEST_F(GameFixture, SweepKeysAreTestKeysAWindowMayTurnOff) {
  SweepScene s(*this, {0, 2, 0}, {0, 0, 0});
  // Turned off before the first frame, so neither key is ever seen with test keys allowed. The rig
  // and the overlay must stay as the scene set them.
  Rt().Service<AppConfig>().testKeys = false;
  Frames(1);
  PressKey(Key::V);
  PressKey(Key::J);
  EXPECT_FALSE(s.sweep->SwitchCamera);
  EXPECT_FALSE(s.sweep->ReturnCamera);
  EXPECT_TRUE(s.chase->Enabled());
  EXPECT_TRUE(Find("Canvas1").ActiveSelf());
}

}  // namespace
}  // namespace bt::test
