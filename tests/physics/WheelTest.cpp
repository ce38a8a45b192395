#include "engine/physics/WheelCollider.h"
#include "tests/physics/PhysicsFixture.h"

namespace bt {
namespace {

// A small car: a 1000 kg body whose box sits 0.2 m over the road on four wheels.
struct WheelCar {
  Object* car = nullptr;
  RigidBody* body = nullptr;
  std::vector<WheelCollider*> wheels;  // FL, FR, RL, RR
  std::vector<WheelCollider*> Front() const { return {wheels[0], wheels[1]}; }

  void Motor(float torque) {
    for (WheelCollider* w : wheels) w->motorTorque = torque;
  }
  void Brake(float torque) {
    for (WheelCollider* w : wheels) w->brakeTorque = torque;
  }
  void Steer(float degrees) {
    for (WheelCollider* w : Front()) w->steerAngle = degrees;
  }
  float ForwardSpeed() const { return Dot(body->Velocity(), car->Forward()); }
};

WheelCar BuildCar(PhysicsScene& f, Vec3 at) {
  WheelCar c;
  c.car = &f.scene->CreateObject("Car");
  c.car->SetPosition(at);
  c.body = c.car->AddComponent<RigidBody>();
  c.body->mass = 1000;
  auto* box = c.car->AddComponent<BoxCollider>();
  box->size = {1.8f, 0.6f, 4};
  box->center = {0, 0.3f, 0};
  Object& holder = f.scene->CreateObject("Wheel Colliders", c.car);
  const Vec3 spots[] = {
      {-0.8f, 0.3f, 1.3f}, {0.8f, 0.3f, 1.3f}, {-0.8f, 0.3f, -1.3f}, {0.8f, 0.3f, -1.3f}};
  const char* names[] = {"FL", "FR", "RL", "RR"};
  for (int i = 0; i < 4; ++i) {
    Object& w = f.scene->CreateObject(names[i], &holder);
    w.SetLocalPosition(spots[i]);
    c.wheels.push_back(w.AddComponent<WheelCollider>());
  }
  return c;
}

using WheelTest = PhysicsFixture;

TEST_F(WheelTest, StandsOnItsWheels) {
  Ground();
  WheelCar c = BuildCar(*this, {0, 1, 0});
  Seconds(2);
  for (WheelCollider* w : c.wheels) {
    EXPECT_TRUE(w->IsGrounded());
    Vec3 p;
    Quat q;
    w->GetWorldPose(p, q);
    EXPECT_NEAR(p.y, w->radius, 0.02f) << "the tyre touches the road";
    WheelHit hit;
    ASSERT_TRUE(w->GetGroundHit(hit));
    EXPECT_EQ(hit.collider, scene->Find("Ground")->GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.force, 1000 * 9.81f / 4, 300);
  }
  // Box bottom clear of the road, the car level and at rest.
  EXPECT_GT(c.car->Position().y, 0.1f);
  EXPECT_LT(Angle(c.car->Rotation(), Quat::Identity()), 1);
  EXPECT_LT(c.body->Velocity().Length(), 0.05f);
}

// The four wheel rays are cast together (one broadphase query round them), and
// each wheel still stands on what is under it: the left ones on a raised slab,
// the right ones on the road. Where two colliders share the top the wheel
// stands on, it is the older one (the road), whatever order the query finds
// them in.
TEST_F(WheelTest, EachWheelStandsOnWhatIsUnderIt) {
  Ground();
  Object& slab = StaticBox("Slab", {-0.8f, 0.025f, 0}, {0.6f, 0.05f, 6});
  Object& twin = StaticBox("Twin", {0.8f, -0.5f, 0}, {0.6f, 1, 6});
  WheelCar c = BuildCar(*this, {0, 1, 0});
  Seconds(2);
  const Object* expected[] = {&slab, scene->Find("Ground"), &slab, scene->Find("Ground")};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(c.wheels[i]->GetObject().Name());
    WheelHit hit;
    ASSERT_TRUE(c.wheels[i]->GetGroundHit(hit));
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(&hit.collider->GetObject(), expected[i]);
    EXPECT_NE(&hit.collider->GetObject(), &twin);
  }
}

TEST_F(WheelTest, MotorTorqueDrivesItForward) {
  Ground();
  WheelCar c = BuildCar(*this, {0, 0.3f, 0});
  Seconds(1);
  c.Motor(300);
  Seconds(3);
  EXPECT_GT(c.ForwardSpeed(), 6);
  EXPECT_GT(c.car->Position().z, 8);
  EXPECT_NEAR(c.car->Position().x, 0, 0.2f);
  float rpm = c.wheels[2]->Rpm();
  float expected = c.ForwardSpeed() / (2 * kPi * c.wheels[2]->radius) * 60;
  EXPECT_NEAR(rpm, expected, expected * 0.1f);
  // Reverse torque backs it up.
  c.Motor(-300);
  Seconds(6);
  EXPECT_LT(c.ForwardSpeed(), -2);
}

TEST(WheelSteer, SteerAngleTurnsIt) {
  for (float steer : {20.0f, -20.0f}) {
    SCOPED_TRACE(steer);
    PhysicsScene f;
    f.Ground();
    WheelCar c = BuildCar(f, {0, 0.3f, 0});
    f.Seconds(0.5f);
    c.Motor(200);
    c.Steer(steer);
    f.Seconds(3);
    // Positive steer turns right: the heading grows and the car goes to +x.
    float heading = DeltaAngle(0, c.car->EulerAngles().y);
    EXPECT_GT(heading * steer, 20 * 20);
    EXPECT_GT(c.car->Position().x * steer, 0);
    Vec3 p;
    Quat q;
    c.wheels[0]->GetWorldPose(p, q);
    EXPECT_GT(Dot(q * Vec3::Forward(), c.car->Right()) * steer, 0) << "front wheel turned";
  }
}

TEST_F(WheelTest, BrakeTorqueStopsIt) {
  Ground();
  WheelCar c = BuildCar(*this, {0, 0.3f, 0});
  WheelCar coast = BuildCar(*this, {10, 0.3f, 0});
  Seconds(0.5f);
  c.Motor(400);
  coast.Motor(400);
  Seconds(3);
  ASSERT_GT(c.ForwardSpeed(), 8);
  c.Motor(0);
  coast.Motor(0);
  c.Brake(1500);
  Seconds(2.5f);
  EXPECT_LT(std::abs(c.ForwardSpeed()), 0.2f);
  EXPECT_GT(coast.ForwardSpeed(), 6) << "without the brake it rolls on";
}

TEST_F(WheelTest, DisabledWheelsLetItSettleOnItsBody) {
  Ground();
  WheelCar c = BuildCar(*this, {0, 0.3f, 0});
  Seconds(1);
  ASSERT_GT(c.car->Position().y, 0.1f);
  for (WheelCollider* w : c.wheels) w->SetEnabled(false);
  Seconds(1);
  EXPECT_NEAR(c.car->Position().y, 0, 0.03f);
  EXPECT_FALSE(c.wheels[0]->IsGrounded());
  for (WheelCollider* w : c.wheels) w->SetEnabled(true);
  Seconds(1.5f);
  EXPECT_GT(c.car->Position().y, 0.1f);
}

TEST_F(WheelTest, WheelModelSpinsWithTheRoad) {
  Ground();
  WheelCar c = BuildCar(*this, {0, 0.3f, 0});
  Seconds(0.5f);
  c.Motor(100);
  Vec3 p;
  Quat before, after;
  c.wheels[3]->GetWorldPose(p, before);
  Frames(5);
  c.wheels[3]->GetWorldPose(p, after);
  // Rolling forward turns the wheel about its right axis, top going forward.
  Quat turn = before.Inverse() * after;
  Vec3 axis{turn.x, turn.y, turn.z};
  EXPECT_GT(axis.x, 0.001f);
  EXPECT_NEAR(axis.y, 0, 1e-3f);
  // Lifted clear of the road, the wheels hang at full travel.
  c.car->SetPosition({0, 5, 0});
  Frames(2);
  EXPECT_FALSE(c.wheels[0]->IsGrounded());
  c.wheels[0]->GetWorldPose(p, after);
  EXPECT_NEAR(p.y, c.car->TransformPoint({0, 0.3f, 0}).y - c.wheels[0]->suspensionDistance, 0.02f);
}

}  // namespace
}  // namespace bt
