/*
 * Checks how a runtime turns frame lengths into unscaled time, scaled game time and fixed physics
 * steps. Each test puts a probe component into an empty scene, sets a time scale, runs frames of a
 * chosen length and compares the probe's counts and readings with the runtime's time state. The
 * expected numbers rest on headless frames of 1/60 s and physics steps of 0.02 s, so 60 frames at
 * scale 1 hold 50 steps.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "tests/core/CoreTestSupport.h"

namespace bt {
namespace {

// Counts the steps and writes down what the clocks read inside them.
struct Clocks : Component {
  static constexpr const char* kTypeName = "TimeClocks";
  int physicsSteps = 0;
  int frames = 0;
  // No test expects a delta of -1, so a callback that never ran cannot pass the comparisons.
  float physicsDelta = -1, physicsDeltaField = -1, frameDelta = -1;
  // Starts as true because false is expected, so OnFrame must run to clear it.
  bool inPhysicsDuringFrame = true;
  void OnPhysicsStep() override {
    ++physicsSteps;
    physicsDelta = Rt().time.DeltaTime();
    physicsDeltaField = Rt().time.deltaTime;
  }
  void OnFrame() override {
    ++frames;
    frameDelta = Rt().time.DeltaTime();
    inPhysicsDuringFrame = Rt().time.inPhysicsStep;
  }
};

struct StepCase {
  float timeScale;
  int frames;
  int physicsSteps;
  float frameSeconds = Runtime::kHeadlessFrame;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe the parameter instead
// of dumping its bytes.
void PrintTo(const StepCase& c, std::ostream* os) {
  *os << "scale " << c.timeScale << ", " << c.frames << " frames of " << c.frameSeconds << " s";
}

class PhysicsSteps : public ::testing::TestWithParam<StepCase> {};

// 0.02 s of game time per physics step, carried over between frames.
TEST_P(PhysicsSteps, FollowGameTimeThroughTheAccumulator) {
  const StepCase& c = GetParam();
  Runtime rt;
  Clocks* clocks = rt.NewEmptyScene().CreateObject("Clock").AddComponent<Clocks>();
  rt.time.timeScale = c.timeScale;
  for (int i = 0; i < c.frames; ++i) rt.Frame(c.frameSeconds);
  EXPECT_EQ(clocks->physicsSteps, c.physicsSteps);
  EXPECT_EQ(clocks->frames, c.frames);
  EXPECT_EQ(rt.time.frameCount, c.frames);
  // Multiplied in double, so the expected value adds no float rounding of its own.
  const double seconds = c.frames * static_cast<double>(c.frameSeconds);
  EXPECT_NEAR(rt.time.unscaledTime, seconds, 1e-3);
  EXPECT_NEAR(rt.time.time, seconds * c.timeScale, 1e-3);
}

// One frame of 0.0167 s is short of a step; two make 0.0333 s, which is one step with 0.0133 s
// carried over. At scale 0.5, 120 frames are 1 s of game time, hence 50 steps again.
INSTANTIATE_TEST_SUITE_P(Time, PhysicsSteps,
                         ::testing::Values(StepCase{1, 60, 50}, StepCase{1, 600, 500},
                                           StepCase{1, 1, 0}, StepCase{1, 2, 1},
                                           StepCase{0.5f, 120, 50}, StepCase{2, 60, 100},
                                           StepCase{0, 600, 0},
                                           // 25 s on a 144 Hz screen: float rounding over
                                           // thousands of frames must not lose a step.
                                           StepCase{1, 3600, 1250, 1.0f / 144.0f}));

TEST(Time, TimeScaleZeroStopsGameTimeButNotUnscaledTime) {
  Runtime rt;
  Clocks* clocks = rt.NewEmptyScene().CreateObject("Clock").AddComponent<Clocks>();
  for (int i = 0; i < 30; ++i) rt.Frame(Runtime::kHeadlessFrame);
  int steps = clocks->physicsSteps;
  double gameTime = rt.time.time;
  rt.time.timeScale = 0;
  for (int i = 0; i < 30; ++i) rt.Frame(Runtime::kHeadlessFrame);
  EXPECT_EQ(clocks->physicsSteps, steps);
  // Exact equality holds because a scaled delta of zero adds nothing.
  EXPECT_EQ(rt.time.time, gameTime);
  EXPECT_EQ(rt.time.deltaTime, 0);
  EXPECT_FLOAT_EQ(rt.time.unscaledDeltaTime, Runtime::kHeadlessFrame);
  EXPECT_NEAR(rt.time.unscaledTime, 1.0, 1e-4);
  EXPECT_EQ(clocks->frames, 60);  // frames go on; only game time stands still
}

TEST(Time, AStallCountsAsAThirdOfASecondAtMost) {
  Runtime rt;
  Clocks* clocks = rt.NewEmptyScene().CreateObject("Clock").AddComponent<Clocks>();
  rt.time.timeScale = 0.5f;
  // The 2 s frame is cut to 1/3 s before scaling, giving 1/6 s of game time: 8 steps take 0.16 s
  // and the rest is carried over.
  rt.Frame(2.0f);
  EXPECT_FLOAT_EQ(rt.time.unscaledDeltaTime, 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(rt.time.deltaTime, 1.0f / 6.0f);
  EXPECT_EQ(clocks->physicsSteps, 8);  // 0.1667 s of game time
  rt.Frame(-1.0f);
  EXPECT_EQ(rt.time.unscaledDeltaTime, 0);

  // Fast forward cannot turn one frame into an avalanche of physics steps.
  rt.time.timeScale = 10;
  int before = clocks->physicsSteps;
  // This asks for 3.33 s of game time, about 166 steps. The cap ends the run, and the unspent time
  // is dropped so that it does not burden later frames.
  rt.Frame(1.0f / 3.0f);
  EXPECT_EQ(clocks->physicsSteps - before, Runtime::kMaxPhysicsStepsPerFrame);
  EXPECT_EQ(rt.time.physicsAccumulator, 0);
}

TEST(Time, DeltaTimeReadsTheStepLengthInsideAPhysicsStep) {
  for (float scale : {1.0f, 0.5f}) {
    SCOPED_TRACE(scale);
    Runtime rt;
    Clocks* clocks = rt.NewEmptyScene().CreateObject("Clock").AddComponent<Clocks>();
    rt.time.timeScale = scale;
    // Ten frames are enough for a step at either scale: even at 0.5 they give 0.083 s.
    for (int i = 0; i < 10; ++i) rt.Frame(Runtime::kHeadlessFrame);
    ASSERT_GT(clocks->physicsSteps, 0);
    EXPECT_FLOAT_EQ(clocks->physicsDelta, rt.time.fixedDeltaTime);
    EXPECT_FLOAT_EQ(clocks->physicsDeltaField, rt.time.fixedDeltaTime);
    EXPECT_FLOAT_EQ(clocks->frameDelta, Runtime::kHeadlessFrame * scale);
    EXPECT_FLOAT_EQ(rt.time.deltaTime, Runtime::kHeadlessFrame * scale);
    EXPECT_FALSE(clocks->inPhysicsDuringFrame);
  }
}

}  // namespace
}  // namespace bt
