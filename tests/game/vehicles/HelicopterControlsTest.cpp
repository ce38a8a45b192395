// The helicopter's six buttons, throttle, missile launcher, sounds and ceiling,
// through the city's own HUD buttons and fingers.

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/services/AppConfig.h"
#include "game/vehicles/ButtonScript.h"
#include "tests/game/vehicles/Boarded.h"

namespace bt::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The HUD's button; the locked helicopter on the pad is called "Helicopter1" too.
std::string Button(int n) {
  return "HelicopterControls/Helicopter" + std::to_string(n);
}

std::string Bits() {
  std::string s;
  for (bool b : HelicopterControls::ControlBools) s += b ? '1' : '0';
  return s;
}

// A finger on the HUD: down on a button, slid onto another, or lifted.
struct FingerStep {
  enum Kind { Down, Slide, Lift } kind;
  int button;  // 1..6 ("Helicopter1"..)
  int finger;
};
FingerStep Down(int button, int finger = 10) {
  return {FingerStep::Down, button, finger};
}
FingerStep Slide(int button, int finger = 10) {
  return {FingerStep::Slide, button, finger};
}
FingerStep Lift(int finger = 10) {
  return {FingerStep::Lift, 0, finger};
}

struct TableCase {
  const char* name;
  std::vector<FingerStep> steps;
  const char* bits;  // entries 0..11 after the steps
};

void PrintTo(const TableCase& c, std::ostream* os) {
  *os << c.name;
}

class ControlTable : public Boarded, public ::testing::WithParamInterface<TableCase> {
 protected:
  void Play(const std::vector<FingerStep>& steps) {
    for (const FingerStep& s : steps) {
      const std::string button = Button(s.button);
      if (s.kind == FingerStep::Down) Hold(button, s.finger);
      if (s.kind == FingerStep::Slide) DragTo(button, s.finger);
      if (s.kind == FingerStep::Lift) Release(s.finger);
    }
  }
};

TEST_P(ControlTable, FingersSetTheEntries) {
  EXPECT_EQ(Bits(), "000000000000") << "made all false at the helicopter's scene start";
  Play(GetParam().steps);
  EXPECT_EQ(Bits(), GetParam().bits);
}

INSTANTIATE_TEST_SUITE_P(
    HelicopterControls, ControlTable,
    ::testing::Values(
        TableCase{"ThrottleUpTouched", {Down(1)}, "100000000000"},
        TableCase{"ThrottleUpLifted", {Down(1), Lift()}, "010000000000"},
        TableCase{"ThrottleDownClearsTheUpPair", {Down(1), Lift(), Down(2)}, "001000000000"},
        TableCase{"ThrottleDownLifted", {Down(2), Lift()}, "000100000000"},
        TableCase{"YawLeftTouched", {Down(3)}, "000010000000"},
        TableCase{"YawRightLifted", {Down(4), Lift()}, "000000010000"},
        TableCase{"TiltOneWayTouched", {Down(5)}, "000000001000"},
        TableCase{"TiltOtherWayAfterTheFirst", {Down(5), Lift(), Down(6)}, "000000000010"},
        TableCase{"TiltOtherWayLifted", {Down(6), Lift()}, "000000000001"},
        // Two fingers on one pair: the later touch clears the first button's entries.
        TableCase{"RightHeldThenLeftTouched", {Down(4, 10), Down(3, 11)}, "000010000000"},
        TableCase{
            "RightHeldLeftTouchedAndLifted", {Down(4, 10), Down(3, 11), Lift(11)}, "000001000000"},
        TableCase{
            "LeftHeldRightTouchedLeftLifted", {Down(3, 10), Down(4, 11), Lift(10)}, "000001100000"},
        // A finger sliding off one button onto its partner.
        TableCase{"SlidFromUpToDown", {Down(1), Slide(2)}, "001000000000"},
        // The pairs do not touch each other's entries.
        TableCase{"ThrottleAndTiltTogether", {Down(1, 10), Down(5, 11)}, "100000001000"},
        TableCase{"YawLiftedThrottleHeld", {Down(1, 10), Down(3, 11), Lift(11)}, "100001000000"}),
    [](const auto& info) { return std::string(info.param.name); });

using HelicopterControlsTest = Boarded;

// The yaw input is set each frame, not accumulated: ±10 × the frame time.
TEST_F(HelicopterControlsTest, OverlappingYawPresses) {
  const float yaw = 10 * kFrame;
  Hold(Button(4), 10);
  EXPECT_FLOAT_EQ(controls->HorizontalMobileInput, yaw);
  Hold(Button(3), 11);
  EXPECT_FLOAT_EQ(controls->HorizontalMobileInput, -yaw);
  Release(11);
  EXPECT_EQ(controls->HorizontalMobileInput, 0) << "though Helicopter4 is still held";
  Release(10);

  // Entries 4 to 7 are applied in order, so 6 after 5 wins.
  Hold(Button(3), 10);
  Hold(Button(4), 11);
  Release(10);
  EXPECT_FLOAT_EQ(controls->HorizontalMobileInput, yaw);
}

TEST_F(HelicopterControlsTest, TiltAlwaysActsThrottleAndYawOnlyWhileFlying) {
  GUIControls::FlyingHelicopter = false;
  Hold(Button(1), 10);
  Hold(Button(4), 11);
  Hold(Button(5), 12);
  Frames(10);
  EXPECT_EQ(HelicopterControls::rotor_Velocity, 0);
  EXPECT_EQ(controls->HorizontalMobileInput, 0);
  EXPECT_FLOAT_EQ(controls->VerticalMobileInput, 50 * kFrame);
  Release(12);
  Hold(Button(6), 12);
  EXPECT_FLOAT_EQ(controls->VerticalMobileInput, -50 * kFrame);
}

TEST_F(HelicopterControlsTest, ThrottleRisesClampsAndSettlesOnHover) {
  AudioSource& rotor = Get<AudioSource>("Helicopter");
  Hold(Button(1));
  // 0.01 a frame plus 0.99 × 0.2 a second.
  const float perFrame = 0.01f + 0.99f * 0.2f * kFrame;
  EXPECT_NEAR(HelicopterControls::rotor_Velocity, perFrame, 1e-5f);
  EXPECT_TRUE(rotor.IsPlaying()) << "the rotor sound starts with the throttle";
  Frames(9);
  EXPECT_NEAR(HelicopterControls::rotor_Velocity, 10 * perFrame, 1e-4f);
  Seconds(2);
  EXPECT_EQ(HelicopterControls::rotor_Velocity, 1) << "clamped at the end of the frame";
  // The frame's sound pitch (and lift) take the value before the clamp.
  EXPECT_NEAR(rotor.pitch, 1 + perFrame, 1e-5f);

  Release();
  Seconds(1);
  // mass × |gravity| / max_Rotor_Force: 1000 × 9.81 / 22241.107.
  EXPECT_NEAR(Hover(), 0.4411f, 1e-4f);
  EXPECT_NEAR(HelicopterControls::rotor_Velocity, Hover(), 1e-3f);

  Hold(Button(2));
  Seconds(3);
  EXPECT_EQ(HelicopterControls::rotor_Velocity, 0);
  EXPECT_NEAR(rotor.pitch, -0.2f * kFrame, 1e-5f) << "a hair below zero before the clamp";
  Release();
  Seconds(1);
  EXPECT_NEAR(HelicopterControls::rotor_Velocity, Hover(), 1e-3f);
}

TEST_F(HelicopterControlsTest, ThrottleStaysThroughARestart) {
  Hold(Button(1));
  Seconds(0.5f);
  Release();
  const float throttle = HelicopterControls::rotor_Velocity;
  ASSERT_GT(throttle, 0.1f);
  LoadScene("FreeRoam");
  Frames(10);
  EXPECT_EQ(HelicopterControls::rotor_Velocity, throttle);
  EXPECT_TRUE(HelicopterControls::ControlBools[1]) << "until the helicopter's next scene start";
}

// High over the city, hovering, the missiles aimed level: nothing to hit.
void Airborne(Boarded& b) {
  b.heli->SetPosition(b.heli->Position() + Vec3{0, 300, 0});
  HelicopterControls::rotor_Velocity = b.Hover();
  HelicopterControls::ControlBools[1] = true;
  b.Find("HelicopterAimTarget").SetLocalPosition({40, 0, 0});
  b.Frames(2);
}

TEST_F(HelicopterControlsTest, OneLaunchPerCooldown) {
  Airborne(*this);
  Tap("HelicopterFire");
  Seconds(0.25f);
  EXPECT_EQ(Count("Missile R(Clone)"), 0) << "the launch waits 0.3 s";
  Tap("HelicopterFire");  // ignored: a launch is pending
  Seconds(0.1f);
  EXPECT_EQ(Count("Missile R(Clone)"), 1);
  EXPECT_EQ(Count("Missile L(Clone)"), 1);
  Seconds(0.5f);
  EXPECT_EQ(Count("Missile R(Clone)"), 1) << "the second press was not kept";

  // The key W does the same.
  PressKey(Key::W);
  Seconds(0.35f);
  EXPECT_EQ(Count("Missile R(Clone)") + Count("Missile L(Clone)"), 4);
  EXPECT_FALSE(HelicopterControls::FiredMissles);
}

// W also pushes the "Vertical" axis that tilts the helicopter forward; its
// launch is a test key, so a player's window without --test-keys flies on W
// without firing.
TEST_F(HelicopterControlsTest, TheWKeyLaunchesOnlyWithTheTestKeysOn) {
  Airborne(*this);
  Rt().Service<AppConfig>().testKeys = false;
  PressKey(Key::W);
  Seconds(0.35f);
  EXPECT_EQ(Count("Missile R(Clone)"), 0);
  EXPECT_FALSE(HelicopterControls::FiredMissles);
  Tap("HelicopterFire");  // the on-screen button is no test key
  Seconds(0.35f);
  EXPECT_EQ(Count("Missile R(Clone)"), 1);
  Rt().Service<AppConfig>().testKeys = true;
  Seconds(0.35f);
  PressKey(Key::W);
  Seconds(0.35f);
  EXPECT_EQ(Count("Missile R(Clone)"), 2);
}

// The pair converges on the aim point 40 m ahead and flies on past it: the two
// missiles do not blow each other up where they meet. One that hits nothing
// goes five seconds after its launch, not before.
TEST_F(HelicopterControlsTest, MissilesLeaveFacingTheAimPointAndExpireAfterFiveSeconds) {
  Airborne(*this);
  Tap("HelicopterFire");
  int frames = 0;
  while (Count("Missile R(Clone)") == 0 && frames++ < 60) Frames(1);
  ASSERT_EQ(Count("Missile R(Clone)"), 1) << "launched";
  Object& right = Find("Missile R(Clone)");
  Object& left = Find("Missile L(Clone)");
  Ref<Object> aliveR(&right), aliveL(&left);
  const Vec3 aim = Find("HelicopterAimTarget").Position();
  const Vec3 launch = right.Position();
  for (Object* m : {&right, &left}) {
    EXPECT_TRUE(m->ActiveSelf());
    EXPECT_EQ(m->Parent(), nullptr);
    const Vec3 toAim = (aim - m->Position()).Normalized();
    EXPECT_GT(Dot(m->Forward(), toAim), 0.99f) << m->Name() << " faces the aim point";
  }
  Seconds(0.5f);
  // One push for one physics step: 10 × MissileSpeed newtons on 0.1 kg.
  EXPECT_NEAR(right.GetComponent<RigidBody>()->Velocity().Length(), 20, 1);
  Seconds(4.3f);  // 4.8 s after the launch
  ASSERT_TRUE(aliveR && aliveL) << "both still fly";
  EXPECT_EQ(Count("Explosion(Clone)"), 0);
  for (Object* m : {&right, &left})
    EXPECT_GT(Distance(m->Position(), launch), 80) << m->Name() << " flew on past the aim point";
  Seconds(0.3f);
  EXPECT_FALSE(aliveR);
  EXPECT_FALSE(aliveL);
}

TEST_F(HelicopterControlsTest, TheCeilingCutsTheLift) {
  Hold(Button(1));
  float highest = 0;
  for (int i = 0; i < 12 * 60; ++i) {
    Frames(1);
    highest = std::max(highest, Height());
  }
  EXPECT_EQ(HelicopterControls::rotor_Velocity, 1);
  // "HelicopterMax" begins 80 up: full throttle cannot climb far into it.
  EXPECT_GT(highest, 79);
  EXPECT_LT(highest, 90);
  EXPECT_LT(Height(), 90);
}

// Which part touched what decides the sound.
struct SoundCase {
  const char* name;
  const char* ground;
  bool upsideDown;  // comes down on the body box instead of the landing gear
  bool crash, landing;
};

void PrintTo(const SoundCase& c, std::ostream* os) {
  *os << c.name;
}

class ContactSounds : public GameFixture, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(ContactSounds, PlayAtTheRotorAndGoAfterThreeSeconds) {
  const SoundCase& c = GetParam();
  NewScene();
  Object& ground = CreateObject(c.ground);
  ground.SetPosition({0, -0.5f, 0});
  Add<BoxCollider>(ground).size = {50, 1, 50};
  // Let down from 2 cm above the ground: one contact, no bouncing.
  Object& heli = CreateObject("Helicopter");
  heli.SetPosition({0, c.upsideDown ? 0.77f : 1.07f, 0});
  if (c.upsideDown) heli.SetRotation(Quat::Euler(0, 0, 180));
  Add<RigidBody>(heli).mass = 1000;
  Add<BoxCollider>(CreateObject("Cube", &heli)).size = {3, 1.5f, 2};
  Object& gear = CreateObject("LandingCollider", &heli);
  gear.SetLocalPosition({0, -0.9f, 0});
  Add<BoxCollider>(gear).size = {3, 0.3f, 2};
  Object& rotor = CreateObject("MainRotor", &heli);
  rotor.SetLocalPosition({0, 1.5f, 0});
  auto& h = Add<HelicopterControls>(heli);
  h.MainRotor = &rotor;
  h.CrashSound = {"Crash"};
  h.LandingSound = {"Landing"};
  HelicopterControls::rotor_Velocity = 0;  // the engine off: it lets itself down
  Seconds(1.5f);
  EXPECT_EQ(PlayCount("Crash"), c.crash ? 1 : 0);
  EXPECT_EQ(PlayCount("Landing"), c.landing ? 1 : 0);
  const char* made = c.crash ? "Crash Sound" : c.landing ? "Landing Sound" : nullptr;
  if (made) {
    EXPECT_EQ(Count(made), 1);
    Seconds(3);
    EXPECT_EQ(Count(made), 0) << "removed 3 s later";
  }
}

INSTANTIATE_TEST_SUITE_P(
    HelicopterControls, ContactSounds,
    ::testing::Values(SoundCase{"GearOnTheRoad", "Road", false, false, true},
                      SoundCase{"GearOnABuilding", "Building", false, false, true},
                      SoundCase{"BodyOnTheRoad", "Road", true, false, false},
                      SoundCase{"BodyOnTheTerrain", "Terrain", true, false, false},
                      SoundCase{"BodyOnABuilding", "Building", true, true, false},
                      SoundCase{"BodyOnAnotherCube", "Cube", true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HelicopterControlsTest, AContactWhileParkedSoundsWhenBoardedAgain) {
  Board();  // out again: the controls are off
  ASSERT_FALSE(controls->Enabled());
  ASSERT_FALSE(GUIControls::FlyingHelicopter);
  const int landings = PlayCount("Landing");
  heli->SetPosition(heli->Position() + Vec3{0, 0.5f, 0});
  Seconds(1);
  EXPECT_EQ(PlayCount("Landing"), landings) << "off: the sound waits";
  Board();  // the player still stands in the helicopter area
  ASSERT_TRUE(controls->Enabled());
  EXPECT_EQ(PlayCount("Landing"), landings + 1) << "played in the first frame it is on";
}

TEST_F(GameFixture, AButtonWithAnotherNameSaysSo) {
  NewScene();
  auto& b = Add<ButtonScript>(CreateObject("Helicopter7"));
  Frames(1);
  EXPECT_FALSE(b.Enabled());
  EXPECT_EQ(LogCount("ButtonScript on \"Helicopter7\""), 1);
}

}  // namespace
}  // namespace bt::test
