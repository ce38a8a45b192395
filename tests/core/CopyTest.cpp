/*
 * Checks what Scene::Copy makes of an object tree, from field values and references to the moment
 * a copy starts to run. The typed CopyFields tests register the component fields first, wire a
 * template, copy it and compare both sides, so a reference bent on the template shows up as well
 * as one missing on the copy. The Copies test looks at object settings, children and placement.
 * CopyDuringPlay lets a Spawner make the copy from inside a running step, then reads the counters
 * that Spawned kept about its own create, start and frame calls.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

#include "engine/core/ComponentType.h"
#include "engine/core/Runtime.h"
#include "tests/core/CoreTestSupport.h"

namespace bt {
namespace {

using test::Near;
using test::SameRotation;
using ::testing::ElementsAre;

// The id tells two parts on the same object apart.
struct CopyPart : Component {
  static constexpr const char* kTypeName = "CopyPart";
  int id = 0;
};

// Every kind of field a scene can set. The copyable class is copied by its copy
// constructor, the other one (it owns a cache) field by field.
template <bool kCopyable>
struct Wired : Component {
  static constexpr const char* kTypeName = kCopyable ? "CopyableWired" : "MoveOnlyWired";
  int hp = 0;
  float speed = 0;
  bool armed = false;
  std::string label;
  Vec3 offset;
  Vec2 size;
  Color tint;
  AudioClip horn;
  Texture paint;
  Ref<Object> self;
  Ref<Object> wheel;
  Ref<Object> depot;
  Ref<CopyPart> wheelPart;
  Ref<CopyPart> depotPart;
  std::vector<Ref<Object>> route;
  // A unique_ptr member deletes the implicit copy constructor, which is what makes Wired<false>
  // non-copyable; the int leaves Wired<true> copyable. The cache is not among the registered
  // fields.
  std::conditional_t<kCopyable, int, std::unique_ptr<int>> cache{};
};

// Lists each field of Wired but the cache. The field by field copy depends on this list, so a new
// field in Wired needs an entry here too.
template <class W>
void RegisterWired() {
  ComponentRegistry::Instance().Register<CopyPart>({Field("id", &CopyPart::id)});
  ComponentRegistry::Instance().Register<W>(
      {Field("hp", &W::hp), Field("speed", &W::speed), Field("armed", &W::armed),
       Field("label", &W::label), Field("offset", &W::offset), Field("size", &W::size),
       Field("tint", &W::tint), Field("horn", &W::horn), Field("paint", &W::paint),
       Field("self", &W::self), Field("wheel", &W::wheel), Field("depot", &W::depot),
       Field("wheelPart", &W::wheelPart), Field("depotPart", &W::depotPart),
       Field("route", &W::route)});
}

template <class W>
class CopyFields : public ::testing::Test {
 protected:
  void SetUp() override { RegisterWired<W>(); }
  Runtime rt;
  // Initialized from rt, so rt must stay declared above it.
  Scene& scene = rt.NewEmptyScene();
};

using WiredKinds = ::testing::Types<Wired<true>, Wired<false>>;
TYPED_TEST_SUITE(CopyFields, WiredKinds);

TYPED_TEST(CopyFields, CopiesValuesAndPointsInnerReferencesAtTheCopies) {
  // The fixture base depends on the type parameter, so its members are reached through this->.
  Scene& scene = this->scene;
  Object& depot = scene.CreateObject("Depot");
  CopyPart* depotPart = depot.AddComponent<CopyPart>();
  Object& truck = scene.CreateObject("Truck");
  truck.SetTemplate(true);
  Object& wheel = scene.CreateObject("Wheel", &truck);
  wheel.AddComponent<CopyPart>();  // the reference below names the second part
  CopyPart* wheelPart = wheel.AddComponent<CopyPart>();
  wheelPart->id = 42;
  auto* w = truck.AddComponent<TypeParam>();
  w->hp = 7;
  w->speed = 2.5f;
  w->armed = true;
  w->label = "big";
  w->offset = {1, 2, 3};
  w->size = {4, 5};
  w->tint = {0.1f, 0.2f, 0.3f, 0.4f};
  w->horn.name = "horn";
  w->paint.name = "rust";
  w->self = &truck;
  w->wheel = &wheel;
  w->depot = &depot;
  w->wheelPart = wheelPart;
  w->depotPart = depotPart;
  w->route = {Ref<Object>(&wheel), Ref<Object>(&depot)};
  // Enabled is component state outside the registered field list, so it gets its own check on the
  // copy.
  w->SetEnabled(false);
  this->rt.Frame(Runtime::kHeadlessFrame);

  Object& copy = scene.Copy(truck);
  auto* c = copy.GetComponent<TypeParam>();
  ASSERT_NE(c, nullptr);
  // The assertions stop the test here, before a null pointer is followed or the original is
  // compared with itself.
  ASSERT_NE(c, w);
  Object* copyWheel = copy.FindChild("Wheel");
  ASSERT_NE(copyWheel, nullptr);
  ASSERT_NE(copyWheel, &wheel);
  // Index 1 is the second part added. The first one still has id 0, so mixing up the two would
  // show.
  EXPECT_EQ(copyWheel->GetComponents<CopyPart>()[1]->id, 42);

  EXPECT_EQ(c->hp, 7);
  EXPECT_EQ(c->speed, 2.5f);
  EXPECT_TRUE(c->armed);
  EXPECT_EQ(c->label, "big");
  EXPECT_EQ(c->offset, (Vec3{1, 2, 3}));
  EXPECT_EQ(c->size, (Vec2{4, 5}));
  EXPECT_EQ(c->tint, (Color{0.1f, 0.2f, 0.3f, 0.4f}));
  EXPECT_EQ(c->horn.name, "horn");
  EXPECT_EQ(c->paint.name, "rust");
  EXPECT_FALSE(c->Enabled());
  // Inside the copied hierarchy: the copies. Outside: the same targets.
  EXPECT_EQ(c->self.Get(), &copy);
  EXPECT_EQ(c->wheel.Get(), copyWheel);
  EXPECT_EQ(c->wheelPart.Get(), copyWheel->GetComponents<CopyPart>()[1]);
  EXPECT_EQ(c->depot.Get(), &depot);
  EXPECT_EQ(c->depotPart.Get(), depotPart);
  ASSERT_EQ(c->route.size(), 2u);
  EXPECT_EQ(c->route[0].Get(), copyWheel);
  EXPECT_EQ(c->route[1].Get(), &depot);
  // The template keeps its own wiring.
  EXPECT_EQ(w->self.Get(), &truck);
  EXPECT_EQ(w->wheel.Get(), &wheel);
  EXPECT_EQ(w->wheelPart.Get(), wheelPart);
}

// Has no fields and is not registered here; the test only asks whether it is present on the copied
// child.
struct Marker : Component {
  static constexpr const char* kTypeName = "CopyMarker";
};

class Copies : public ::testing::Test {
 protected:
  Runtime rt;
  Scene& scene = rt.NewEmptyScene();
};

TEST_F(Copies, CopyIsNamedCloneAndKeepsTheObjectSettings) {
  Object& truck = scene.CreateObject("Truck");
  truck.SetTemplate(true);
  truck.SetTag("Vehicle");
  truck.SetLayer(5);
  truck.SetPositionAndRotation({1, 2, 3}, Quat::Euler(0, 90, 0));
  truck.SetScale({2, 1, 1});
  Object& cab = scene.CreateObject("Cab", &truck);
  cab.SetLocalPosition({0, 1, 0});
  Object& light = scene.CreateObject("Light", &truck);
  light.SetActive(false);
  cab.AddComponent<Marker>();
  rt.Frame(Runtime::kHeadlessFrame);

  Object& copy = scene.Copy(truck);
  EXPECT_EQ(copy.Name(), "Truck(Clone)");
  EXPECT_FALSE(copy.IsTemplate());
  EXPECT_TRUE(copy.ActiveInHierarchy());
  EXPECT_EQ(copy.Tag(), "Vehicle");
  EXPECT_EQ(copy.Layer(), 5);
  EXPECT_EQ(copy.Scale(), (Vec3{2, 1, 1}));
  EXPECT_TRUE(Near(copy.Position(), {1, 2, 3}));
  EXPECT_TRUE(SameRotation(copy.Rotation(), Quat::Euler(0, 90, 0)));
  ASSERT_EQ(copy.ChildCount(), 2);
  EXPECT_EQ(copy.Child(0)->Name(), "Cab");
  EXPECT_EQ(copy.Child(1)->Name(), "Light");
  // The cab sits at (0, 1, 0) under a truck at (1, 2, 3). The heading turn leaves y alone and the
  // y scale is 1, which gives (1, 3, 3).
  EXPECT_TRUE(Near(copy.Child(0)->Position(), {1, 3, 3}));
  EXPECT_NE(copy.Child(0)->GetComponent<Marker>(), nullptr);
  EXPECT_TRUE(copy.Child(0)->ActiveInHierarchy());
  EXPECT_FALSE(copy.Child(1)->ActiveSelf());
  EXPECT_EQ(scene.Find("Truck(Clone)"), &copy);
  EXPECT_EQ(scene.Find("Truck"), nullptr);  // the template stays out of play
  EXPECT_EQ(truck.ChildCount(), 2);

  // A copy placed elsewhere, under a parent; and a copy of a copy.
  Object& yard = scene.CreateObject("Yard");
  yard.SetPosition({100, 0, 0});
  // The pose is in world space and replaces the template's own. Taken relative to the yard, x
  // would be 105; added to the template's heading of 90, the turn would be 270 and face -x instead
  // of -z.
  Object& placed = scene.Copy(truck, {5, 0, 5}, Quat::Euler(0, 180, 0), &yard);
  EXPECT_EQ(placed.Parent(), &yard);
  EXPECT_TRUE(Near(placed.Position(), {5, 0, 5}));
  EXPECT_TRUE(Near(placed.Child(0)->Position(), {5, 1, 5}));
  EXPECT_TRUE(Near(placed.Forward(), -Vec3::Forward()));
  EXPECT_EQ(scene.Copy(copy).Name(), "Truck(Clone)(Clone)");
}

// The spawned car of a mission: the spawner sets its fields right after the copy.
struct Spawned : Component {
  static constexpr const char* kTypeName = "CopySpawned";
  float speed = 1;
  bool created = false;
  // Negative means the scene start has not run. The speeds used here are all positive, so Spawner
  // can test for >= 0.
  float speedAtStart = -1;
  int framesBeforeStart = 0;
  int frames = 0;
  void OnCreate() override { created = true; }
  void OnSceneStart() override {
    speedAtStart = speed;
    framesBeforeStart = frames;
  }
  void OnFrame() override { ++frames; }
};

enum class SpawnIn { SceneStart, Frame, PhysicsStep };

struct Spawner : Component {
  static constexpr const char* kTypeName = "CopySpawner";
  SpawnIn when = SpawnIn::Frame;
  Ref<Object> prefab;
  Spawned* spawned = nullptr;
  // Both flags begin at the value the test rejects, so only a real spawn can make them pass.
  bool createdAtOnce = false;
  bool startedAtOnce = true;
  long spawnFrame = -1;

  // Called from three steps, but acts only in the chosen one and only once, since spawned stays
  // set afterwards.
  void Spawn(SpawnIn now) {
    if (now != when || spawned) return;
    Object& copy = GetScene().Copy(*prefab);
    spawned = copy.GetComponent<Spawned>();
    // Both flags are read before the speed is changed and before control returns to the runtime,
    // so they show what ran inside Copy itself.
    createdAtOnce = spawned->created;
    startedAtOnce = spawned->speedAtStart >= 0;
    // Differs from the default 1 and the prefab's 3, so a speedAtStart of 9 proves that the start
    // came after this line.
    spawned->speed = 9;
    spawnFrame = Rt().time.frameCount;
  }
  void OnSceneStart() override { Spawn(SpawnIn::SceneStart); }
  void OnFrame() override { Spawn(SpawnIn::Frame); }
  void OnPhysicsStep() override { Spawn(SpawnIn::PhysicsStep); }
};

// GoogleTest finds this by argument-dependent lookup when it prints the parameter, so it has to
// stay in the namespace of SpawnIn.
void PrintTo(SpawnIn when, std::ostream* os) {
  *os << (when == SpawnIn::SceneStart ? "in scene start"
          : when == SpawnIn::Frame    ? "in frame"
                                      : "in physics step");
}

class CopyDuringPlay : public ::testing::TestWithParam<SpawnIn> {};

TEST_P(CopyDuringPlay, CreatesAtOnceAndStartsAfterTheSpawnerSetItsFields) {
  Runtime rt;
  Scene& scene = rt.NewEmptyScene();
  Object& prefab = scene.CreateObject("Police");
  prefab.SetTemplate(true);
  prefab.AddComponent<Spawned>()->speed = 3;
  Spawner* spawner = scene.CreateObject("Spawner").AddComponent<Spawner>();
  spawner->when = GetParam();
  spawner->prefab = &prefab;
  for (int i = 0; i < 5; ++i) rt.Frame(Runtime::kHeadlessFrame);

  ASSERT_NE(spawner->spawned, nullptr);
  EXPECT_TRUE(spawner->createdAtOnce);
  EXPECT_FALSE(spawner->startedAtOnce);
  EXPECT_EQ(spawner->spawned->speedAtStart, 9);
  EXPECT_EQ(spawner->spawned->framesBeforeStart, 0);
  EXPECT_GT(spawner->spawned->frames, 0);
  // Made during a frame step, it joins the frames from the next frame on.
  int expectFrames = static_cast<int>(rt.time.frameCount - spawner->spawnFrame);
  // A copy made in scene start or in a physics step still gets the frame step of that same frame.
  // If it was spawned at frame count 2 and the count is now 5, that makes 4 frames, against 3 for
  // one made in a frame step.
  if (GetParam() != SpawnIn::Frame) ++expectFrames;
  EXPECT_EQ(spawner->spawned->frames, expectFrames);
  // The template itself never gets its creation step, even after five frames and a copy.
  EXPECT_FALSE(prefab.GetComponent<Spawned>()->created);
}

INSTANTIATE_TEST_SUITE_P(Copies, CopyDuringPlay,
                         ::testing::Values(SpawnIn::SceneStart, SpawnIn::Frame,
                                           SpawnIn::PhysicsStep));

}  // namespace
}  // namespace bt
