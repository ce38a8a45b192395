// The wheel spinner of the traffic cars, and the simple wheel-driven car.

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicles/CarControls.h"
#include "game/vehicles/RotateWheels.h"
#include "tests/game/GameFixture.h"

namespace bt::test {
namespace {

// Runs the two wheel components on small scenes built in code and compares the result with worked
// numbers. The spin cases build a car with four wheels, run three frames and check each wheel's
// local rotation, so a row gives its expected turn in signed degrees for one frame. The drive
// cases go through a shared fixture that wires up a kart, feeds the two input axes and then reads
// the wheel colliders and the engine sound. Both components do their work while frames run, so
// settings must be made before the frames that are to use them.
struct SpinCase {
  const char* name;
  bool invert;
  float timeScale;
  bool enabled;
  float degreesPerFrame;
};

void PrintTo(const SpinCase& c, std::ostream* os) {
  *os << c.name;
}

class Spin : public GameFixture, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(Spin, TurnsEachWheelAboutItsOwnX) {
  const SpinCase& c = GetParam();
  NewScene();
  Object& car = CreateObject("Car(Clone)");
  // The car faces sideways so that world x and the car's own x differ. A spin about the wrong one
  // of them would show up in the local rotations below.
  car.SetRotation(Quat::Euler(0, 90, 0));
  Object& wheels = CreateObject("Wheels", &car);
  auto& spinner = Add<RotateWheels>(wheels);
  spinner.InvertRotation = c.invert;
  Object* wheel[4];
  for (int i = 0; i < 4; ++i) {
    wheel[i] = &CreateObject("Wheel" + std::to_string(i + 1), &wheels);
    // A steered front wheel: its own x is not the car's.
    wheel[i]->SetLocalRotation(Quat::Euler(0, i < 2 ? 15.0f : 0.0f, 0));
  }
  spinner.Wheel1 = wheel[0];
  spinner.Wheel2 = wheel[1];
  spinner.Wheel3 = wheel[2];
  spinner.Wheel4 = wheel[3];
  spinner.SetEnabled(c.enabled);
  // At time scale 2 the turn doubles to 10 degrees a frame and at 0 it stops, so the step follows
  // game time.
  Rt().time.timeScale = c.timeScale;
  Frames(3);
  for (int i = 0; i < 4; ++i) {
    const Quat start = Quat::Euler(0, i < 2 ? 15.0f : 0.0f, 0);
    // The spin is multiplied on the right, which applies it in the wheel's own axes after its
    // steering. On the left it would turn about the parent's x, which differs for the wheels
    // steered by 15 degrees. Inverted, three frames give 3 * -5 = -15 degrees.
    const Quat want = start * Quat::AngleAxis(3 * c.degreesPerFrame, Vec3::Right());
    EXPECT_LT(Angle(wheel[i]->LocalRotation(), want), 0.01f) << "Wheel" << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(RotateWheels, Spin,
                         ::testing::Values(SpinCase{"FiveDegreesAFrame", false, 1, true, 5},
                                           SpinCase{"Inverted", true, 1, true, -5},
                                           SpinCase{"HeldAtTimeScaleZero", false, 0, true, 0},
                                           SpinCase{"TwiceAtTimeScaleTwo", false, 2, true, 10},
                                           SpinCase{"Disabled", false, 1, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The wheels are stored in the order FL, FR, RL, RR, and the drive test relies on it: indexes 0
// and 1 are the front pair, 2 and 3 the rear pair.
struct SimpleCar : GameFixture {
  CarControls* controls = nullptr;
  WheelCollider* wheel[4] = {};
  AudioSource* engine = nullptr;
  Object* centre = nullptr;

  SimpleCar() {
    NewScene();
    Object& car = CreateObject("Kart");
    Add<RigidBody>(car).useGravity = false;
    const char* names[] = {"FL", "FR", "RL", "RR"};
    for (int i = 0; i < 4; ++i) wheel[i] = &Add<WheelCollider>(CreateObject(names[i], &car));
    centre = &CreateObject("CenterOfMass", &car);
    centre->SetLocalPosition({0, 0.3f, 0.2f});
    engine = &Add<AudioSource>(CreateObject("Engine", &car));
    controls = &Add<CarControls>(car);
    controls->FL = wheel[0];
    controls->FR = wheel[1];
    controls->RL = wheel[2];
    controls->RR = wheel[3];
    controls->CenterOfMass = centre;
    controls->EngineAudio = engine;
    controls->ForwardTorque = 200;
    controls->TurnSpeed = 30;
  }
  // Both axes are set on each call, so passing 0 lets go of one that an earlier call had pushed.
  void Axes(float vertical, float horizontal) {
    SetAxis("Vertical", vertical);
    SetAxis("Horizontal", horizontal);
    Frames(2);  // the frame reads the throttle, the next physics step uses it
  }
};

struct DriveCase {
  const char* name;
  float vertical, horizontal;
  float torque, steer, pitch;  // on both front wheels; the engine pitch
};

void PrintTo(const DriveCase& c, std::ostream* os) {
  *os << c.name;
}

class Drive : public SimpleCar, public ::testing::WithParamInterface<DriveCase> {};

// With 200 torque and 30 degrees set by the fixture, half throttle gives 100. The expected pitches
// fit 1 + vertical / 2 while there is throttle: -1 gives 0.5 and 0.5 gives 1.25.
TEST_P(Drive, ThrottleSetsTorqueSteerSizeAndPitch) {
  const DriveCase& c = GetParam();
  Axes(c.vertical, c.horizontal);
  for (int i = 0; i < 2; ++i) {
    EXPECT_FLOAT_EQ(wheel[i]->motorTorque, c.torque);
    EXPECT_FLOAT_EQ(wheel[i]->steerAngle, c.steer);
  }
  for (int i = 2; i < 4; ++i) {
    EXPECT_EQ(wheel[i]->motorTorque, 0) << "rear wheels are neither driven";
    EXPECT_EQ(wheel[i]->steerAngle, 0) << "nor steered";
  }
  EXPECT_FLOAT_EQ(engine->pitch, c.pitch);
}

INSTANTIATE_TEST_SUITE_P(
    CarControls, Drive,
    ::testing::Values(DriveCase{"FullThrottleRight", 1, 1, 200, 30, 1.5f},
                      DriveCase{"FullThrottleLeft", 1, -1, 200, -30, 1.5f},
                      // In reverse the wheels turn the other way.
                      DriveCase{"ReverseRight", -1, 1, -200, -30, 0.5f},
                      DriveCase{"HalfThrottleStraight", 0.5f, 0, 100, 0, 1.25f},
                      // No throttle, no steering; the pitch keeps its value (1 here).
                      DriveCase{"SteeringWithoutThrottle", 0, 1, 0, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimpleCar, LettingGoStraightensTheWheelsAndKeepsThePitch) {
  Axes(1, 1);
  ASSERT_FLOAT_EQ(wheel[0]->steerAngle, 30);
  // The throttle stays at 1 here, so the wheels straighten because of the steering axis alone.
  Axes(1, 0);
  EXPECT_EQ(wheel[0]->steerAngle, 0);
  EXPECT_EQ(wheel[1]->steerAngle, 0);
  Axes(0, 0);
  EXPECT_EQ(wheel[0]->motorTorque, 0);
  EXPECT_FLOAT_EQ(engine->pitch, 1.5f) << "kept while the throttle is 0";
}

TEST_F(SimpleCar, CentreOfMassFollowsItsMarker) {
  Frames(2);
  // The fixture never sets Car; the component has to find its own object.
  EXPECT_EQ(controls->Car.Get(), &Find("Kart"));
  EXPECT_EQ(Find("Kart").GetComponent<RigidBody>()->centerOfMass, (Vec3{0, 0.3f, 0.2f}));
  // Moving the marker during play must reach the body too, so the position cannot be read just
  // once at the start.
  centre->SetLocalPosition({0, -0.2f, 0});
  Frames(2);
  EXPECT_EQ(Find("Kart").GetComponent<RigidBody>()->centerOfMass, (Vec3{0, -0.2f, 0}));
}

}  // namespace
}  // namespace bt::test
