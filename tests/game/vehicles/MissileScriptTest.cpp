// A missile's trigger damages cars and knocks a pedestrian down; its first
// solid contact explodes it, once.

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/city/CharacterWalkAnimation.h"
#include "game/vehicles/CarScript.h"
#include "game/vehicles/MissileScript.h"
#include "tests/game/GameFixture.h"
#include "tests/game/vehicles/TestCars.h"

namespace bt::test {
namespace {

struct MissileTest : GameFixture {
  Object* explosion = nullptr;

  MissileTest() {
    NewScene();
    CreateObject("PlayerPos").SetPosition({0, 0, -100});
    explosion = &CreateObject("Explosion");
    explosion->SetTemplate(true);
  }

  // A missile as the templates have it: a small solid box, and a wider trigger
  // reaching ahead, flying along +z at 20 m/s.
  Object& Fire(Vec3 at, const char* name = "Missile R(Clone)") {
    Object& m = CreateObject(name);
    m.SetPosition(at);
    auto& body = Add<RigidBody>(m);
    body.mass = 0.1f;
    body.useGravity = false;
    Add<BoxCollider>(m).size = {0.25f, 0.25f, 1.3f};
    auto& trigger = Add<BoxCollider>(m);
    trigger.size = {0.9f, 0.9f, 5.3f};
    trigger.center = {0, 0, 1.7f};
    trigger.isTrigger = true;
    Add<MissileScript>(m).Explosion = explosion;
    body.SetVelocity({0, 0, 20});
    return m;
  }
  // A solid box standing across the missile's way.
  Object& Block(const std::string& name, Vec3 at, Vec3 size = {2, 2, 1}) {
    Object& o = CreateObject(name);
    o.SetPosition(at);
    Add<BoxCollider>(o).size = size;
    return o;
  }
  // The car's health after its start, as a test sets it.
  static void SetHealth(Object& car, float health) {
    car.GetComponent<CarScript>()->CarTotals = health;
  }
  static float Health(Object& car) { return car.GetComponent<CarScript>()->CarTotals; }
};

// Which names take the 300: the missile's trigger meets the car's collider.
struct DamageCase {
  const char* name;
  const char* carName;
  bool boxOnRoot;  // the collider on the car object itself, not on "CarCollider"
  float after;     // from 1000
};

void PrintTo(const DamageCase& c, std::ostream* os) {
  *os << c.name;
}

class MissileDamage : public MissileTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(MissileDamage, TakesThreeHundredPerTriggerContact) {
  const DamageCase& c = GetParam();
  Object& car = BuildTestCar(*this, c.carName, {0, 0, 12});
  if (c.boxOnRoot) {
    // The body box on the car itself; the child keeps no collider.
    Object& shell = *car.FindChild("CarCollider");
    CurrentScene().Remove(*shell.GetComponent<BoxCollider>());
    Add<BoxCollider>(car).size = {2, 1, 4};
  }
  Frames(1);
  SetHealth(car, 1000);
  Fire({0, 0, 0});
  Seconds(1);
  EXPECT_EQ(Health(car), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    MissileScript, MissileDamage,
    ::testing::Values(DamageCase{"ItsBodyBox", "Car(Clone)", false, 700},
                      DamageCase{"ATrafficCarItself", "Car(Clone)", true, 700},
                      DamageCase{"ACarNamedCar", "Car", true, 700},
                      // Unlike a bullet, a missile does not know the parked cars' name.
                      DamageCase{"AParkedCarItself", "Cars", true, 1000},
                      DamageCase{"AParkedCarsBodyBox", "Cars", false, 700}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MissileTest, TwoMissilesOfALaunchTakeSixHundred) {
  Object& car = BuildTestCar(*this, "Car(Clone)", {0, 0, 12});
  Frames(1);
  SetHealth(car, 1000);
  Fire({-0.6f, 0, 0}, "Missile R(Clone)");
  Fire({0.6f, 0, 0}, "Missile L(Clone)");
  Seconds(1);
  EXPECT_EQ(Health(car), 400);
}

// Two missiles whose ways cross meet there; neither blows up on the other, and
// each still explodes at the next solid thing.
TEST_F(MissileTest, AMissileDoesNotExplodeOnAnotherMissile) {
  Ref<Object> a(&Fire({0, 0, -5}, "Missile R(Clone)"));
  Object& crossing = Fire({-5, 0, 0}, "Missile L(Clone)");
  crossing.GetComponent<RigidBody>()->SetVelocity({20, 0, 0});
  Ref<Object> b(&crossing);
  Seconds(0.5f);
  EXPECT_TRUE(a && b) << "both fly on";
  EXPECT_EQ(Count("Explosion(Clone)"), 0);
  Block("Wall", a->Position() + Vec3{0, 0, 4}, {30, 30, 1});
  Block("Wall", b->Position() + Vec3{4, 0, 0}, {1, 30, 30});
  Seconds(1);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_EQ(Count("Explosion(Clone)"), 2);
}

TEST_F(MissileTest, ACarAtZeroTakesNothingMore) {
  Object& car = BuildTestCar(*this, "Car(Clone)", {0, 0, 12});
  Frames(1);
  SetHealth(car, 0);
  Fire({0, 0, 0});
  Seconds(1);
  EXPECT_EQ(Health(car), 0);
}

TEST_F(MissileTest, ANamedObjectWithoutACarTakesNoDamageAndBreaksNothing) {
  Block("CarCollider", {0, 0, 12});
  Ref<Object> missile(&Fire({0, 0, 0}));
  Seconds(1);
  EXPECT_FALSE(missile) << "it exploded on the box";
  EXPECT_EQ(Count("Explosion(Clone)"), 1);
}

TEST_F(MissileTest, AudienceRaisesThePedestrianHit) {
  Block("Audience", {0, 0, 12}, {0.6f, 1.8f, 0.6f});
  EXPECT_FALSE(CharacterWalkAnimation::PedestrianHit);
  Fire({0, 0, 0});
  Seconds(1);
  EXPECT_TRUE(CharacterWalkAnimation::PedestrianHit);
}

TEST_F(MissileTest, ExplodesOnceWhereItHitsAndTheEffectGoesAfterThreeSeconds) {
  // Two boxes meeting on the missile's line: both are touched in one step.
  Block("Wall", {-0.5f, 0, 12}, {1, 2, 1});
  Block("Wall", {0.5f, 0, 12}, {1, 2, 1});
  Ref<Object> missile(&Fire({0, 0, 0}));
  Seconds(1);
  EXPECT_FALSE(missile);
  ASSERT_EQ(Count("Explosion(Clone)"), 1) << "one explosion for two contacts";
  Object& effect = Find("Explosion(Clone)");
  EXPECT_NEAR(effect.Position().z, 11.5f, 0.3f) << "at the contact point";
  EXPECT_EQ(effect.Rotation().w, 1) << "the neutral rotation";
  Seconds(3);
  EXPECT_EQ(Count("Explosion(Clone)"), 0);
}

}  // namespace
}  // namespace bt::test
