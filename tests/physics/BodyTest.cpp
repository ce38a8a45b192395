#include <cmath>

#include "engine/physics/CapsuleCollider.h"
#include "tests/physics/PhysicsFixture.h"

namespace bt {
namespace {

using BodyTest = PhysicsFixture;

// Pushes its body with the same continuous force every physics step.
struct Push : Component {
  static constexpr const char* kTypeName = "Push";
  RigidBody* body = nullptr;
  int steps = 0;
  void OnPhysicsStep() override {
    body->AddForce({10, 0, 0});
    ++steps;
  }
};

RigidBody& Floating(PhysicsScene& f, const std::string& name, Vec3 at, float mass = 1) {
  auto& rb = *f.BodyBox(name, at, Vec3::One(), mass).GetComponent<RigidBody>();
  rb.useGravity = false;
  rb.angularDrag = 0;
  return rb;
}

TEST_F(BodyTest, FallsUnderTheWorldsGravity) {
  EXPECT_EQ(Physics::Gravity(), (Vec3{0, -9.81f, 0}));
  Object& box = BodyBox("Crate", {0, 10, 0});
  Seconds(1);
  // About half of g·t² after a second of semi-implicit steps.
  EXPECT_NEAR(box.Position().y, 10 - 0.5f * 9.81f, 0.15f);
  EXPECT_NEAR(box.GetComponent<RigidBody>()->Velocity().y, -9.81f, 0.2f);
}

TEST_F(BodyTest, ContinuousForceActsForOneStepOnly) {
  RigidBody& once = Floating(*this, "Once", {0, 0, 0}, 2);
  RigidBody& held = Floating(*this, "Held", {0, 0, 10}, 2);
  auto* push = held.GetObject().AddComponent<Push>();
  push->body = &held;
  once.AddForce({10, 0, 0});
  Seconds(1);
  float dt = rt.time.fixedDeltaTime;
  // F / m × one step, however many steps follow.
  EXPECT_NEAR(once.Velocity().x, 10 / 2.0f * dt, 1e-5f);
  ASSERT_GT(push->steps, 40);
  EXPECT_NEAR(held.Velocity().x, 10 / 2.0f * dt * push->steps, 1e-3f);
}

TEST_F(BodyTest, ForceModes) {
  struct Case {
    ForceMode mode;
    float expected;  // speed after one push of 10 on a 2 kg body
  };
  float dt = rt.time.fixedDeltaTime;
  const Case cases[] = {{ForceMode::Force, 10 / 2.0f * dt},
                        {ForceMode::Acceleration, 10 * dt},
                        {ForceMode::Impulse, 10 / 2.0f},
                        {ForceMode::VelocityChange, 10}};
  for (const Case& c : cases) {
    PhysicsScene f;
    RigidBody& rb = Floating(f, "Box", {0, 0, 0}, 2);
    rb.drag = 0;
    f.Frames(1);
    rb.AddRelativeForce({0, 0, 10}, c.mode);
    f.Frames(10);
    EXPECT_NEAR(rb.Velocity().z, c.expected, 1e-4f) << int(c.mode);
  }
}

TEST_F(BodyTest, TorquesInWorldAndLocalAxes) {
  RigidBody& world = Floating(*this, "World", {0, 0, 0});
  RigidBody& local = Floating(*this, "Local", {5, 0, 0});
  // Turned a quarter round the heading: its own x is the world's -z.
  local.GetObject().SetRotation(Quat::Euler(0, 90, 0));
  Frames(1);
  world.AddTorque({0, 0, 1}, ForceMode::VelocityChange);
  local.AddRelativeTorque({1, 0, 0}, ForceMode::VelocityChange);
  Frames(2);
  Vec3 w = world.AngularVelocity(), l = local.AngularVelocity();
  EXPECT_NEAR(w.z, 1, 1e-4f);
  EXPECT_NEAR(l.x, 0, 1e-4f);
  EXPECT_NEAR(l.z, -1, 1e-4f);
}

TEST_F(BodyTest, ForceAtAPointPushesAndTurns) {
  RigidBody& rb = Floating(*this, "Box", {0, 0, 0});
  Frames(1);
  // Forward through a point above the centre: moves forward, pitches forward.
  rb.AddForceAtPosition({0, 0, 1}, {0, 1, 0}, ForceMode::Impulse);
  Frames(2);
  EXPECT_NEAR(rb.Velocity().z, 1, 1e-4f);
  EXPECT_GT(rb.AngularVelocity().x, 0.5f);
}

TEST_F(BodyTest, ExplosionFallsOffLinearlyWithDistance) {
  const float radius = 10, strength = 8;
  struct Case {
    Vec3 at;
    float speed;
  };
  const Case cases[] = {{{2.5f, 0, 0}, strength * 0.75f},
                        {{0, 0, 5}, strength * 0.5f},
                        {{-7.5f, 0, 0}, strength * 0.25f},
                        {{0, 0, -12}, 0}};
  std::vector<RigidBody*> bodies;
  for (const Case& c : cases) bodies.push_back(&Floating(*this, "Box", c.at));
  Frames(1);
  for (RigidBody* rb : bodies)
    rb->AddExplosionForce(strength, {0, 0, 0}, radius, 0, ForceMode::Impulse);
  Frames(1);
  for (size_t i = 0; i < bodies.size(); ++i) {
    Vec3 v = bodies[i]->Velocity();
    EXPECT_NEAR(v.Length(), cases[i].speed, 1e-3f) << i;
    if (cases[i].speed > 0) {
      EXPECT_GT(Dot(v, cases[i].at), 0) << "pushed away from the centre";
    }
  }
}

TEST_F(BodyTest, ExplosionUpwardsModifierLifts) {
  RigidBody& level = Floating(*this, "Level", {3, 0, 0});
  RigidBody& centred = Floating(*this, "Centred", {0, 0, 20});
  Frames(1);
  level.AddExplosionForce(10, {0, 0, 0}, 10, 1, ForceMode::VelocityChange);
  // A body at the centre itself goes straight up (as a pedestrian thrown by a
  // blast at its own feet).
  centred.AddExplosionForce(10, centred.WorldCenterOfMass(), 10, 0, ForceMode::VelocityChange);
  Frames(1);
  EXPECT_GT(level.Velocity().y, 1);
  EXPECT_GT(level.Velocity().x, 1);
  EXPECT_NEAR(centred.Velocity().y, 10, 1e-3f);
}

TEST_F(BodyTest, DragSlowsAndFrozenRotationStaysUpright) {
  RigidBody& slow = Floating(*this, "Slow", {0, 0, 0});
  slow.drag = 1;
  slow.SetVelocity({10, 0, 0});
  Ground();
  Object& ped = BodyBox("Pedestrian", {5, 1, 0}, {0.5f, 2, 0.5f});
  auto& pedBody = *ped.GetComponent<RigidBody>();
  pedBody.freezeRotation = true;
  Frames(1);
  pedBody.AddForceAtPosition({5, 0, 0}, {5, 2, 0}, ForceMode::Impulse);
  Seconds(1);
  // v / (1 + drag·dt) per step: about 10 / e after one second.
  EXPECT_NEAR(slow.Velocity().x, 10 / std::exp(1.0f), 0.1f);
  EXPECT_LT(Angle(ped.Rotation(), Quat::Identity()), 0.01f);
  EXPECT_GT(ped.Position().x, 5.5f);
  // Unfrozen, the same push at the head tips it over.
  pedBody.freezeRotation = false;
  pedBody.AddForceAtPosition({5, 0, 0}, ped.Position() + Vec3{0, 1, 0}, ForceMode::Impulse);
  Seconds(1);
  EXPECT_GT(Angle(ped.Rotation(), Quat::Identity()), 20);
}

// Settings game code changes in one frame all take effect, whatever changes
// with them (a new mass once swallowed a drag or a frozen rotation set with it).
TEST_F(BodyTest, SettingsChangedTogetherAllTakeEffect) {
  RigidBody& rb = Floating(*this, "Crate", {0, 0, 0});
  Frames(1);
  rb.mass = 2;
  rb.drag = 1;
  rb.freezeRotation = true;
  rb.SetVelocity({10, 0, 0});
  rb.AddTorque({0, 20, 0}, ForceMode::Impulse);
  Seconds(1);
  EXPECT_NEAR(rb.Velocity().x, 10 / std::exp(1.0f), 0.1f);
  EXPECT_LT(Angle(rb.GetObject().Rotation(), Quat::Identity()), 0.01f);
  rb.mass = 1;
  rb.drag = 0;
  rb.freezeRotation = false;
  rb.AddTorque({0, 20, 0}, ForceMode::Impulse);
  Frames(10);
  EXPECT_GT(Angle(rb.GetObject().Rotation(), Quat::Identity()), 5);
}

TEST_F(BodyTest, SettingThePoseTeleportsAndKeepsTheSpeed) {
  RigidBody& rb = Floating(*this, "Box", {0, 0, 0});
  rb.SetVelocity({1, 0, 0});
  Frames(3);
  rb.GetObject().SetPosition({100, 5, 0});
  Frames(1);
  EXPECT_NEAR(rb.GetObject().Position().x, 100, 0.1f);
  EXPECT_NEAR(rb.GetObject().Position().y, 5, 1e-4f);
  EXPECT_NEAR(rb.Velocity().x, 1, 1e-4f);
}

TEST_F(BodyTest, KinematicBodyPushesADynamicOne) {
  Object& pusher = BodyBox("Pusher", {0, 0.5f, 0}, {1, 1, 1}, 1);
  pusher.GetComponent<RigidBody>()->isKinematic = true;
  RigidBody& ball = Floating(*this, "Ball", {1.6f, 0.5f, 0});
  auto* ballEars = ball.GetObject().AddComponent<Recorder>();
  for (int i = 0; i < 60; ++i) {
    pusher.Translate({0.05f, 0, 0});
    Frames(1);
  }
  // Kinematic bodies go only where game code puts them.
  EXPECT_NEAR(pusher.Position().x, 3, 1e-4f);
  EXPECT_NEAR(pusher.Position().y, 0.5f, 1e-4f);
  EXPECT_GT(ball.GetObject().Position().x, 3.5f);
  EXPECT_GE(ballEars->Count("hit Pusher"), 1);
}

// Gives its (kinematic) body a speed every frame without moving it.
struct Shove : Component {
  static constexpr const char* kTypeName = "Shove";
  void OnFrame() override { GetObject().GetComponent<RigidBody>()->SetVelocity({5, 0, 0}); }
};

// A kinematic body meets others with the speed of its last move; one that game
// code gives a speed but does not move stands still for them: a ball dropped
// on it hits it with the ball's own speed only.
TEST_F(BodyTest, KinematicBodyNotMovedMeetsOthersStandingStill) {
  Object& slab = BodyBox("Slab", {0, 0, 0}, {4, 1, 4});
  slab.GetComponent<RigidBody>()->isKinematic = true;
  slab.AddComponent<Shove>();
  Object& ball = BodyBox("Ball", {0, 2, 0}, {0.5f, 0.5f, 0.5f});
  auto* ears = ball.AddComponent<Recorder>();
  Seconds(1);
  ASSERT_FALSE(ears->collisions.empty());
  const Collision& first = ears->collisions.front();
  EXPECT_NEAR(first.relativeVelocity.x, 0, 1e-4f);
  EXPECT_GT(first.relativeVelocity.y, 3);
  EXPECT_NEAR(slab.Position().x, 0, 1e-5f) << "only game code moves it";
}

TEST_F(BodyTest, SettingsChangeAtAnyTime) {
  Ground();
  Object& box = BodyBox("Crate", {0, 3, 0});
  auto& rb = *box.GetComponent<RigidBody>();
  rb.isKinematic = true;
  Seconds(1);
  EXPECT_NEAR(box.Position().y, 3, 1e-4f);
  rb.isKinematic = false;
  Seconds(2);
  EXPECT_NEAR(box.Position().y, 0.5f, 0.05f);
  // A bigger collider lifts it off the ground.
  box.GetComponent<BoxCollider>()->size = {2, 2, 2};
  Seconds(1);
  EXPECT_NEAR(box.Position().y, 1, 0.05f);
  // So does its object's scale.
  box.SetScale({1, 2, 1});
  Seconds(1);
  EXPECT_NEAR(box.Position().y, 2, 0.05f);
}

TEST_F(BodyTest, CapsuleAndSphereStandOnTheGround) {
  Ground();
  Object& capsule = scene->CreateObject("Capsule");
  capsule.SetPosition({0, 3, 0});
  auto* shape = capsule.AddComponent<CapsuleCollider>();
  shape->radius = 0.3f;
  shape->height = 1.8f;
  shape->center = {0, 0.9f, 0};
  capsule.AddComponent<RigidBody>()->freezeRotation = true;
  Object& ball = scene->CreateObject("Ball");
  ball.SetPosition({3, 3, 0});
  ball.AddComponent<SphereCollider>()->radius = 0.25f;
  ball.AddComponent<RigidBody>();
  Seconds(2);
  EXPECT_NEAR(capsule.Position().y, 0, 0.03f);
  EXPECT_NEAR(ball.Position().y, 0.25f, 0.03f);
}

// Bad numbers from game code never reach the simulation, and each kind is named
// once in the log, with the object.
TEST(BadInput, RefusedWithOneMessage) {
  struct Case {
    const char* name;
    std::function<void(RigidBody&)> poke;
  };
  const float nan = std::nanf("");
  const float inf = INFINITY;
  const Case cases[] = {
      {"velocity",
       [&](RigidBody& rb) {
         rb.SetVelocity({nan, 0, 0});
       }},
      {"angular velocity",
       [&](RigidBody& rb) {
         rb.SetAngularVelocity({0, inf, 0});
       }},
      {"force",
       [&](RigidBody& rb) {
         rb.AddForce({0, nan, 0}, ForceMode::Impulse);
       }},
      {"torque",
       [&](RigidBody& rb) {
         rb.AddRelativeTorque({inf, 0, 0});
       }},
      {"explosion",
       [&](RigidBody& rb) {
         rb.AddExplosionForce(nan, {0, 0, 0}, 5);
       }},
      {"position",
       [&](RigidBody& rb) {
         rb.GetObject().SetPosition({0, nan, 0});
       }},
      {"mass", [&](RigidBody& rb) { rb.mass = -5; }},
      {"size",
       [&](RigidBody& rb) {
         rb.GetObject().GetComponent<BoxCollider>()->size = {0, -1, nan};
       }},
      {"scale",
       [&](RigidBody& rb) {
         rb.GetObject().SetScale({0, 1, 1});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsScene f;
    f.Ground();
    Object& box = f.BodyBox("Crate", {0, 0.5f, 0});
    auto& rb = *box.GetComponent<RigidBody>();
    f.Frames(5);
    for (int i = 0; i < 20; ++i) {
      c.poke(rb);
      f.Frames(1);
    }
    f.Seconds(1);
    EXPECT_EQ(f.rt.log.Count("Crate"), 1);
    EXPECT_TRUE(box.Position().IsFinite());
    EXPECT_TRUE(box.Rotation().IsFinite());
    EXPECT_TRUE(rb.Velocity().IsFinite());
    EXPECT_TRUE(rb.AngularVelocity().IsFinite());
    EXPECT_LT(box.Position().Length(), 5) << "still near where it was";
  }
}

}  // namespace
}  // namespace bt
