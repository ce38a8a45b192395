#include <functional>

#include "tests/physics/PhysicsFixture.h"

namespace bt {
namespace {

using TriggerTest = PhysicsFixture;

// The pair reports its enter once and its leave once, however the leave comes
// about, and a body that stays inside (asleep or not) never leaves.
TEST(TriggerPairs, EnterAndLeaveExactlyOnce) {
  struct Case {
    const char* name;
    // Puts the visitor into the scene; the trigger "Zone" stands at the origin.
    std::function<Object&(PhysicsScene&)> make;
    // What happens after the visitor has been inside for a while.
    std::function<void(PhysicsScene&, Object& visitor)> then;
    int leaves;
  };
  auto glider = [](PhysicsScene& f) -> Object& {
    Object& o = f.BodyBox("Visitor", {-6, 0, 0});
    auto* rb = o.GetComponent<RigidBody>();
    rb->useGravity = false;
    rb->SetVelocity({4, 0, 0});
    return o;
  };
  auto resting = [](PhysicsScene& f) -> Object& {
    Object& o = f.BodyBox("Visitor", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    o.GetComponent<RigidBody>()->useGravity = false;
    return o;
  };
  auto kinematic = [](PhysicsScene& f) -> Object& {
    Object& o = f.BodyBox("Visitor", {-20, 0, 0});
    o.GetComponent<RigidBody>()->isKinematic = true;
    return o;
  };
  const Case cases[] = {
      {"body passes through", glider, [](PhysicsScene& f, Object&) { f.Seconds(3); }, 1},
      {"kinematic mover teleported in and out",
       [&](PhysicsScene& f) -> Object& {
         Object& o = kinematic(f);
         f.Frames(3);
         o.SetPosition({0.5f, 0, 0});
         return o;
       },
       [](PhysicsScene& f, Object& o) {
         o.SetPosition({20, 0, 0});
         f.Frames(10);
       },
       1},
      {"deactivated while inside", resting,
       [](PhysicsScene& f, Object& o) {
         o.SetActive(false);
         f.Frames(10);
       },
       1},
      {"collider disabled while inside", resting,
       [](PhysicsScene& f, Object& o) {
         o.GetComponent<BoxCollider>()->SetEnabled(false);
         f.Frames(10);
       },
       1},
      {"trigger disabled while inside", resting,
       [](PhysicsScene& f, Object&) {
         f.scene->Find("Zone")->GetComponent<BoxCollider>()->SetEnabled(false);
         f.Frames(10);
       },
       1},
      {"removed while inside", resting,
       [](PhysicsScene& f, Object& o) {
         f.scene->Remove(o);
         f.Frames(10);
       },
       1},
      {"rests inside until it sleeps", resting, [](PhysicsScene& f, Object&) { f.Seconds(4); }, 0},
      {"rebuilt while inside", resting,
       [](PhysicsScene& f, Object& o) {
         // A new shape and a switch to kinematic and back rebuild the body in
         // Bullet; the pair goes on.
         Object& extra = f.scene->CreateObject("Extra", &o);
         extra.AddComponent<SphereCollider>()->radius = 0.1f;
         f.Frames(3);
         o.GetComponent<RigidBody>()->isKinematic = true;
         f.Frames(3);
         o.GetComponent<RigidBody>()->isKinematic = false;
         f.Frames(3);
         o.GetComponent<BoxCollider>()->size = {0.6f, 0.6f, 0.6f};
         f.Frames(3);
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsScene f;
    Object& zone = f.StaticBox("Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto* zoneEars = zone.AddComponent<Recorder>();
    Object& visitor = c.make(f);
    f.Seconds(1.5f);
    EXPECT_EQ(zoneEars->Count("enter Visitor"), 1);
    EXPECT_EQ(zoneEars->Count("leave Visitor"), 0);
    c.then(f, visitor);
    f.Frames(5);
    EXPECT_EQ(zoneEars->Count("enter Visitor"), 1);
    EXPECT_EQ(zoneEars->Count("leave Visitor"), c.leaves);
    EXPECT_LE(zoneEars->Count("enter Extra"), 1);
    EXPECT_EQ(zoneEars->Count("leave Extra"), 0);
    EXPECT_EQ(zoneEars->heard.size(), size_t(1 + c.leaves + zoneEars->Count("enter Extra")));
  }
}

TEST_F(TriggerTest, BothSidesHearAndTheVisitorHearsTheTrigger) {
  Object& zone = StaticBox("Zone", {0, 0, 0}, {2, 2, 2}, true);
  auto* zoneEars = zone.AddComponent<Recorder>();
  Object& visitor = BodyBox("Visitor", {-5, 0, 0});
  visitor.GetComponent<RigidBody>()->useGravity = false;
  visitor.GetComponent<RigidBody>()->SetVelocity({5, 0, 0});
  auto* visitorEars = visitor.AddComponent<Recorder>();
  // Disabled components hear notifications too.
  visitorEars->SetEnabled(false);
  Seconds(3);
  EXPECT_EQ(zoneEars->heard, (std::vector<std::string>{"enter Visitor", "leave Visitor"}));
  EXPECT_EQ(visitorEars->heard, (std::vector<std::string>{"enter Zone", "leave Zone"}));
}

TEST_F(TriggerTest, ChildColliderReachesTheBodysObject) {
  // A car body with a bumper collider and an entry trigger on child objects.
  Object& car = scene->CreateObject("Car");
  car.SetPosition({-6, 0, 0});
  auto* rb = car.AddComponent<RigidBody>();
  rb->useGravity = false;
  Object& bumper = scene->CreateObject("Bumper", &car);
  bumper.SetLocalPosition({1, 0, 0});
  bumper.AddComponent<BoxCollider>()->size = {0.5f, 1, 1};
  Object& area = scene->CreateObject("EnterArea", &car);
  auto* areaBox = area.AddComponent<BoxCollider>();
  areaBox->isTrigger = true;
  areaBox->size = {1, 1, 1};
  auto* carEars = car.AddComponent<Recorder>();
  auto* bumperEars = bumper.AddComponent<Recorder>();
  auto* areaEars = area.AddComponent<Recorder>();

  Object& zone = StaticBox("Zone", {0, 0, 0}, {2, 2, 2}, true);
  auto* zoneEars = zone.AddComponent<Recorder>();
  Object& wall = StaticBox("Wall", {8, 0, 0}, {1, 4, 4});
  (void)wall;
  rb->SetVelocity({4, 0, 0});
  Seconds(4);

  EXPECT_EQ(bumperEars->Count("enter Zone"), 1);
  EXPECT_EQ(areaEars->Count("enter Zone"), 1);
  // The body's object hears for both of its colliders.
  EXPECT_EQ(carEars->Count("enter Zone"), 2);
  EXPECT_EQ(carEars->Count("leave Zone"), 2);
  EXPECT_EQ(zoneEars->Count("enter Bumper"), 1);
  EXPECT_EQ(zoneEars->Count("enter EnterArea"), 1);
  // The bumper struck the wall: the bumper and the car hear it once, naming the
  // bumper as their own collider.
  ASSERT_EQ(bumperEars->Count("hit Wall"), 1);
  ASSERT_EQ(carEars->Count("hit Wall"), 1);
  EXPECT_EQ(carEars->collisions[0].thisCollider, bumper.GetComponent<BoxCollider>());
  EXPECT_EQ(areaEars->Count("hit Wall"), 0);
  // Parts of one body never meet each other.
  EXPECT_EQ(areaEars->Count("enter Bumper"), 0);
  EXPECT_EQ(bumperEars->Count("enter EnterArea"), 0);
}

TEST_F(TriggerTest, StaticPairsReportNothing) {
  Object& zone = StaticBox("Zone", {0, 0, 0}, {2, 2, 2}, true);
  auto* zoneEars = zone.AddComponent<Recorder>();
  Object& block = StaticBox("Block", {0.5f, 0, 0}, {1, 1, 1});
  auto* blockEars = block.AddComponent<Recorder>();
  Object& other = StaticBox("OtherZone", {-0.5f, 0, 0}, {1, 1, 1}, true);
  (void)other;
  Seconds(1);
  // Moving static geometry about does not change that.
  block.SetPosition({0, 0.2f, 0});
  Seconds(1);
  EXPECT_TRUE(zoneEars->heard.empty());
  EXPECT_TRUE(blockEars->heard.empty());
  EXPECT_EQ(World().TrackedPairs(), 0u);
}

TEST_F(TriggerTest, MovedStaticTriggerFindsASleepingBody) {
  Ground();
  Object& box = BodyBox("Crate", {0, 0.5f, 0});
  Seconds(4);
  ASSERT_TRUE(box.GetComponent<RigidBody>()->IsSleeping());
  Object& zone = StaticBox("Zone", {10, 1, 0}, {3, 3, 3}, true);
  auto* zoneEars = zone.AddComponent<Recorder>();
  Seconds(0.5f);
  zone.SetPosition({0, 1, 0});
  Seconds(0.5f);
  EXPECT_EQ(zoneEars->heard, (std::vector<std::string>{"enter Crate"}));
  zone.SetPosition({10, 1, 0});
  Seconds(0.5f);
  EXPECT_EQ(zoneEars->heard, (std::vector<std::string>{"enter Crate", "leave Crate"}));
}

// A handler that removes the visitor: it still hears its own enter, and the
// trigger hears the leave once.
struct RemoveOnEnter : Component {
  static constexpr const char* kTypeName = "RemoveOnEnter";
  void OnTriggerEnter(Collider& other) override { GetScene().Remove(other.GetObject()); }
};

TEST_F(TriggerTest, HandlerThatRemovesTheVisitor) {
  Object& zone = StaticBox("Zone", {0, 0, 0}, {2, 2, 2}, true);
  zone.AddComponent<RemoveOnEnter>();
  auto* zoneEars = zone.AddComponent<Recorder>();
  Object& visitor = BodyBox("Visitor", {-5, 0, 0});
  visitor.GetComponent<RigidBody>()->useGravity = false;
  visitor.GetComponent<RigidBody>()->SetVelocity({5, 0, 0});
  Seconds(2);
  EXPECT_EQ(zoneEars->heard, (std::vector<std::string>{"enter Visitor", "leave Visitor"}));
  EXPECT_EQ(scene->Find("Visitor"), nullptr);
  EXPECT_EQ(World().TrackedPairs(), 0u);
}

// Writes down its object's name when a visitor leaves it.
struct LeaveNote : Component {
  static constexpr const char* kTypeName = "LeaveNote";
  std::vector<std::string>* order = nullptr;
  void OnTriggerLeave(Collider&) override { order->push_back(GetObject().Name()); }
};

// A visitor inside several triggers that leaves them all at once hears the
// leaves in the triggers' order in the scene, whichever it entered first; the
// same when it is switched off and when it is removed.
TEST(TriggerPairs, LeavingManyAtOnceGoesInSceneOrder) {
  for (bool remove : {false, true}) {
    SCOPED_TRACE(remove ? "removed" : "switched off");
    PhysicsScene f;
    // Made west to east; the visitor comes from the east, so it enters C first.
    for (const char* name : {"A", "B", "C"}) {
      float x = name[0] == 'A' ? 0 : name[0] == 'B' ? 0.5f : 1;
      f.StaticBox(name, {x, 0, 0}, {3, 3, 3}, true);
    }
    Object& visitor = f.BodyBox("Visitor", {8, 0, 0});
    auto* rb = visitor.GetComponent<RigidBody>();
    rb->useGravity = false;
    rb->SetVelocity({-4, 0, 0});
    auto* ears = visitor.AddComponent<Recorder>();
    f.Seconds(1.8f);
    rb->SetVelocity({});
    f.Frames(2);
    ASSERT_EQ(ears->heard, (std::vector<std::string>{"enter C", "enter B", "enter A"}));
    Recorder* heard = f.scene->Find("A")->AddComponent<Recorder>();
    std::vector<std::string> order;
    for (const char* name : {"C", "B", "A"})
      f.scene->Find(name)->AddComponent<LeaveNote>()->order = &order;
    if (remove)
      f.scene->Remove(visitor);
    else
      visitor.GetComponent<BoxCollider>()->SetEnabled(false);
    f.Frames(3);
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(heard->Count("leave Visitor"), 1);
  }
}

}  // namespace
}  // namespace bt
