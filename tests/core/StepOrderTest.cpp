#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "tests/core/CoreTestSupport.h"

namespace bt {
namespace {

using test::AddRecorder;
using test::EventLog;
using test::Only;
using test::Recorder;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Like the HUD that must start before the saved stats.
struct Early : Recorder {
  static constexpr const char* kTypeName = "Early";
  static constexpr int kPriority = -10;
};
struct Late : Recorder {
  static constexpr const char* kTypeName = "Late";
  static constexpr int kPriority = 5;
};

// Runs first in the frame and switches a later component off.
struct Switcher : Component {
  static constexpr const char* kTypeName = "Switcher";
  static constexpr int kPriority = -1;
  Recorder* target = nullptr;
  void OnFrame() override { target->SetEnabled(false); }
};

class StepOrder : public ::testing::Test {
 protected:
  void Frame() { rt.Frame(Runtime::kHeadlessFrame); }

  EventLog log;  // outlives the runtime, whose teardown may still write
  Runtime rt;
  Scene& scene = rt.NewEmptyScene();
};

TEST_F(StepOrder, PriorityFirstThenSceneOrder) {
  AddRecorder<Late>(scene, "L", log);
  AddRecorder(scene, "A", log);
  AddRecorder<Early>(scene, "E", log);
  Recorder* b = AddRecorder(scene, "B", log);
  // A component added later to an earlier object comes later in scene order.
  Recorder* a2 = scene.Find("A")->AddComponent<Recorder>();
  a2->log = &log;
  a2->label = "A2";
  Frame();

  // Every creation step, then every scene start, then the frame.
  EXPECT_THAT(
      log, ElementsAre("E.create", "A.create", "B.create", "A2.create", "L.create", "E.start",
                       "A.start", "B.start", "A2.start", "L.start", "E.frame", "A.frame", "B.frame",
                       "A2.frame", "L.frame", "E.ik", "A.ik", "B.ik", "A2.ik", "L.ik", "E.after",
                       "A.after", "B.after", "A2.after", "L.after"));
  EXPECT_LT(b->Sequence(), a2->Sequence());

  // The second frame has a physics step; it runs before the frame step.
  log.clear();
  Frame();
  EXPECT_THAT(Only(log, "physics"),
              ElementsAre("E.physics", "A.physics", "B.physics", "A2.physics", "L.physics"));
  ASSERT_EQ(log.size(), 20u);
  EXPECT_EQ(log[4], "L.physics");
  EXPECT_EQ(log[5], "E.frame");
}

TEST_F(StepOrder, LateJoinersTakeTheirPlaceByPriority) {
  AddRecorder(scene, "A", log);
  AddRecorder<Late>(scene, "L", log);
  Frame();
  AddRecorder<Early>(scene, "E", log);
  AddRecorder(scene, "B", log);
  AddRecorder<Late>(scene, "L2", log);
  log.clear();
  Frame();
  EXPECT_THAT(Only(log, "start"), ElementsAre("E.start", "B.start", "L2.start"));
  EXPECT_THAT(Only(log, "frame"),
              ElementsAre("E.frame", "A.frame", "B.frame", "L.frame", "L2.frame"));
  EXPECT_THAT(Only(log, "after"),
              ElementsAre("E.after", "A.after", "B.after", "L.after", "L2.after"));
}

// Newcomers that join together, in the opposite order to their priorities, and
// an object from the load that is switched on only now: each step list sorts them
// in by priority, then scene order, among the components already running.
TEST_F(StepOrder, LateJoinersInAnyOrderAreSortedInByPriority) {
  AddRecorder(scene, "A", log);
  AddRecorder<Late>(scene, "L", log);
  Recorder* sleeper = AddRecorder(scene, "S", log);
  sleeper->GetObject().SetActive(false);
  Frame();
  AddRecorder<Late>(scene, "L2", log);
  AddRecorder(scene, "B", log);
  AddRecorder<Early>(scene, "E", log);
  sleeper->GetObject().SetActive(true);
  log.clear();
  Frame();
  EXPECT_THAT(Only(log, "start"), ElementsAre("E.start", "S.start", "B.start", "L2.start"));
  const EventLog order{"E", "A", "S", "B", "L", "L2"};
  for (const char* step : {"physics", "frame", "ik", "after"}) {
    SCOPED_TRACE(step);
    EventLog expected;
    for (const std::string& label : order) expected.push_back(label + "." + step);
    EXPECT_EQ(Only(log, step), expected);
  }
}

// Removal leaves holes in the step lists that are closed later: over many
// rounds of removals (of running components and of ones that joined but have
// not run yet) and newcomers, each frame runs exactly the survivors, in order.
TEST_F(StepOrder, RemovalsAndNewcomersKeepEachListInOrder) {
  std::vector<Recorder*> alive;
  int made = 0;
  auto add = [&](int count) {
    for (int i = 0; i < count; ++i, ++made) {
      std::string label = "R" + std::to_string(made);
      Recorder* r = made % 3 == 0   ? AddRecorder<Late>(scene, label, log)
                    : made % 3 == 1 ? AddRecorder<Early>(scene, label, log)
                                    : AddRecorder(scene, label, log);
      alive.push_back(r);
    }
  };
  auto expectedOrder = [&] {
    std::vector<Recorder*> sorted = alive;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Recorder* a, const Recorder* b) {
      return a->Type().priority < b->Type().priority;
    });
    EventLog out;
    for (const Recorder* r : sorted) out.push_back(r->label + ".frame");
    return out;
  };
  auto removeEvery = [&](int nth) {
    std::vector<Recorder*> kept;
    for (size_t i = 0; i < alive.size(); ++i) {
      if (i % static_cast<size_t>(nth) == 0)
        scene.Remove(alive[i]->GetObject());
      else
        kept.push_back(alive[i]);
    }
    alive = kept;
  };
  add(150);
  Frame();
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    removeEvery(2 + round % 3);
    add(40);
    removeEvery(5);  // some of them joined but never ran
    log.clear();
    Frame();
    EXPECT_EQ(Only(log, "frame"), expectedOrder());
  }
}

TEST_F(StepOrder, EnabledGatesTheSceneStartAndTheRunningStepsButNotCreation) {
  Recorder* off = AddRecorder(scene, "off", log);
  off->SetEnabled(false);
  Frame();
  Frame();
  EXPECT_THAT(log, ElementsAre("off.create"));
  EXPECT_FALSE(off->IsActiveAndEnabled());

  off->SetEnabled(true);
  log.clear();
  Frame();
  EXPECT_THAT(log, ElementsAre("off.start", "off.physics", "off.frame", "off.ik", "off.after"));

  // Switched off by an earlier component in the same step: skipped at once.
  log.clear();
  Recorder* victim = AddRecorder(scene, "victim", log);
  Frame();  // the newcomer starts and runs
  scene.Find("off")->AddComponent<Switcher>()->target = victim;
  log.clear();
  Frame();
  EXPECT_THAT(Only(log, "frame"), ElementsAre("off.frame"));
  EXPECT_THAT(Only(log, "after"), ElementsAre("off.after"));
}

TEST_F(StepOrder, FramePhasesAndHooksRunInTheDocumentedOrder) {
  AddRecorder(scene, "c", log);
  for (Phase p : {Phase::BeginFrame, Phase::PhysicsStep, Phase::Pointer, Phase::EndFrame}) {
    rt.AddHook(p, [&log = log, p](Runtime&) {
      static const char* names[] = {"begin", "physicsHook", "pointer", "end"};
      int i = p == Phase::BeginFrame    ? 0
              : p == Phase::PhysicsStep ? 1
              : p == Phase::Pointer     ? 2
                                        : 3;
      log.push_back(std::string("hook.") + names[i]);
    });
  }
  Frame();
  EXPECT_THAT(log, ElementsAre("hook.begin", "c.create", "c.start", "hook.pointer", "c.frame",
                               "c.ik", "c.after", "hook.end"));
  log.clear();
  Frame();
  EXPECT_THAT(log, ElementsAre("hook.begin", "c.physics", "hook.physicsHook", "hook.pointer",
                               "c.frame", "c.ik", "c.after", "hook.end"));
}

// A widget that appears in reaction to a pointer event starts before the frame.
TEST_F(StepOrder, ActivatedByAPointerHookStartsBeforeTheFrame) {
  Frame();
  Object& popup = scene.CreateObject("Popup");
  popup.SetActive(false);
  test::nextLog = &log;
  test::nextLabel = "popup";
  popup.AddComponent<Recorder>();
  test::nextLog = nullptr;
  rt.AddHook(Phase::Pointer, [&](Runtime&) { popup.SetActive(true); });
  log.clear();
  Frame();
  EXPECT_THAT(log,
              ElementsAre("popup.create", "popup.start", "popup.frame", "popup.ik", "popup.after"));
}

struct NothingOverridden : Component {
  static constexpr const char* kTypeName = "NothingOverridden";
};
struct FrameOnly : Component {
  static constexpr const char* kTypeName = "FrameOnly";
  void OnFrame() override {}
};
struct PointerOnly : Component {
  static constexpr const char* kTypeName = "PointerOnly";
  void OnPointerUp(const PointerEvent&) override {}
};

// The per-step lists rest on this: a step counts only where the class (or a base
// below Component) overrides it.
TEST(StepsOf, CountsOnlyOverriddenSteps) {
  EXPECT_EQ(TypeOf<NothingOverridden>().steps, 0u);
  EXPECT_EQ(TypeOf<FrameOnly>().steps, static_cast<uint32_t>(kStepFrame));
  EXPECT_EQ(TypeOf<PointerOnly>().steps, static_cast<uint32_t>(kStepPointer));
  uint32_t all =
      kStepCreate | kStepSceneStart | kStepPhysics | kStepFrame | kStepIK | kStepAfterFrame;
  EXPECT_EQ(TypeOf<Recorder>().steps, all);
  EXPECT_EQ(TypeOf<Early>().steps, all);
  EXPECT_EQ(TypeOf<Early>().priority, -10);
  EXPECT_EQ(TypeOf<Recorder>().priority, 0);
}

}  // namespace
}  // namespace bt
