#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Runtime.h"
#include "tests/core/CoreTestSupport.h"

namespace bt {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs a test-supplied action in its frame step.
struct Actor : Component {
  static constexpr const char* kTypeName = "RemovalActor";
  std::function<void(Actor&)> act;
  void OnFrame() override {
    if (act) act(*this);
  }
};

// Counts its frames and hears its own removal.
struct Victim : Component {
  static constexpr const char* kTypeName = "RemovalVictim";
  int frames = 0;
  int* removals = nullptr;
  std::function<void()> onRemove;
  void OnFrame() override { ++frames; }

 protected:
  void OnRemove() override {
    if (removals) ++*removals;
    if (onRemove) onRemove();
  }
};

class Removal : public ::testing::Test {
 protected:
  void Frame() { rt.Frame(Runtime::kHeadlessFrame); }

  Runtime rt;
  Scene& scene = rt.NewEmptyScene();
};

TEST_F(Removal, RemoveDuringAStepTakesEffectAtItsEnd) {
  Object& remover = scene.CreateObject("Remover");
  Object& target = scene.CreateObject("Target");
  Object& targetChild = scene.CreateObject("TargetChild", &target);
  int removals = 0;
  Victim* victim = target.AddComponent<Victim>();
  victim->removals = &removals;
  targetChild.AddComponent<Victim>()->removals = &removals;
  Object& watcher = scene.CreateObject("Watcher");
  Frame();

  Ref<Object> targetRef(&target), childRef(&targetChild);
  Ref<Victim> victimRef(victim);
  bool foundLaterInStep = false, handleLaterInStep = false;
  remover.AddComponent<Actor>()->act = [&](Actor& a) {
    if (!targetRef) return;
    a.GetScene().Remove(*targetRef);
    a.GetScene().Remove(*targetRef);  // asking twice is harmless
  };
  watcher.AddComponent<Actor>()->act = [&](Actor& a) {
    foundLaterInStep = a.GetScene().Find("Target") != nullptr;
    handleLaterInStep = static_cast<bool>(victimRef) && static_cast<bool>(childRef);
  };
  int removalsAfterStep = -1;
  rt.AddHook(Phase::EndFrame, [&](Runtime&) { removalsAfterStep = removals; });
  Frame();  // the actors start and act

  // Later components of the same step still saw it; after the step it is gone.
  EXPECT_TRUE(foundLaterInStep);
  EXPECT_TRUE(handleLaterInStep);
  EXPECT_EQ(removalsAfterStep, 2);
  EXPECT_FALSE(targetRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(victimRef);
  EXPECT_EQ(removals, 2);
  EXPECT_EQ(scene.Find("Target"), nullptr);
  EXPECT_THAT(scene.FindAll("TargetChild"), IsEmpty());
  EXPECT_EQ(scene.ObjectCount(), 2u);
  EXPECT_THAT(scene.Roots(), ElementsAre(&remover, &watcher));
  Frame();
  EXPECT_FALSE(foundLaterInStep);
}

TEST_F(Removal, RemoveOutsideAStepIsImmediate) {
  Object& parent = scene.CreateObject("Parent");
  Object& child = scene.CreateObject("Child", &parent);
  Object& other = scene.CreateObject("Other", &parent);
  Victim* victim = child.AddComponent<Victim>();
  Frame();
  Ref<Object> childRef(&child);
  Ref<Victim> victimRef(victim);
  scene.Remove(child);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(victimRef);
  EXPECT_THAT(parent.Children(), ElementsAre(&other));
  scene.Remove(parent);
  EXPECT_EQ(scene.ObjectCount(), 0u);
  EXPECT_THAT(scene.Roots(), IsEmpty());
}

// A child moved to the top level joins the end of the roots, after roots made
// later than it: removing any root must still take exactly that one out.
TEST_F(Removal, RootsInTheOrderTheyBecameRootsRemoveCleanly) {
  Object& early = scene.CreateObject("Early");
  Object& holder = scene.CreateObject("Holder");
  Object& late = scene.CreateObject("Late");
  early.SetParent(&holder);
  early.SetParent(nullptr);
  ASSERT_THAT(scene.Roots(), ElementsAre(&holder, &late, &early));
  scene.Remove(late);
  EXPECT_THAT(scene.Roots(), ElementsAre(&holder, &early));
  scene.Remove(holder);
  EXPECT_THAT(scene.Roots(), ElementsAre(&early));
  scene.Remove(early);
  EXPECT_THAT(scene.Roots(), IsEmpty());
  EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(Removal, RemovingAComponentKeepsItsObject) {
  Object& car = scene.CreateObject("Car");
  Victim* engine = car.AddComponent<Victim>();
  Victim* horn = car.AddComponent<Victim>();
  int removals = 0;
  engine->removals = &removals;
  Frame();
  Ref<Victim> engineRef(engine);
  car.AddComponent<Actor>()->act = [&](Actor& a) {
    if (engineRef) {
      a.GetScene().Remove(*engineRef);
      a.GetScene().Remove(*engineRef);  // twice in one step: it goes once
    }
  };
  Frame();
  EXPECT_FALSE(engineRef);
  EXPECT_EQ(removals, 1);
  ASSERT_EQ(car.Components().size(), 2u);
  EXPECT_EQ(car.GetComponent<Victim>(), horn);
  int hornFrames = horn->frames;
  Frame();
  EXPECT_EQ(horn->frames, hornFrames + 1);
  EXPECT_TRUE(car.ActiveInHierarchy());
}

TEST_F(Removal, ComponentAndItsObjectRemovedInOneStep) {
  Object& car = scene.CreateObject("Car");
  Victim* engine = car.AddComponent<Victim>();
  int removals = 0;
  engine->removals = &removals;
  Ref<Object> carRef(&car);
  scene.CreateObject("Remover").AddComponent<Actor>()->act = [&](Actor& a) {
    if (!carRef) return;
    a.GetScene().Remove(*engine);
    a.GetScene().Remove(car);
  };
  Frame();
  EXPECT_FALSE(carRef);
  EXPECT_EQ(removals, 1);
}

TEST_F(Removal, NotificationRemovalsWaitUntilItReturns) {
  Object& coin = scene.CreateObject("Coin");
  Ref<Object> coinRef(&coin);
  bool presentInside = false;
  scene.Notify([&] {
    scene.Remove(coin);
    presentInside = static_cast<bool>(coinRef) && scene.Find("Coin");
  });
  EXPECT_TRUE(presentInside);
  EXPECT_FALSE(coinRef);
}

// A removal hook that removes something else (a trigger leave that despawns a
// marker) is honoured in the same flush.
TEST_F(Removal, RemovalAskedForByARemovalHookHappensToo) {
  Object& car = scene.CreateObject("Car");
  Object& marker = scene.CreateObject("Marker");
  Ref<Object> markerRef(&marker);
  car.AddComponent<Victim>()->onRemove = [&] {
    if (markerRef) scene.Remove(*markerRef);
  };
  scene.CreateObject("Remover").AddComponent<Actor>()->act = [&](Actor& a) {
    if (Object* c = a.GetScene().Find("Car")) a.GetScene().Remove(*c);
  };
  Frame();
  EXPECT_FALSE(markerRef);
  EXPECT_EQ(scene.ObjectCount(), 1u);
}

// The removal hook of one component removes a sibling that goes with the object anyway.
TEST_F(Removal, RemovalHookRemovingASiblingOnTheSameObject) {
  Object& car = scene.CreateObject("Car");
  Victim* first = car.AddComponent<Victim>();
  Victim* second = car.AddComponent<Victim>();
  int removals = 0;
  second->removals = &removals;
  first->onRemove = [&] { scene.Remove(*second); };
  Ref<Object> carRef(&car);
  scene.CreateObject("Remover").AddComponent<Actor>()->act = [&](Actor& a) {
    if (carRef) a.GetScene().Remove(*carRef);
  };
  Frame();
  Frame();
  EXPECT_FALSE(carRef);
  EXPECT_EQ(removals, 1);
}

// "When the wheel goes, the car goes": a child's removal hook removes its parent.
TEST_F(Removal, RemovalHookRemovingTheParent) {
  for (bool inStep : {true, false}) {
    SCOPED_TRACE(inStep ? "asked during a step" : "asked outside a step");
    Object& car = scene.CreateObject("Car");
    Object& wheel = scene.CreateObject("Wheel", &car);
    Ref<Object> carRef(&car), wheelRef(&wheel);
    wheel.AddComponent<Victim>()->onRemove = [&] {
      if (carRef) scene.Remove(*carRef);
    };
    Object& remover = scene.CreateObject("Remover");
    if (inStep) {
      remover.AddComponent<Actor>()->act = [&](Actor& a) {
        if (wheelRef) a.GetScene().Remove(*wheelRef);
      };
      Frame();
    } else {
      scene.Remove(wheel);
    }
    EXPECT_FALSE(carRef);
    EXPECT_FALSE(wheelRef);
    scene.Remove(remover);
    EXPECT_EQ(scene.ObjectCount(), 0u);
  }
}

TEST_F(Removal, DelayedRemovalRunsOnGameTime) {
  Object& wreck = scene.CreateObject("Wreck");
  Ref<Object> wreckRef(&wreck);
  scene.Remove(wreck, 1.0f);
  rt.time.timeScale = 0;
  for (int i = 0; i < 300; ++i) Frame();
  EXPECT_TRUE(wreckRef);
  rt.time.timeScale = 0.5f;
  for (int i = 0; i < 114; ++i) Frame();  // 0.95 s of game time
  EXPECT_TRUE(wreckRef);
  for (int i = 0; i < 12; ++i) Frame();  // 1.05 s
  EXPECT_FALSE(wreckRef);

  // Removed earlier by other means: the timer just lapses.
  Object& smoke = scene.CreateObject("Smoke");
  scene.Remove(smoke, 0.1f);
  scene.Remove(smoke);
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(scene.ObjectCount(), 0u);

  // No delay is now.
  Object& spark = scene.CreateObject("Spark");
  Ref<Object> sparkRef(&spark);
  scene.Remove(spark, 0);
  EXPECT_FALSE(sparkRef);
}

// A wreck and its burning part both set to go after the same delay.
TEST_F(Removal, DelayedRemovalOfAParentAndItsChildDueTogether) {
  for (bool childFirst : {false, true}) {
    Object& wreck = scene.CreateObject("Wreck");
    Object& fire = scene.CreateObject("Fire", &wreck);
    Ref<Object> wreckRef(&wreck), fireRef(&fire);
    if (childFirst) scene.Remove(fire, 0.5f);
    scene.Remove(wreck, 0.5f);
    if (!childFirst) scene.Remove(fire, 0.5f);
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_FALSE(wreckRef);
    EXPECT_FALSE(fireRef);
    EXPECT_EQ(scene.ObjectCount(), 0u);
  }
}

struct Part : Component {
  static constexpr const char* kTypeName = "RemovalPart";
};
struct SpecialVictim : Victim {
  static constexpr const char* kTypeName = "RemovalSpecialVictim";
};

TEST_F(Removal, HandlesExpireAndStayExpired) {
  Ref<Object> none;
  EXPECT_FALSE(none);
  EXPECT_EQ(none.Get(), nullptr);
  EXPECT_FALSE(Ref<Object>(nullptr));

  Object& a = scene.CreateObject("A");
  SpecialVictim* special = a.AddComponent<SpecialVictim>();
  Part* part = a.AddComponent<Part>();
  Ref<Object> objRef(&a);
  Ref<SpecialVictim> specialRef(special);
  Ref<Victim> baseRef(specialRef);  // a handle to a base class
  Ref<Component> anyRef(part);
  EXPECT_EQ(baseRef.Get(), special);
  EXPECT_EQ(RefTo<Victim>(special).Get(), special);
  EXPECT_FALSE(RefTo<Victim>(part));  // not that class
  EXPECT_EQ(objRef->Name(), "A");
  EXPECT_EQ(anyRef.Get(), part);
  EXPECT_TRUE(objRef == &a);
  Ref<Object> copyOfRef = objRef;
  EXPECT_TRUE(copyOfRef == objRef);

  scene.Remove(a);
  for (const RefBase* r : {static_cast<RefBase*>(&objRef), static_cast<RefBase*>(&specialRef),
                           static_cast<RefBase*>(&baseRef), static_cast<RefBase*>(&copyOfRef),
                           static_cast<RefBase*>(&anyRef)}) {
    EXPECT_EQ(r->Raw(), nullptr);
  }
  EXPECT_TRUE(objRef == none);  // "unset or removed" is one test

  // New objects may take over the freed slots; the old handles stay empty.
  std::vector<Ref<Object>> fresh;
  for (int i = 0; i < 8; ++i) fresh.emplace_back(&scene.CreateObject("B"));
  EXPECT_FALSE(objRef);
  EXPECT_FALSE(specialRef);
  for (const Ref<Object>& r : fresh) EXPECT_TRUE(r);

  // Replacing the scene empties every handle into it.
  rt.NewEmptyScene("Next");
  for (const Ref<Object>& r : fresh) EXPECT_FALSE(r);
}

}  // namespace
}  // namespace bt
