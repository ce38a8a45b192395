#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "tests/core/CoreTestSupport.h"

namespace bt {
namespace {

using test::AddRecorder;
using test::EventLog;
using test::Recorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Activation : public ::testing::Test {
 protected:
  void Frame() { rt.Frame(Runtime::kHeadlessFrame); }

  EventLog log;  // outlives the runtime, whose teardown may still write
  Runtime rt;
  Scene& scene = rt.NewEmptyScene();
};

TEST_F(Activation, InactiveParentHidesItsDescendants) {
  Object& parent = scene.CreateObject("Parent");
  Object& child = scene.CreateObject("Child", &parent);
  Object& grandchild = scene.CreateObject("Grandchild", &child);
  Recorder* r = grandchild.AddComponent<Recorder>();
  r->log = &log;
  r->label = "g";
  Frame();
  log.clear();

  parent.SetActive(false);
  EXPECT_FALSE(child.ActiveInHierarchy());
  EXPECT_FALSE(grandchild.ActiveInHierarchy());
  EXPECT_TRUE(child.ActiveSelf());
  EXPECT_FALSE(r->IsActiveAndEnabled());
  Frame();
  EXPECT_THAT(log, IsEmpty());

  // A child switched off on its own stays off when the parent comes back.
  child.SetActive(false);
  parent.SetActive(true);
  EXPECT_TRUE(parent.ActiveInHierarchy());
  EXPECT_FALSE(child.ActiveInHierarchy());
  EXPECT_FALSE(grandchild.ActiveInHierarchy());
  child.SetActive(true);
  EXPECT_TRUE(grandchild.ActiveInHierarchy());

  // Moving under an inactive parent hides it; moving out shows it again.
  Object& off = scene.CreateObject("Off");
  off.SetActive(false);
  child.SetParent(&off);
  EXPECT_FALSE(grandchild.ActiveInHierarchy());
  child.SetParent(nullptr);
  EXPECT_TRUE(grandchild.ActiveInHierarchy());
  Frame();
  EXPECT_THAT(test::Only(log, "frame"), ElementsAre("g.frame"));
}

TEST_F(Activation, GameLookupsSeeActiveObjectsAndFindAllSeesEveryone) {
  Object& first = scene.CreateObject("Door");
  first.SetTag("Exit");
  Object& second = scene.CreateObject("Door");
  second.SetTag("Exit");
  Object& holder = scene.CreateObject("Holder");
  Object& third = scene.CreateObject("Door", &holder);
  third.SetTag("Exit");

  EXPECT_EQ(scene.Find("Door"), &first);
  first.SetActive(false);
  EXPECT_EQ(scene.Find("Door"), &second);
  EXPECT_EQ(scene.FindWithTag("Exit"), &second);
  EXPECT_THAT(scene.FindAllWithTag("Exit"), ElementsAre(&second, &third));
  holder.SetActive(false);
  second.SetTemplate(true);
  EXPECT_EQ(scene.Find("Door"), nullptr);
  EXPECT_EQ(scene.FindWithTag("Exit"), nullptr);
  EXPECT_THAT(scene.FindAllWithTag("Exit"), IsEmpty());
  EXPECT_THAT(scene.FindAll("Door"), ElementsAre(&first, &second, &third));
  EXPECT_EQ(scene.Find("Nobody"), nullptr);

  // Renaming and re-tagging move the object in the indexes.
  first.SetActive(true);
  first.SetName("Gate");
  first.SetTag("Entry");
  EXPECT_EQ(scene.Find("Gate"), &first);
  EXPECT_EQ(scene.FindWithTag("Entry"), &first);
  EXPECT_EQ(scene.FindWithTag("Exit"), nullptr);
  EXPECT_TRUE(first.CompareTag("Entry"));
  EXPECT_THAT(scene.FindAll("Door"), ElementsAre(&second, &third));
}

TEST_F(Activation, PathsReachRepeatedChildrenFromAUniqueName) {
  Object& car1 = scene.CreateObject("Mission1Car");
  Object& car2 = scene.CreateObject("Mission2Car");
  Object& area1 = scene.CreateObject("EnterArea", &car1);
  scene.CreateObject("EnterArea", &car2);
  Object& deep = scene.CreateObject("Light", &area1);
  car1.SetActive(false);

  bool ambiguous = true;
  EXPECT_EQ(scene.FindPath("Mission1Car/EnterArea", &ambiguous), &area1);
  EXPECT_FALSE(ambiguous);
  EXPECT_EQ(scene.FindPath("Mission1Car/EnterArea/Light"), &deep);
  EXPECT_EQ(car1.FindChild("EnterArea/Light"), &deep);
  EXPECT_EQ(scene.FindPath("Mission1Car"), &car1);
  EXPECT_EQ(scene.FindPath("Mission1Car/Nothing"), nullptr);
  EXPECT_EQ(scene.FindPath("EnterArea", &ambiguous), nullptr);
  EXPECT_TRUE(ambiguous);
  EXPECT_EQ(scene.FindPath("EnterArea/Light", &ambiguous), nullptr);
  EXPECT_TRUE(ambiguous);

  // Messages name an object by its path from the root, which follows reparenting.
  EXPECT_EQ(deep.Path(), "Mission1Car/EnterArea/Light");
  EXPECT_EQ(car2.Path(), "Mission2Car");
  area1.SetParent(&car2);
  EXPECT_EQ(deep.Path(), "Mission2Car/EnterArea/Light");
  area1.SetParent(nullptr);
  EXPECT_EQ(deep.Path(), "EnterArea/Light");
}

TEST_F(Activation, ComponentOnInactiveObjectStartsWhenFirstActivated) {
  AddRecorder(scene, "on", log);
  Recorder* sleeper = AddRecorder(scene, "sleeper", log);
  sleeper->GetObject().SetActive(false);
  Object& box = scene.CreateObject("Box");
  box.SetActive(false);
  AddRecorder(scene, "inside", log, &box);
  Frame();
  Frame();
  for (const std::string& e : log) {
    EXPECT_EQ(e.rfind("on.", 0), 0u) << e;
  }
  log.clear();

  // Activation runs the creation step at once, the scene start before the next frame.
  sleeper->GetObject().SetActive(true);
  box.SetActive(true);
  EXPECT_THAT(log, ElementsAre("sleeper.create", "inside.create"));
  Frame();
  EXPECT_THAT(test::Only(log, "start"), ElementsAre("sleeper.start", "inside.start"));
  EXPECT_THAT(test::Only(log, "frame"), ElementsAre("on.frame", "sleeper.frame", "inside.frame"));

  // Only the first activation starts it.
  log.clear();
  box.SetActive(false);
  box.SetActive(true);
  Frame();
  EXPECT_THAT(test::Only(log, "create"), IsEmpty());
  EXPECT_THAT(test::Only(log, "start"), IsEmpty());

  // Added to an inactive object during play: nothing until it is switched on.
  log.clear();
  box.SetActive(false);
  Recorder* late = box.AddComponent<Recorder>();
  late->log = &log;
  late->label = "late";
  Frame();
  for (const std::string& e : log) EXPECT_EQ(e.rfind("late.", 0), std::string::npos) << e;
  box.SetActive(true);
  EXPECT_THAT(test::Only(log, "create"), ElementsAre("late.create"));
}

// Created and switched off before it ever started: the start waits, and the
// creation step does not run twice.
TEST_F(Activation, DeactivatedBeforeItsStartWaitsForTheNextActivation) {
  Frame();
  auto* r = AddRecorder<test::Lifecycle>(scene, "r", log);
  EXPECT_THAT(log, ElementsAre("r.create"));
  r->GetObject().SetActive(false);
  Frame();
  EXPECT_THAT(log, ElementsAre("r.create"));
  r->GetObject().SetActive(true);
  Frame();
  EXPECT_THAT(log, ElementsAre("r.create", "r.start", "r.frame"));
}

// The scene start waits for the first moment the component is both enabled and
// on an active object, and comes once. Each case is a short script on one
// component: "off"/"on" switch it, "hide"/"show" its object, "frame" runs one;
// what comes before the first frame is its state at load.
TEST(SceneStart, RunsOnceTheFirstTimeEnabledOnAnActiveObject) {
  struct Case {
    const char* what;
    std::vector<std::string> script;
    EventLog expected;
  };
  const Case cases[] = {
      {"disabled at load, enabled later",
       {"off", "frame", "frame", "on", "frame"},
       {"r.create", "r.start", "r.frame"}},
      {"enabled, disabled, re-enabled: one start",
       {"frame", "off", "frame", "on", "frame"},
       {"r.create", "r.start", "r.frame", "r.frame"}},
      {"enabled on an inactive object activated later",
       {"hide", "frame", "frame", "show", "frame"},
       {"r.create", "r.start", "r.frame"}},
      {"disabled on an inactive object: created on activation, started when enabled",
       {"hide", "off", "frame", "show", "frame", "on", "frame"},
       {"r.create", "r.start", "r.frame"}},
      {"never enabled: no start, whatever its object does",
       {"off", "frame", "hide", "frame", "show", "frame"},
       {"r.create"}},
      {"enabled and disabled again between two frames: no start yet",
       {"off", "frame", "on", "off", "frame", "on", "frame"},
       {"r.create", "r.start", "r.frame"}},
      {"enabled while its object is inactive: starts on activation",
       {"off", "hide", "frame", "on", "frame", "show", "frame"},
       {"r.create", "r.start", "r.frame"}},
      {"object hidden after enabling, before its start",
       {"off", "frame", "on", "hide", "frame", "show", "frame"},
       {"r.create", "r.start", "r.frame"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EventLog log;
    Runtime rt;
    Scene& scene = rt.NewEmptyScene();
    auto* r = AddRecorder<test::Lifecycle>(scene, "r", log);
    for (const std::string& op : c.script) {
      if (op == "frame") rt.Frame(Runtime::kHeadlessFrame);
      if (op == "on" || op == "off") r->SetEnabled(op == "on");
      if (op == "show" || op == "hide") r->GetObject().SetActive(op == "show");
    }
    EXPECT_EQ(log, c.expected);
  }
}

// Switches another component on from one of its steps, as the vehicle switch
// turns on the helicopter's controls.
struct Enabler : test::Lifecycle {
  static constexpr const char* kTypeName = "Enabler";
  Component* target = nullptr;
  bool inStart = false;
  void OnSceneStart() override {
    Lifecycle::OnSceneStart();
    if (inStart) target->SetEnabled(true);
  }
  void OnFrame() override {
    Lifecycle::OnFrame();
    if (!inStart) target->SetEnabled(true);
  }
};

TEST(SceneStart, EnabledDuringAStepStartsBeforeItsFirstFrame) {
  for (bool inStart : {true, false}) {
    SCOPED_TRACE(inStart ? "enabled in a scene start" : "enabled in a frame step");
    EventLog log;
    Runtime rt;
    Scene& scene = rt.NewEmptyScene();
    auto* enabler = AddRecorder<Enabler>(scene, "e", log);
    auto* r = AddRecorder<test::Lifecycle>(scene, "r", log);
    r->SetEnabled(false);
    enabler->target = r;
    enabler->inStart = inStart;
    rt.Frame(Runtime::kHeadlessFrame);
    rt.Frame(Runtime::kHeadlessFrame);
    if (inStart) {
      // Started in the same pass of scene starts, so it runs in the first frame.
      EXPECT_THAT(log, ElementsAre("e.create", "r.create", "e.start", "r.start", "e.frame",
                                   "r.frame", "e.frame", "r.frame"));
    } else {
      // Too late for this frame's list: it starts before the next frame.
      EXPECT_THAT(log, ElementsAre("e.create", "r.create", "e.start", "e.frame", "r.start",
                                   "e.frame", "r.frame"));
    }
  }
}

struct Wheel : Component {
  static constexpr const char* kTypeName = "Wheel";
};

TEST_F(Activation, ComponentLookupsWalkTheHierarchy) {
  Object& car = scene.CreateObject("Car");
  Object& front = scene.CreateObject("Front", &car);
  Object& frontLeft = scene.CreateObject("FrontLeft", &front);
  Object& rear = scene.CreateObject("Rear", &car);
  Wheel* fl = frontLeft.AddComponent<Wheel>();
  Wheel* r1 = rear.AddComponent<Wheel>();
  Wheel* r2 = rear.AddComponent<Wheel>();

  // Depth first in child order, the object itself first.
  EXPECT_EQ(car.GetComponentInChildren<Wheel>(), fl);
  EXPECT_THAT(car.GetComponentsInChildren<Wheel>(), ElementsAre(fl, r1, r2));
  Wheel* own = car.AddComponent<Wheel>();
  EXPECT_EQ(car.GetComponentInChildren<Wheel>(), own);
  EXPECT_EQ(frontLeft.GetComponentInParent<Wheel>(), fl);
  EXPECT_EQ(front.GetComponentInParent<Wheel>(), own);
  EXPECT_THAT(rear.GetComponents<Wheel>(), ElementsAre(r1, r2));
  EXPECT_EQ(rear.GetComponent<Wheel>(), r1);
  EXPECT_EQ(front.GetComponent<Wheel>(), nullptr);

  front.SetActive(false);
  EXPECT_THAT(car.GetComponentsInChildren<Wheel>(), ElementsAre(own, r1, r2));
  EXPECT_THAT(car.GetComponentsInChildren<Wheel>(true), ElementsAre(own, fl, r1, r2));
  EXPECT_EQ(front.GetComponentInChildren<Wheel>(), nullptr);
  EXPECT_EQ(front.GetComponentInChildren<Wheel>(true), fl);
  EXPECT_THAT(scene.FindComponents<Wheel>(), ElementsAre(own, r1, r2));
  EXPECT_EQ(scene.FindComponents<Wheel>(true).size(), 4u);
}

// Two classes under one base, like the box and sphere colliders.
struct Part : Component {
  static constexpr const char* kTypeName = "ActivationPart";
};
struct Bolt : Part {
  static constexpr const char* kTypeName = "ActivationBolt";
};
struct Nut : Part {
  static constexpr const char* kTypeName = "ActivationNut";
};

// The scene finds components from its lists by class: in scene order (the
// object's, then the component's place on it) across the classes of a base,
// also after components are added to older objects and objects are removed.
TEST_F(Activation, FindComponentsKeepsSceneOrderAcrossClassesAndRemovals) {
  std::vector<Object*> objects;
  std::vector<Part*> expected;
  for (int i = 0; i < 120; ++i) {
    Object& o = scene.CreateObject("O" + std::to_string(i));
    objects.push_back(&o);
    if (i % 2 == 0) o.AddComponent<Bolt>();
    if (i % 3 == 0) o.AddComponent<Nut>();
  }
  // Added later to early objects: each goes after its object's own.
  objects[4]->AddComponent<Nut>();
  objects[14]->AddComponent<Bolt>();
  // Removed: most of them, so the lists close their holes.
  for (int i = 0; i < 120; ++i) {
    if (i % 5 != 4) scene.Remove(*objects[i]);
  }
  objects[9]->SetActive(false);
  for (int i = 0; i < 120; ++i) {
    if (i % 5 != 4) continue;
    for (const auto& c : objects[i]->Components()) expected.push_back(static_cast<Part*>(c.get()));
  }
  Object& late = scene.CreateObject("Late");
  Nut* lateNut = late.AddComponent<Nut>();
  expected.push_back(lateNut);

  EXPECT_EQ(scene.FindComponents<Part>(true), expected);
  std::vector<Part*> active = expected;
  std::erase_if(active, [&](Part* p) { return &p->GetObject() == objects[9]; });
  EXPECT_EQ(scene.FindComponents<Part>(), active);
  std::vector<Nut*> nuts;
  for (Part* p : active) {
    if (auto* n = dynamic_cast<Nut*>(p)) nuts.push_back(n);
  }
  std::vector<Nut*> found;
  scene.FindComponents(found);
  EXPECT_EQ(found, nuts);
}

}  // namespace
}  // namespace bt
