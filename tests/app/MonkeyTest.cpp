/*
 * Runs the automatic player over the demo scene and over small scenes spoiled on purpose, and
 * checks both its figures and its reasons for failing. The fixture sets up the game, Play makes a
 * Monkey for the current scene and returns whether the run passed, and the report is collected in
 * a stream that Said searches. Faults are injected by hooks at the end of the frame, which must be
 * added before Play because it runs all its frames before it returns.
 */
#include "app/monkey/Monkey.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <vector>

#include "app/GameSetup.h"
#include "content/demo/DemoComponents.h"
#include "engine/core/Runtime.h"
#include "engine/store/StoreBackend.h"

namespace bt {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The real game set-up with the store in memory.
class MonkeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt_.log.SetQuiet(true);
    std::string error;
    ASSERT_TRUE(SetUpGame(rt_, GameConfig(), nullptr, &error)) << error;
  }
  // Plays the current scene for `seconds`; the monkey's output is in out_.
  bool Play(Monkey::Settings settings) {
    // A new Monkey replaces the last one, so Results() speaks of the latest run. The output stream
    // is not cleared, and a test that plays twice must do that itself.
    monkey_ = std::make_unique<Monkey>(rt_, settings, out_);
    return monkey_->Run();
  }
  bool Said(const std::string& text) const { return out_.str().find(text) != std::string::npos; }
  // Runs `f` at the end of every frame, with the frame's number from 1.
  void EveryFrame(std::function<void(int)> f) {
    // The hook stays for the rest of the fixture's life and its counter is not reset by Play, so
    // in a second run the numbers go on from the first. What the callback captures by reference
    // has to outlive the last Play.
    rt_.AddHook(Phase::EndFrame, [this, f](Runtime&) { f(++frame_); });
  }

  // Declared before the Monkey that is given references to both, so the runtime and the stream are
  // destroyed after it.
  Runtime rt_;
  std::stringstream out_;
  std::unique_ptr<Monkey> monkey_;
  int frame_ = 0;
};

// (Rotations cannot go wrong that way: the engine keeps them unit quaternions.)
TEST_F(MonkeyTest, NamesTheFirstPoseThatIsNotANumber) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*spoil)(Object& parent, Object& child);
    const char* said;
  };
  const Case cases[] = {
      {"a position not a number",
       [](Object&, Object& c) {
         c.SetLocalPosition({0, kNaN, 0});
       },
       "local position (0, nan, 0)"},
      {"an infinite position",
       [](Object&, Object& c) {
         c.SetLocalPosition({-kInf, 0, 0});
       },
       "local position (-inf, 0, 0)"},
      {"a scale not a number",
       [](Object&, Object& c) {
         c.SetScale({1, 1, kNaN});
       },
       "scale"},
      // Each pose finite, their sum not.
      {"a world position past the float range",
       [](Object& p, Object& c) {
         // Each value is below the float maximum of about 3.4e38, but the child's world x is 6e38
         // and becomes infinite. A check of local poses alone would miss it.
         p.SetLocalPosition({3e38f, 0, 0});
         c.SetLocalPosition({3e38f, 0, 0});
       },
       "position (inf, 0, 0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene& scene = rt_.NewEmptyScene();
    Object& parent = scene.CreateObject("Parent");
    Object& child = scene.CreateObject("Child", &parent);
    scene.CreateObject("Other");
    std::string what;
    // The untouched scene must pass first, or the result below could not be put down to the
    // spoiled pose.
    EXPECT_EQ(Monkey::FirstBadPose(scene, what), nullptr);
    c.spoil(parent, child);
    EXPECT_EQ(Monkey::FirstBadPose(scene, what), &child);
    EXPECT_NE(what.find(c.said), std::string::npos) << what;
  }
}

// The demo scene has one button: the monkey finds it among what it can see and
// presses it, and plays the full time without a fault.
TEST_F(MonkeyTest, PlaysTheDemoAndPressesItsButton) {
  ASSERT_TRUE(rt_.LoadSceneNow("Demo"));
  Monkey::Settings settings;
  settings.seconds = 30;
  settings.seed = 7;
  ASSERT_TRUE(Play(settings)) << out_.str();
  const Monkey::Figures& f = monkey_->Results();
  // 30 seconds at 60 frames each make 1800 frames. Fewer would mean that the run stopped early.
  EXPECT_EQ(f.frames, 30 * 60);
  EXPECT_DOUBLE_EQ(f.gameSeconds, 30.0 * 60 * Runtime::kHeadlessFrame);
  EXPECT_GT(f.taps, 0);
  // Touches and drags are counted together, so a seed that happens to give just one of the two
  // kinds still passes.
  EXPECT_GT(f.touches + f.drags, 0);
  EXPECT_GT(f.keys, 0);
  EXPECT_GT(DemoCounter::Clicks, 0);
  EXPECT_EQ(f.sceneLoads.at("Demo"), 1);
  EXPECT_GE(f.objectsMax, 20u);
  EXPECT_GT(f.heapPeak, 0u);
}

TEST_F(MonkeyTest, StopsAtAPoseThatIsNotANumber) {
  Scene& scene = rt_.NewEmptyScene();
  Object& walker = scene.CreateObject("Walker", &scene.CreateObject("Street"));
  EveryFrame([&](int frame) {
    // The pose is spoiled at the end of frame 30 and reported for that same frame, so the monkey's
    // check comes after this hook. The report gives the path from the parent, Street/Walker.
    if (frame == 30) walker.SetLocalPosition({kNaN, 0, 0});
  });
  Monkey::Settings settings;
  settings.seconds = 10;
  EXPECT_FALSE(Play(settings));
  EXPECT_TRUE(Said("FAILED at frame 30")) << out_.str();
  EXPECT_TRUE(Said("Street/Walker has the local position (nan, 0, 0)")) << out_.str();
}

TEST_F(MonkeyTest, StopsAtMoreObjectsThanTheLimit) {
  Scene& scene = rt_.NewEmptyScene();
  // One object per frame into an empty scene gives 50 at frame 50, which is still allowed, and 51
  // at frame 51, which is not.
  EveryFrame([&](int) { scene.CreateObject("Bullet"); });
  Monkey::Settings settings;
  settings.seconds = 10;
  settings.objectLimit = 50;
  EXPECT_FALSE(Play(settings));
  EXPECT_TRUE(Said("FAILED at frame 51")) << out_.str();
  EXPECT_TRUE(Said("holds 51 objects, more than 50")) << out_.str();
}

// At 60 frames a second, one wreck every 10 frames makes 240 over 40 seconds, far beyond the
// margin of 10. The 100 buildings are a constant base that must not count as growth.
TEST_F(MonkeyTest, FindsObjectsThatPileUpOverTheRun) {
  Scene& scene = rt_.NewEmptyScene();
  for (int i = 0; i < 100; ++i) scene.CreateObject("Building");
  // Six a second that are never removed; a run that removes them again passes.
  struct Case {
    bool removed;
    bool passes;
  };
  std::vector<Object*> made;
  bool remove = false;
  EveryFrame([&](int frame) {
    if (frame % 10 != 0) return;
    made.push_back(&scene.CreateObject("Wreck"));
    // Once a fourth wreck is made the oldest goes, so the count settles at 103 objects.
    if (remove && made.size() > 3) {
      scene.Remove(*made.front());
      made.erase(made.begin());
    }
  });
  // The hook is added once and reads `remove` by reference, so the same code serves both runs. The
  // passing run takes 2400 frames, a multiple of 10, which keeps the rhythm for the second.
  for (const Case& c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.removed ? "removed" : "kept");
    remove = c.removed;
    out_.str("");
    Monkey::Settings settings;
    settings.seconds = 40;
    settings.objectMargin = 10;
    EXPECT_EQ(Play(settings), c.passes) << out_.str();
    if (!c.passes) {
      EXPECT_TRUE(Said("Empty: the objects grew from at most")) << out_.str();
    }
    // Takes away the wrecks still standing, so that the next run starts again from the 100
    // buildings.
    for (Object* o : made) scene.Remove(*o);
    made.clear();
  }
}

TEST_F(MonkeyTest, FindsAHeapThatGrowsOverTheRun) {
  rt_.NewEmptyScene();
  // 8 KiB a frame kept: some 19 MiB over the run.
  std::vector<std::unique_ptr<char[]>> kept;
  EveryFrame([&](int) {
    kept.push_back(std::make_unique<char[]>(8 << 10));
    kept.back()[0] = 1;
  });
  Monkey::Settings settings;
  settings.seconds = 40;
  // A margin of 1 MiB is used up by 128 frames of 8 KiB, little more than two seconds of the 40,
  // so the growth stands well clear of it.
  settings.heapMargin = 1 << 20;
  EXPECT_FALSE(Play(settings));
  EXPECT_TRUE(Said("Empty: the live heap grew from at most")) << out_.str();
}

}  // namespace
}  // namespace bt
