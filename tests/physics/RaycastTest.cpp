/*
 * Checks that rays cast into a scene find the right collider, at the right distance and with the
 * right body and layer. One group of tests fixes a layout and varies the ray, its mask and its
 * reach. The other moves, switches or reparents objects and then casts again, to pin down when a
 * change becomes visible to a ray: at once, after a sync or after a step. Expected distances
 * follow from the boxes' sizes, since a ray stops at the near face, half a size before the centre.
 */
#include <cmath>
#include <functional>

#include "tests/physics/PhysicsFixture.h"

namespace bt {
namespace {

using RaycastTest = PhysicsFixture;

struct RaycastScene {
  Object* near = nullptr;  // layer Default, face at z = 4.5
  Object* far = nullptr;   // layer "Building", face at z = 9.5
  Object* zone = nullptr;  // a trigger in front of both, z 1.5 … 2.5
  Object* car = nullptr;   // a body on layer "AIVehicle" off to the side
};

// Near, Far and Zone stand in one line along z, so a ray from the origin meets whichever of them
// the mask and trigger flag let through first. The car stands apart on x, out of that line.
RaycastScene Build(PhysicsScene& f) {
  RaycastScene s;
  s.near = &f.StaticBox("Near", {0, 0, 5}, {1, 1, 1});
  s.far = &f.StaticBox("Far", {0, 0, 10}, {4, 4, 1});
  s.far->SetLayer(Layers::Index("Building"));
  s.zone = &f.StaticBox("Zone", {0, 0, 2}, {1, 1, 1}, true);
  s.car = &f.BodyBox("Car", {10, 0, 5}, {2, 1, 4});
  // Kinematic, so gravity does not pull the car out of the ray's path while frames run.
  s.car->GetComponent<RigidBody>()->isKinematic = true;
  s.car->SetLayer(Layers::Index("AIVehicle"));
  return s;
}

TEST_F(RaycastTest, LayerMasksDistancesAndTriggers) {
  RaycastScene s = Build(*this);
  Frames(2);
  struct Case {
    const char* name;
    Vec3 origin, direction;
    float maxDistance;
    uint32_t mask;
    bool triggers;
    Object* expected;
    float distance;
  };
  const uint32_t all = Layers::kAll;
  // Clears only the Default bit, so the ray passes Near and goes on to Far behind it.
  const uint32_t notDefault = all & ~Layers::Mask({"Default"});
  // A reach of 4.4 ends just before Near's face at 5 - 0.5 = 4.5. The rays towards the car start
  // at z = 5, in the middle of Near, and still expect the car: a box that holds the ray's start is
  // not a hit. The car is 2 wide at x = 10, hence 10 - 1 = 9.
  const Case cases[] = {
      {"first solid", {0, 0, 0}, {0, 0, 1}, 100, all, false, s.near, 4.5f},
      {"direction need not be unit", {0, 0, 0}, {0, 0, 7}, 100, all, false, s.near, 4.5f},
      {"too short", {0, 0, 0}, {0, 0, 1}, 4.4f, all, false, nullptr, 0},
      {"layer masked out", {0, 0, 0}, {0, 0, 1}, 100, notDefault, false, s.far, 9.5f},
      {"only that layer",
       {0, 0, 0},
       {0, 0, 1},
       100,
       Layers::Mask({"Building"}),
       false,
       s.far,
       9.5f},
      {"trigger when asked", {0, 0, 0}, {0, 0, 1}, 100, all, true, s.zone, 1.5f},
      {"body", {0, 0, 5}, {1, 0, 0}, 100, all, false, s.car, 9},
      {"body masked out", {0, 0, 5}, {1, 0, 0}, 100, Layers::Mask({"Building"}), false, nullptr, 0},
      {"down onto nothing", {0, 5, 0}, {0, -1, 0}, 100, all, false, nullptr, 0},
      {"zero direction", {0, 0, 0}, {0, 0, 0}, 100, all, false, nullptr, 0},
      {"endless", {0, 0, 0}, {0, 0, 1}, INFINITY, all, false, s.near, 4.5f},
      {"endless onto a body", {0, 0, 5}, {1, 0, 0}, INFINITY, all, false, s.car, 9},
      {"endless onto nothing", {0, 5, 0}, {0, -1, 0}, INFINITY, all, false, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    bool got =
        Physics::Raycast(*scene, c.origin, c.direction, c.maxDistance, hit, c.mask, c.triggers);
    EXPECT_EQ(got, c.expected != nullptr);
    // Checked for misses too: a ray that finds nothing must leave the object null.
    EXPECT_EQ(hit.object, c.expected);
    if (!c.expected) continue;
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    Vec3 dir = c.direction.Normalized();
    // The distance is measured in world units along the unit direction: for {0, 0, 7} the point is
    // at z = 4.5, not 7 times as far.
    EXPECT_NEAR(Distance(hit.point, c.origin + dir * c.distance), 0, 1e-3f);
    // The rays meet the faces head on, so the outward normal points straight back along the ray.
    EXPECT_NEAR(Dot(hit.normal, dir), -1, 1e-3f);
    EXPECT_EQ(hit.collider, c.expected->GetComponent<BoxCollider>());
  }
  RaycastHit hit;
  // Leaves out the mask and the trigger flag, so the defaults must let a ray reach a layer other
  // than Default.
  ASSERT_TRUE(Physics::Raycast(*scene, {0, 0, 5}, {1, 0, 0}, 100, hit));
  EXPECT_EQ(hit.rigidBody, s.car->GetComponent<RigidBody>());
  EXPECT_EQ(Layers::Name(hit.object->Layer()), "AIVehicle");
}

TEST_F(RaycastTest, SeesSwitchesAtOnceAndMovesAfterASync) {
  RaycastScene s = Build(*this);
  Frames(2);
  RaycastHit hit;
  s.near->SetPosition({0, 0, 3});
  ASSERT_TRUE(Physics::Raycast(*scene, {0, 0, 0}, {0, 0, 1}, 100, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f) << "poses of the last step";
  // Brings the new pose in without running a step: the face is now at 3 - 0.5 = 2.5.
  Physics::SyncTransforms(*scene);
  ASSERT_TRUE(Physics::Raycast(*scene, {0, 0, 0}, {0, 0, 1}, 100, hit));
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
  s.near->SetPosition({0, 0, 4});
  Frames(2);
  ASSERT_TRUE(Physics::Raycast(*scene, {0, 0, 0}, {0, 0, 1}, 100, hit));
  EXPECT_NEAR(hit.distance, 3.5f, 1e-3f) << "and of course after a step";
  // No frame or sync follows, so the switch itself has to take the collider out of the ray's way.
  s.near->SetActive(false);
  ASSERT_TRUE(Physics::Raycast(*scene, {0, 0, 0}, {0, 0, 1}, 100, hit));
  EXPECT_EQ(hit.object, s.far);
  // A collider added just now counts as well.
  Object& post = StaticBox("Post", {0, 0, 7}, {1, 1, 1});
  // Post's face at 6.5 comes before Far's at 9.5, so finding Far here would mean the new collider
  // was missed.
  ASSERT_TRUE(Physics::Raycast(*scene, {0, 0, 0}, {0, 0, 1}, 100, hit));
  EXPECT_EQ(hit.object, &post);
}

// The world hears of moves instead of asking every collider each step: a move
// made anywhere above a collider (an empty holder, a body the simulation
// moves, a parent set anew) must reach Bullet by the next step all the same.
TEST_F(RaycastTest, MovesFromAboveReachTheWorld) {
  Ground();
  struct Case {
    const char* name;
    std::function<Object&()> build;     // the probed collider's object
    std::function<void(Object&)> move;  // what game code does to it or above it
  };
  auto holder = [&](const char* name) -> Object& {
    Object& h = scene->CreateObject(name);
    h.SetPosition({0, 20, 0});
    return h;
  };
  // Each case starts near x = 0 and must end well along x, so a collider left at its old place in
  // Bullet is missed by the probe.
  const Case cases[] = {
      {"static box under an empty holder that moves",
       [&]() -> Object& {
         Object& box = StaticBox("Held", {0, 20, 0}, {1, 1, 1});
         box.SetParent(&holder("Holder"));
         return box;
       },
       [](Object& box) {
         box.Parent()->SetPosition({30, 20, 0});
       }},
      {"static box under a holder two levels up",
       [&]() -> Object& {
         Object& middle = scene->CreateObject("Middle", &holder("Top"));
         Object& box = StaticBox("Deep", {0, 20, 0}, {1, 1, 1});
         box.SetParent(&middle);
         return box;
       },
       [](Object& box) {
         box.Parent()->Parent()->Translate({30, 0, 0});
       }},
      {"static box put under another parent, keeping its local pose",
       [&]() -> Object& {
         return StaticBox("Moved", {0, 20, 0}, {1, 1, 1});
       },
       [&](Object& box) {
         Object& far = scene->CreateObject("FarHolder");
         far.SetPosition({30, 0, 0});
         // With false the box keeps its local {0, 20, 0} under the new parent, which puts it at
         // {30, 20, 0} in the world without its own position being set.
         box.SetParent(&far, false);
       }},
      {"child collider of a body moved on the body",
       [&]() -> Object& {
         Object& body = BodyBox("Carrier", {0, 20, 0}, {1, 1, 1});
         body.GetComponent<RigidBody>()->isKinematic = true;
         Object& part = StaticBox("Part", {0, 20, 0}, {1, 1, 1});
         part.SetParent(&body);
         return part;
       },
       [](Object& part) {
         part.SetLocalPosition({30, 0, 0});
       }},
      {"kinematic body riding on a body the simulation moves",
       [&]() -> Object& {
         Object& sled = BodyBox("Sled", {0, 20, 0}, {1, 1, 1});
         auto* rb = sled.GetComponent<RigidBody>();
         rb->useGravity = false;
         // Fast because only a few frames run before the probe, and the sled must get past x = 5
         // in them.
         rb->SetVelocity({300, 0, 0});
         Object& rider = BodyBox("Rider", {0, 22, 0}, {1, 1, 1});
         rider.GetComponent<RigidBody>()->isKinematic = true;
         rider.SetParent(&sled);
         return rider;
       },
       // Stopped, so the probe finds it where the sled left it.
       [](Object& rider) { rider.Parent()->GetComponent<RigidBody>()->SetVelocity({}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Object& probed = c.build();
    Frames(2);
    c.move(probed);
    Frames(1);  // the step that brings the move in, without SyncTransforms
    Frames(1);
    // Read back from the object, since how far the sled travels depends on the frames run. The ray
    // is then aimed at where the object says it is, and Bullet has to agree.
    Vec3 at = probed.Position();
    ASSERT_GT(at.x, 5) << "the case moves it along x";
    RaycastHit hit;
    // Starts 5 above the centre, so the top face of a one-unit box is 5 - 0.5 = 4.5 away. The
    // rider sits 2 above its sled and is therefore met first.
    ASSERT_TRUE(Physics::Raycast(*scene, at + Vec3{0, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.object, &probed);
    EXPECT_NEAR(hit.distance, 4.5f, 0.05f);
    // Takes the whole tree, holders and sled included, because the next case builds at the same
    // spot.
    scene->Remove(probed.Root());
  }
}

// The world remembers which body each object's colliders belong to, so that a
// body's write-back does not look at its own parts again; a part that gets a
// body of its own is a rider from then on, and follows the body it rides on.
TEST_F(RaycastTest, PartThatBecomesABodyOfItsOwnRidesAlong) {
  // The part first travels as one of the sled's own colliders, then gets its body in mid-ride. The
  // frames before the change let the world record the old owner, which it then has to give up.
  Object& sled = BodyBox("Sled", {0, 20, 0}, {1, 1, 1});
  auto* rb = sled.GetComponent<RigidBody>();
  rb->useGravity = false;
  rb->SetVelocity({60, 0, 0});
  Object& part = StaticBox("Part", {0, 22, 0}, {1, 1, 1});
  part.SetParent(&sled);
  Frames(3);
  part.AddComponent<RigidBody>()->isKinematic = true;
  Frames(3);
  // Stops the sled before the probe, so that the part's position and its pose in Bullet no longer
  // drift apart between steps.
  rb->SetVelocity({});
  Frames(2);
  Vec3 at = part.Position();
  ASSERT_GT(at.x, 5) << "the sled carried it";
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(*scene, at + Vec3{0, 5, 0}, {0, -1, 0}, 10, hit));
  EXPECT_EQ(hit.object, &part);
  EXPECT_NEAR(hit.distance, 4.5f, 0.05f);
}

TEST_F(RaycastTest, ChildCollidersOfABodyAndIgnoringABody) {
  Object& car = scene->CreateObject("Car");
  car.SetPosition({0, 0, 10});
  auto* rb = car.AddComponent<RigidBody>();
  rb->isKinematic = true;
  car.AddComponent<BoxCollider>()->size = {2, 1, 2};
  Object& roof = scene->CreateObject("CarCollider", &car);
  // The roof spans y 1.5 to 2.5 and the car's own box y -0.5 to 0.5, so a ray at y = 2 can meet
  // only the roof and one at y = 0 only the car.
  roof.SetLocalPosition({0, 2, 0});
  roof.SetLayer(Layers::Index("AIVehicle"));
  roof.AddComponent<BoxCollider>();
  Frames(2);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(*scene, {0, 2, 0}, {0, 0, 1}, 100, hit));
  EXPECT_EQ(hit.object, &roof);
  // The roof has no body of its own, so the hit names its own object but the parent's body.
  EXPECT_EQ(hit.rigidBody, rb);
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  ASSERT_TRUE(Physics::Raycast(*scene, {0, 0, 0}, {0, 0, 1}, 100, hit));
  EXPECT_EQ(hit.object, &car);
  EXPECT_NEAR(hit.distance, 9, 1e-3f);
  // The roof's layer is its own, not the body's.
  EXPECT_FALSE(Physics::Raycast(*scene, {0, 2, 0}, {0, 0, 1}, 100, hit, Layers::Mask({"Default"})));
  // Passing the body leaves out its colliders, and nothing else stands in the ray's way, so the
  // cast that just hit the car now misses.
  EXPECT_FALSE(Physics::Raycast(*scene, {0, 0, 0}, {0, 0, 1}, 100, hit, Layers::kAll, false, rb));
}

}  // namespace
}  // namespace bt
