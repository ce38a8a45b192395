#include "tests/physics/PhysicsFixture.h"

namespace bt {
namespace {

using CollisionTest = PhysicsFixture;

TEST_F(CollisionTest, ContactBeginsOnceWithItsPoints) {
  Object& ground = Ground();
  auto* groundEars = ground.AddComponent<Recorder>();
  Object& box = BodyBox("Crate", {0, 2, 0}, {1, 1, 1}, 3);
  auto* boxEars = box.AddComponent<Recorder>();
  // Lands after about half a second, then rests (and sleeps) for the rest.
  Seconds(4);

  ASSERT_EQ(boxEars->Count("hit Ground"), 1);
  ASSERT_EQ(groundEars->Count("hit Crate"), 1);
  const Collision& hit = boxEars->collisions[0];
  EXPECT_EQ(hit.collider, ground.GetComponent<BoxCollider>());
  EXPECT_EQ(hit.colliderObject, &ground);
  EXPECT_EQ(hit.bodyObject, &ground) << "no body: the collider's own object";
  EXPECT_EQ(hit.rigidBody, nullptr);
  EXPECT_EQ(hit.thisCollider, box.GetComponent<BoxCollider>());
  // Bullet reports a face-down landing at several corners in one step: all of
  // them come in the one report.
  ASSERT_GE(hit.contacts.size(), 1u);
  for (const ContactPoint& p : hit.contacts) {
    EXPECT_NEAR(p.point.y, 0, 0.05f);
    EXPECT_LE(std::abs(p.point.x), 0.55f);
    EXPECT_LE(std::abs(p.point.z), 0.55f);
    EXPECT_NEAR(p.normal.y, 1, 1e-3f) << "pushes the crate up";
    EXPECT_EQ(p.thisCollider, box.GetComponent<BoxCollider>());
    EXPECT_EQ(p.otherCollider, ground.GetComponent<BoxCollider>());
  }
  // The ground meets the crate moving down at it.
  EXPECT_GT(hit.relativeVelocity.y, 4);

  const Collision& seen = groundEars->collisions[0];
  EXPECT_EQ(seen.colliderObject, &box);
  EXPECT_EQ(seen.bodyObject, &box);
  EXPECT_EQ(seen.rigidBody, box.GetComponent<RigidBody>());
  ASSERT_EQ(seen.contacts.size(), hit.contacts.size());
  EXPECT_NEAR(seen.contacts[0].normal.y, -1, 1e-3f);
  EXPECT_EQ(seen.contacts[0].thisCollider, ground.GetComponent<BoxCollider>());
}

TEST_F(CollisionTest, RestingContactSurvivesARebuild) {
  Ground();
  Object& box = BodyBox("Crate", {0, 0.5f, 0});
  auto* ears = box.AddComponent<Recorder>();
  Seconds(1);
  ASSERT_EQ(ears->Count("hit Ground"), 1);
  // A second collider rebuilds the body's shape in Bullet.
  Object& lid = scene->CreateObject("Lid", &box);
  lid.SetLocalPosition({0, 0.6f, 0});
  lid.AddComponent<BoxCollider>()->size = {1, 0.2f, 1};
  Seconds(1);
  box.GetComponent<BoxCollider>()->friction = 0.9f;
  Seconds(1);
  EXPECT_EQ(ears->Count("hit Ground"), 1);
}

// A fast glancing touch is a soft impact: only the speed along the contact's
// normal counts, whatever the speed along the surface.
TEST_F(CollisionTest, ImpactSpeedIsTheClosingSpeedAlongTheNormal) {
  struct Case {
    Vec3 velocity;
    float impact;
  };
  const Case cases[] = {{{0, -5, 0}, 5}, {{9, -1.5f, 0}, 1.5f}, {{0, -1, 7}, 1}};
  Ground();
  float x = 0;
  for (const Case& c : cases) {
    Object& box = BodyBox("Crate", {x, 0.6f, 0});
    x += 30;
    auto* rb = box.GetComponent<RigidBody>();
    rb->useGravity = false;
    rb->SetVelocity(c.velocity);
    auto* ears = box.AddComponent<Recorder>();
    Seconds(0.5f);
    ASSERT_EQ(ears->Count("hit Ground"), 1);
    SCOPED_TRACE(c.impact);
    EXPECT_NEAR(ears->collisions[0].impactSpeed, c.impact, 0.25f);
  }
}

TEST_F(CollisionTest, BounceMakesANewContact) {
  Ground();
  Object& ball = BodyBox("Ball", {0, 3, 0});
  ball.GetComponent<BoxCollider>()->bounciness = 1;
  auto* ears = ball.AddComponent<Recorder>();
  Seconds(3);
  EXPECT_GE(ears->Count("hit Ground"), 2);
}

TEST_F(CollisionTest, TwoBodiesMeet) {
  Object& a = BodyBox("A", {-3, 0, 0});
  Object& b = BodyBox("B", {3, 0, 0});
  for (Object* o : {&a, &b}) o->GetComponent<RigidBody>()->useGravity = false;
  a.GetComponent<RigidBody>()->SetVelocity({3, 0, 0});
  b.GetComponent<RigidBody>()->SetVelocity({-3, 0, 0});
  auto* aEars = a.AddComponent<Recorder>();
  auto* bEars = b.AddComponent<Recorder>();
  Seconds(2);
  ASSERT_EQ(aEars->Count("hit B"), 1);
  ASSERT_EQ(bEars->Count("hit A"), 1);
  EXPECT_EQ(aEars->collisions[0].rigidBody, b.GetComponent<RigidBody>());
  EXPECT_NEAR(aEars->collisions[0].contacts[0].normal.x, -1, 1e-3f);
  EXPECT_NEAR(aEars->collisions[0].relativeVelocity.x, -6, 0.5f);
  // Head on: both sides hear the whole closing speed.
  EXPECT_NEAR(aEars->collisions[0].impactSpeed, 6, 0.5f);
  EXPECT_NEAR(bEars->collisions[0].impactSpeed, 6, 0.5f);
  EXPECT_NEAR(aEars->collisions[0].contacts[0].point.x, 0, 0.15f);
}

// A car's body sits on the car, its collider on the child "CarCollider": the
// collision names both, so a car-against-car rule can find the other car and a
// bullet's rule the part it hit.
TEST_F(CollisionTest, NamesTheOtherCollidersObjectAndTheObjectOfItsBody) {
  auto car = [&](const std::string& name, float x, float vx) -> Object& {
    Object& o = scene->CreateObject(name);
    o.SetPosition({x, 0, 0});
    auto* rb = o.AddComponent<RigidBody>();
    rb->useGravity = false;
    rb->SetVelocity({vx, 0, 0});
    scene->CreateObject("CarCollider", &o).AddComponent<BoxCollider>()->size = {2, 1, 1};
    return o;
  };
  Object& a = car("Car", -4, 4);
  Object& b = car("Car(Clone)", 4, -4);
  auto* aEars = a.AddComponent<Recorder>();
  auto* bEars = b.AddComponent<Recorder>();
  Seconds(2);

  struct Side {
    Recorder* ears;
    Object& self;
    Object& other;
  };
  for (const Side& s : {Side{aEars, a, b}, Side{bEars, b, a}}) {
    SCOPED_TRACE(s.self.Name());
    ASSERT_EQ(s.ears->collisions.size(), 1u);
    const Collision& c = s.ears->collisions[0];
    Object* otherCollider = s.other.FindChild("CarCollider");
    EXPECT_EQ(c.colliderObject, otherCollider);
    EXPECT_EQ(c.bodyObject, &s.other);
    EXPECT_EQ(c.collider, otherCollider->GetComponent<BoxCollider>());
    EXPECT_EQ(c.rigidBody, s.other.GetComponent<RigidBody>());
    EXPECT_EQ(c.thisCollider, s.self.FindChild("CarCollider")->GetComponent<BoxCollider>());
  }

  // Static geometry hears the car's collider and the car that carries it.
  Object& wall = StaticBox("Wall", {0, 0, 6}, {40, 4, 1});
  auto* wallEars = wall.AddComponent<Recorder>();
  a.GetComponent<RigidBody>()->SetVelocity({0, 0, 6});
  Seconds(2);
  ASSERT_EQ(wallEars->collisions.size(), 1u);
  EXPECT_EQ(wallEars->collisions[0].colliderObject, a.FindChild("CarCollider"));
  EXPECT_EQ(wallEars->collisions[0].bodyObject, &a);
}

TEST_F(CollisionTest, FastSmallBodyDoesNotPassThroughAWall) {
  Object& wall = StaticBox("Wall", {0, 1, 10}, {4, 4, 0.2f});
  (void)wall;
  Object& bullet = BodyBox("RealBullet(Clone)", {0, 1, 0}, {0.05f, 0.05f, 0.05f}, 0.01f);
  auto& rb = *bullet.GetComponent<RigidBody>();
  rb.useGravity = false;
  rb.SetVelocity({0, 0, 200});
  auto* ears = bullet.AddComponent<Recorder>();
  Seconds(0.5f);
  EXPECT_EQ(ears->Count("hit Wall"), 1);
  EXPECT_LT(bullet.Position().z, 10);
}

// Goes at its first contact, as a missile does.
struct RemoveOnHit : Component {
  static constexpr const char* kTypeName = "RemoveOnHit";
  void OnCollision(const Collision&) override { GetScene().Remove(GetObject()); }
};

TEST_F(CollisionTest, FastBodiesRemovedAtTheirContactLeaveNothingBehind) {
  // Two small fast bodies, swept against what they are about to hit (their
  // predictive contacts name it), hit a car in the same step and go in that
  // notification. The next steps must not look at them again.
  Object& car = scene->CreateObject("Car");
  car.SetPosition({0, 1, 12});
  auto& carBody = *car.AddComponent<RigidBody>();
  carBody.mass = 1200;
  carBody.useGravity = false;
  Object& shell = scene->CreateObject("CarCollider", &car);
  shell.AddComponent<BoxCollider>()->size = {2, 1, 4};
  std::vector<Ref<Object>> missiles;
  for (float x : {-0.6f, 0.6f}) {
    Object& m = BodyBox("Missile", {x, 1, 0}, {0.25f, 0.25f, 1.3f}, 0.1f);
    auto& rb = *m.GetComponent<RigidBody>();
    rb.useGravity = false;
    rb.SetVelocity({0, 0, 20});
    m.AddComponent<RemoveOnHit>();
    missiles.push_back(&m);
  }
  Seconds(1);
  for (const Ref<Object>& m : missiles) EXPECT_FALSE(m);
  Seconds(0.5f);
  EXPECT_EQ(World().TrackedPairs(), 0u);
}

// Removes its object at its first contact, as a fired bullet does.
struct GoneOnHit : Component {
  static constexpr const char* kTypeName = "GoneOnHit";
  void OnCollision(const Collision&) override { GetScene().Remove(GetObject()); }
};

// Bullet keeps the contacts it predicted for a fast body until the next step
// begins, and then reads both bodies again: a body removed at its hit, or the
// wall it was about to hit, must take those contacts with it.
TEST_F(CollisionTest, AFastBodyRemovedAtItsHitLeavesNoPredictedContactBehind) {
  for (int round = 0; round < 2; ++round) {
    Object& wall = StaticBox("Wall", {0, 1, 10}, {4, 4, 0.2f});
    Object& bullet = BodyBox("RealBullet(Clone)", {0, 1, 0}, {0.12f, 0.12f, 0.9f}, 0.5f);
    auto& rb = *bullet.GetComponent<RigidBody>();
    rb.useGravity = false;
    rb.SetVelocity({0, 0, 120});
    if (round == 0) {
      bullet.AddComponent<GoneOnHit>();
    } else {
      wall.AddComponent<GoneOnHit>();
    }
    Seconds(0.5f);
    EXPECT_EQ(scene->FindAll(round == 0 ? "RealBullet(Clone)" : "Wall").size(), 0u) << round;
    Seconds(0.5f);
    for (Object* o : scene->FindAll("RealBullet(Clone)")) scene->Remove(*o);
    for (Object* o : scene->FindAll("Wall")) scene->Remove(*o);
    Frames(2);
  }
}

}  // namespace
}  // namespace bt
