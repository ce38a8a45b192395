#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/GameSetup.h"
#include "app/autoplay/Autoplay.h"
#include "app/autoplay/Hands.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/store/StoreBackend.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Widget.h"
#include "game/player/GUIControls.h"

namespace bt::autoplay {
namespace {

// The attract mode in the window: the bot's own fingers are the bot's; anyone
// else's touch, click or key hands the game over.
class AttractModeTest : public ::testing::Test {
 protected:
  AttractModeTest() {
    rt_.log.SetQuiet(true);
    std::string error;
    EXPECT_TRUE(SetUpGame(rt_, GameConfig(), nullptr, &error)) << error;
    EXPECT_TRUE(rt_.LoadSceneNow("StartScreen"));
    rt_.Frame(Runtime::kHeadlessFrame);
  }
  void Frame() { rt_.Frame(Runtime::kHeadlessFrame); }
  Input& In() { return rt_.Service<Input>(); }

  Runtime rt_;
  std::stringstream out_;
};

TEST_F(AttractModeTest, TheBotsOwnTapIsNoTakeOver) {
  Autoplay bot(rt_, out_, AutoplayOptions());
  // Its first move: a finger on Play.
  ASSERT_EQ(bot.BeforeFrame(), Autoplay::Status::Playing);
  Frame();
  ASSERT_EQ(In().TouchCount(), 1);
  EXPECT_TRUE(Hands::Ours(In().GetTouch(0).id));
  EXPECT_FALSE(bot.PlayerTookOver());
}

TEST_F(AttractModeTest, SomeoneElsesTouchClickOrKeyIsATakeOver) {
  struct Case {
    const char* what;
    void (*feed)(Input&);
  } const cases[] = {
      {"a finger",
       [](Input& in) {
         in.PushTouch(1, TouchPhase::Began, {50, 50});
       }},
      {"the mouse",
       [](Input& in) {
         in.PushMouseButton(true, {50, 50});
       }},
      {"a key", [](Input& in) { in.PushKey(Key::Escape, true); }},
  };
  for (const Case& c : cases) {
    Autoplay bot(rt_, out_, AutoplayOptions());
    EXPECT_FALSE(bot.PlayerTookOver()) << c.what;
    c.feed(In());
    Frame();
    EXPECT_TRUE(bot.PlayerTookOver()) << c.what;
    // Let go again before the next case.
    In().PushTouch(1, TouchPhase::Ended, {50, 50});
    In().PushMouseButton(false, {50, 50});
    In().PushKey(Key::Escape, false);
    Frame();
    Frame();
  }
}

// Handed over while the bot drives: the car is the player's at once, on the
// keyboard's throttle and on the on-screen pedal, whichever the player's first
// touch was.
class HandoverWhileDriving : public AttractModeTest {
 protected:
  // The bot plays until it drives mission 1's car, and a second and a half more.
  void UntilTheBotDrives(Autoplay& bot) {
    for (int frames = 0; !GUIControls::DrivingMission1Car && frames < 60 * 120; ++frames) {
      ASSERT_EQ(bot.BeforeFrame(), Autoplay::Status::Playing);
      Frame();
    }
    ASSERT_TRUE(GUIControls::DrivingMission1Car) << "the bot got into mission 1's car";
    for (int i = 0; i < 90; ++i) {
      ASSERT_EQ(bot.BeforeFrame(), Autoplay::Status::Playing);
      Frame();
    }
  }
  // As the window's attract mode does at the start of each frame.
  void HandOver(Autoplay& bot) {
    ASSERT_TRUE(bot.PlayerTookOver());
    bot.Stop();
  }
  float Speed() {
    Object* car = rt_.CurrentSceneRef().Find("Mission1Car");
    return Dot(car->GetComponent<RigidBody>()->Velocity(), car->Forward());
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) Frame();
  }
  // The centre of a widget and a point `up` of its half height above it.
  Vec2 On(const std::string& widget, float up = 0) {
    Object* o = rt_.CurrentSceneRef().Find(widget);
    const Rect r = FrameOf(*o, ScreenOf(rt_)).rect;
    return {r.x + r.width / 2, r.y + r.height / 2 - up * r.height / 2};
  }
};

TEST_F(HandoverWhileDriving, TheKeysDriveTheCar) {
  Autoplay bot(rt_, out_, AutoplayOptions());
  UntilTheBotDrives(bot);
  In().PushKey(Key::S, true);
  Frame();
  HandOver(bot);
  Run(4);
  EXPECT_LT(Speed(), -1) << "reverses on S";
  In().PushKey(Key::S, false);
  In().PushKey(Key::W, true);
  Run(3);
  EXPECT_GT(Speed(), 1) << "drives on W";
  In().PushKey(Key::W, false);
}

// The player's first touch lands on the pedal the bot's finger is holding, by a
// finger or the mouse: once the bot's finger is off, the pedal is the player's.
class PedalHandover : public HandoverWhileDriving, public ::testing::WithParamInterface<bool> {
 protected:
  static constexpr int kFinger = 1;
  bool Mouse() const { return GetParam(); }
  void Down(Vec2 at) {
    if (Mouse()) {
      In().PushMouseButton(true, at);
    } else {
      In().PushTouch(kFinger, TouchPhase::Began, at);
    }
  }
  void MoveTo(Vec2 at) {
    if (Mouse()) {
      In().PushMouseMove(at);
    } else {
      In().PushTouch(kFinger, TouchPhase::Moved, at);
    }
  }
  void Up(Vec2 at) {
    if (Mouse()) {
      In().PushMouseButton(false, at);
    } else {
      In().PushTouch(kFinger, TouchPhase::Ended, at);
    }
  }
};

TEST_P(PedalHandover, ThePedalTheFirstTouchLandsOnDrivesTheCar) {
  Autoplay bot(rt_, out_, AutoplayOptions());
  UntilTheBotDrives(bot);
  Down(On("PedalPad"));
  Frame();
  HandOver(bot);
  Frame();
  MoveTo(On("PedalPad", -0.9f));
  Run(4);
  EXPECT_LT(Speed(), -1) << "reverses on the pedal pulled back";
  MoveTo(On("PedalPad", 0.9f));
  Run(3);
  EXPECT_GT(Speed(), 1) << "drives on the pedal pushed";
  Up(On("PedalPad", 0.9f));
  Frame();
}

INSTANTIATE_TEST_SUITE_P(Pointers, PedalHandover, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Mouse" : "Finger"; });

}  // namespace
}  // namespace bt::autoplay
