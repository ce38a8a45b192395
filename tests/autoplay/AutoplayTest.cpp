#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/GameSetup.h"
#include "app/autoplay/Autoplay.h"
#include "app/autoplay/Hands.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/store/StoreBackend.h"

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

}  // namespace
}  // namespace bt::autoplay
