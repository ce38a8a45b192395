// The helicopter flown in the real city with its six buttons and its fire
// button: it lifts off, hovers, turns, tilts and flies, lands, and its missiles
// fly to the aim point and blow up a car there.

#include <cmath>
#include <string>

#include "game/vehicles/CarScript.h"
#include "tests/game/vehicles/Boarded.h"

namespace bt::test {
namespace {

std::string Button(int n) {
  return "HelicopterControls/Helicopter" + std::to_string(n);
}

// Horizontal distance.
float Across(Vec3 a, Vec3 b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

struct HelicopterFlight : Boarded {
  // Up on full throttle for 1.5 s, then let go: the throttle eases to the
  // hover value and the climb dies away.
  void TakeOff() {
    Hold(Button(1));
    Seconds(1.5f);
    Release();
    Seconds(6);
  }
};

TEST_F(HelicopterFlight, LiftsOffAndHovers) {
  const Vec3 pad = heli->Position();
  TakeOff();
  EXPECT_GT(Height() - pad.y, 5);
  const float h = Height();
  Seconds(2);
  EXPECT_NEAR(Height(), h, 0.3f) << "hovers";
  EXPECT_NEAR(HelicopterControls::rotor_Velocity, Hover(), 1e-3f);
  EXPECT_LT(Velocity().Length(), 0.3f);
  EXPECT_LT(Across(heli->Position(), pad), 1.5f) << "straight up";
  EXPECT_LT(Tilt(), 2);
}

TEST_F(HelicopterFlight, TurnsBothWaysOnTheSpot) {
  TakeOff();
  const Vec3 at = heli->Position();
  const float heading = heli->EulerAngles().y;
  Hold(Button(4));
  Seconds(2);
  Release();
  Seconds(1);
  const float right = DeltaAngle(heading, heli->EulerAngles().y);
  EXPECT_GT(right, 30) << "turned clockwise seen from above";
  EXPECT_LT(right, 120);
  Hold(Button(3));
  Seconds(2);
  Release();
  Seconds(1);
  EXPECT_LT(DeltaAngle(heading, heli->EulerAngles().y), right - 30) << "and back";
  EXPECT_LT(Across(heli->Position(), at), 2);
  EXPECT_LT(Tilt(), 2);
}

TEST_F(HelicopterFlight, TiltsFliesNoseFirstAndLevelsItself) {
  TakeOff();
  const Vec3 at = heli->Position();
  const Vec3 nose = heli->Right();  // the helicopter's nose is its local +x
  Hold(Button(5));
  Seconds(1);
  EXPECT_GT(Tilt(), 15);
  EXPECT_LT(Tilt(), 80) << "still within the levelling";
  Release();
  Seconds(4);
  EXPECT_LT(Tilt(), 3) << "levelled itself";
  const Vec3 moved = heli->Position() - at;
  EXPECT_GT(Dot(Vec3{moved.x, 0, moved.z}, Vec3{nose.x, 0, nose.z}), 3);

  // The other tilt button flies it back the other way.
  const Vec3 back = heli->Position();
  Hold(Button(6));
  Seconds(1);
  Release();
  Seconds(4);
  const Vec3 moved2 = heli->Position() - back;
  EXPECT_LT(Dot(Vec3{moved2.x, 0, moved2.z}, Vec3{nose.x, 0, nose.z}), -3);
}

// The keyboard's "Vertical" axis (up arrow, W) pitches the nose down as the
// nose-down button does, and flies the helicopter nose first; its sides stay level.
TEST_F(HelicopterFlight, TheVerticalAxisPitchesTheNose) {
  TakeOff();
  const Vec3 at = heli->Position();
  const Vec3 nose = heli->Right();
  SetAxis("Vertical", 1);
  Seconds(0.5f);
  EXPECT_LT(Dot(heli->Right(), Vec3::Up()), -0.17f) << "the nose went down";
  EXPECT_LT(std::abs(Dot(heli->Forward(), Vec3::Up())), 0.05f) << "no roll";
  SetAxis("Vertical", 0);
  Seconds(4);
  const Vec3 moved = heli->Position() - at;
  EXPECT_GT(Dot(Vec3{moved.x, 0, moved.z}, Vec3{nose.x, 0, nose.z}), 3) << "flew nose first";
}

TEST_F(HelicopterFlight, LandsOnShortPressesOfThrottleDown) {
  TakeOff();
  const int landings = PlayCount("Landing");
  int presses = 0;
  while (PlayCount("Landing") == landings && presses < 40) {
    Hold(Button(2));
    Seconds(0.6f);
    Release();
    Seconds(1);
    ++presses;
  }
  EXPECT_GT(PlayCount("Landing"), landings) << "the landing gear touched down";
  Seconds(3);
  EXPECT_LT(Velocity().Length(), 0.1f) << "at rest";
  EXPECT_LT(Tilt(), 3) << "on its skids";
  EXPECT_LT(Height(), 1);
  EXPECT_EQ(PlayCount("Crash"), 0) << "no hard contact of the body";
}

TEST_F(HelicopterFlight, MissilesFlyToTheAimPointAndBlowUpTheCarThere) {
  // High over the city, clear of roofs and lamps, hovering.
  heli->SetPosition(heli->Position() + Vec3{0, 150, 0});
  HelicopterControls::rotor_Velocity = Hover();
  HelicopterControls::ControlBools[1] = true;
  Frames(2);
  // The police car waits in the air where the missiles are aimed, held there.
  Object& car = Find("CopCar");
  Ref<Object> alive(&car);
  car.GetComponent<RigidBody>()->isKinematic = true;
  const Vec3 aim = Find("HelicopterAimTarget").Position();
  const Vec3 shell = car.FindChild("CarCollider")->LocalPosition();
  car.SetPosition(aim - shell);
  Frames(2);
  auto& script = Get<CarScript>("CopCar");
  ASSERT_EQ(script.CarTotals, 100);
  Tap("HelicopterFire");
  Seconds(0.35f);
  ASSERT_EQ(Count("Missile R(Clone)"), 1);
  const float start = Distance(Find("Missile R(Clone)").Position(), aim);
  Seconds(0.2f);
  EXPECT_LT(Distance(Find("Missile R(Clone)").Position(), aim), start - 2) << "on its way";
  int frames = 0;
  while (Count("Missile R(Clone)") + Count("Missile L(Clone)") > 0 && frames < 180) {
    Frames(1);
    ++frames;
  }
  EXPECT_LT(frames, 120) << "both exploded within 2 s";
  EXPECT_GE(Count("Explosion(Clone)"), 1) << "where they burst";
  // The first missile's trigger met the car's body box: 300 off its 100. The
  // second takes nothing from a car already at 0 or below.
  EXPECT_EQ(script.CarTotals, -200);
  Frames(1);
  EXPECT_TRUE(script.DidExplode);
  EXPECT_TRUE(car.FindChild("Bomb")->ActiveSelf());
  EXPECT_TRUE(alive) << "the wreck goes later, once the player is away";
}

}  // namespace
}  // namespace bt::test
