// A car's health, explosion, engine pitch, removals and restart, on cars built
// in code the way the city builds them.

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/kits/vehicle/CarController.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "game/city/CarSpawnScript.h"
#include "game/city/SeekSteer.h"
#include "game/vehicles/CarScript.h"
#include "game/vehicles/RotateWheels.h"
#include "tests/game/GameFixture.h"
#include "tests/game/vehicles/TestCars.h"

namespace bt::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct CarScriptTest : GameFixture {
  Object* marker = nullptr;

  CarScriptTest() {
    NewScene();
    marker = &CreateObject("PlayerPos");
  }

  Object& MakeCar(const std::string& name, Vec3 at) { return BuildTestCar(*this, name, at); }
  static CarScript& Script(Object& car) { return *car.GetComponent<CarScript>(); }
  static RigidBody& Body(Object& car) { return *car.GetComponent<RigidBody>(); }
  static BoxCollider& Shell(Object& car) {
    return *car.FindChild("CarCollider")->GetComponent<BoxCollider>();
  }
  static float PitchOf(Object& car) {
    return car.FindChild("CarEngineAudio")->GetComponent<AudioSource>()->pitch;
  }
  void PutPlayerAt(float distance) { marker->SetPosition({distance, 0, 0}); }
};

TEST_F(CarScriptTest, StartMakesAQuietLoopingEngineOfItsOwn) {
  Object& car = MakeCar("Car(Clone)", {});
  Frames(1);
  Object* audio = car.FindChild("CarEngineAudio");
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(audio->Parent(), &car);
  EXPECT_EQ(audio->LocalPosition(), Vec3::Zero());
  auto* source = audio->GetComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->loop);
  EXPECT_FLOAT_EQ(source->volume, 0.3f);
  EXPECT_EQ(source->clip.name, "EngineHum") << "the car controller's engine clip";
  EXPECT_GE(source->maxDistance, 15);
  EXPECT_LE(source->maxDistance, 23);
  EXPECT_EQ(source->maxDistance, static_cast<int>(source->maxDistance)) << "a whole number";
  EXPECT_GE(source->priority, 120);
  EXPECT_LE(source->priority, 239);
  EXPECT_EQ(source->spatialBlend, 1);
  EXPECT_EQ(source->rolloff, AudioRolloff::Linear);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(CarScript::Player.Get(), marker) << "found by the name \"PlayerPos\"";
  EXPECT_EQ(Script(car).CarTotals, 100);
}

// The engine pitch is the car's base pitch plus a magnitude that eases toward
// 0.6 while the car was faster at the last 0.5 s sample than now, and back
// toward 0 otherwise.
struct PitchCase {
  const char* name;
  float playerDistance;
  bool droveCar;
  std::function<float(float seconds)> speed;  // m/s at a time since start
  float lowest, highest;                      // the magnitude after 3 s
};

void PrintTo(const PitchCase& c, std::ostream* os) {
  *os << c.name;
}

class EnginePitch : public CarScriptTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(EnginePitch, FollowsTheSampledSpeed) {
  const PitchCase& c = GetParam();
  PutPlayerAt(c.playerDistance);
  Object& car = MakeCar("Car(Clone)", {});
  Script(car).DroveCar = c.droveCar;
  float t = 0;
  Body(car).SetVelocity({c.speed(t), 0, 0});
  Frames(1);
  const float first = PitchOf(car);
  for (; t < 3; t += kFrame) {
    Body(car).SetVelocity({c.speed(t), 0, 0});
    Frames(1);
  }
  if (c.lowest < 0) {
    // Not updated at all: the source keeps the pitch it was made with.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(PitchOf(car), 1);
    return;
  }
  // In the first frame the car is "accelerating" (its start value) and eases
  // up by 0.6 × the frame time from its base.
  const float base = first - 0.6f * kFrame;
  EXPECT_GE(base, 0.5f - 1e-5f);
  EXPECT_LE(base, 0.8f + 1e-5f);
  const float magnitude = PitchOf(car) - base;
  EXPECT_GE(magnitude, c.lowest);
  EXPECT_LE(magnitude, c.highest);
}

INSTANTIATE_TEST_SUITE_P(
    CarScript, EnginePitch,
    ::testing::Values(
        // A steady speed samples "not accelerating": the magnitude dies away.
        PitchCase{"SteadySpeed", 10, false, [](float) { return 8.0f; }, 0, 0.01f},
        // Slowing down samples "accelerating": up toward 0.6 (1 - e^-3 of it).
        PitchCase{"SlowingDown", 10, false, [](float t) { return 20 - 5 * t; }, 0.5f, 0.6f},
        PitchCase{"SpeedingUp", 10, false, [](float t) { return 2 + 5 * t; }, 0, 0.01f},
        // Nearly stopped (below 0.01 m/s) turns it off at once after each sample.
        PitchCase{"SlowingToAStop", 10, false, [](float t) { return t < 0.9f ? 9 - 10 * t : 0.0f; },
                  0, 0.3f},
        // Beyond 40 at start, or driven and left: never updated.
        PitchCase{"PlayerFarAtStart", 41, false, [](float t) { return 20 - 5 * t; }, -1, -1},
        PitchCase{"LeftByThePlayer", 10, true, [](float t) { return 20 - 5 * t; }, -1, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarScriptTest, PitchChecksTheDistanceEveryFiveSecondsUpToFifty) {
  PutPlayerAt(45);  // beyond 40 at start: not updated
  Object& car = MakeCar("Car(Clone)", {});
  Seconds(4.9f);
  EXPECT_EQ(PitchOf(car), 1);
  Seconds(0.2f);  // the 5 s check: within 50 now counts
  Body(car).SetVelocity({3, 0, 0});
  Seconds(0.2f);
  EXPECT_NE(PitchOf(car), 1);
}

TEST_F(CarScriptTest, ExplodesOnceAtZeroHealth) {
  PutPlayerAt(10);
  Object& car = MakeCar("Car(Clone)", {});
  Frames(1);
  Body(car).isKinematic = true;
  car.SetTag("PlayerCar");
  Script(car).CarTotals = 0;  // exactly 0 explodes too
  Frames(1);
  EXPECT_TRUE(Script(car).DidExplode);
  EXPECT_TRUE(car.FindChild("Bomb")->ActiveSelf());
  EXPECT_EQ(car.FindChild("Body")->GetComponent<MeshRenderer>()->material, "Burnt");
  EXPECT_FALSE(Body(car).isKinematic);
  EXPECT_FALSE(car.GetComponent<CarController>()->Enabled());
  EXPECT_FALSE(car.GetComponent<SeekSteer>()->Drive);
  EXPECT_FALSE(car.GetComponent<SeekSteer>()->Enabled());
  EXPECT_FALSE(car.GetComponentInChildren<RotateWheels>()->Enabled());
  EXPECT_EQ(car.Tag(), "AICars") << "a wreck is traffic again";
  EXPECT_EQ(car.FindChild("CarCollider")->Tag(), "AICars");

  // Damage after that changes nothing; the explosion is not run again.
  car.FindChild("Bomb")->SetActive(false);
  Script(car).CarTotals = -50;
  Frames(1);
  EXPECT_FALSE(car.FindChild("Bomb")->ActiveSelf());
}

TEST_F(CarScriptTest, ParkedCarExplodesWithoutADriver) {
  PutPlayerAt(10);
  Object& car = MakeCar("Cars", {});
  Frames(1);
  Script(car).CarTotals = -3;
  Frames(1);
  EXPECT_TRUE(Script(car).DidExplode);
  EXPECT_TRUE(car.FindChild("Bomb")->ActiveSelf());
  EXPECT_EQ(LogCount("switched off"), 0) << "a parked car needs no driver";
}

// A wreck waits 10 s; at the end of that it goes only when the player is more
// than 40 away, its body box moved away in the last 0.1 s.
TEST_F(CarScriptTest, WreckWaitsWhileThePlayerIsNearThenGoes) {
  PutPlayerAt(30);
  Object& car = MakeCar("Cars", {});
  Ref<Object> alive(&car);
  Frames(1);
  Script(car).CarTotals = 0;
  Seconds(10.5f);
  ASSERT_TRUE(alive) << "the player stood 30 away: another 10 s";
  EXPECT_EQ(Shell(car).center, Vec3::Zero());

  PutPlayerAt(41);
  // The second countdown started at about 9.9 s and ends near 19.8 s.
  Seconds(9.0f);
  ASSERT_TRUE(alive);
  EXPECT_EQ(Shell(car).center, Vec3::Zero());
  int frames = 0;
  while (alive && Shell(car).center == Vec3::Zero() && frames < 120) {
    Frames(1);
    ++frames;
  }
  ASSERT_TRUE(alive) << "the box moves before the car goes";
  EXPECT_EQ(Shell(car).center, (Vec3{50, -1, -1}));
  int last = 0;
  while (alive && last < 60) {
    Frames(1);
    ++last;
  }
  EXPECT_FALSE(alive);
  EXPECT_LE(last, 7) << "removed within 0.1 s of the move";
}

TEST_F(CarScriptTest, LeftCarStaysWhileThePlayerIsWithin40) {
  PutPlayerAt(40);
  Object& car = MakeCar("Car(Clone)", {});
  Ref<Object> alive(&car);
  Frames(1);
  Script(car).DroveCar = true;
  Seconds(35);
  EXPECT_TRUE(alive);
  EXPECT_EQ(Shell(car).center, Vec3::Zero());
  PutPlayerAt(60);
  Seconds(10.1f);
  EXPECT_FALSE(alive);
}

TEST_F(CarScriptTest, LeftCarMovesItsBoxAsideAndUp) {
  PutPlayerAt(60);
  Object& car = MakeCar("Car(Clone)", {});
  Ref<Object> alive(&car);
  Shell(car).center = {1, 2, 3};
  Frames(1);
  Script(car).DroveCar = true;
  Seconds(9.92f);
  ASSERT_TRUE(alive);
  EXPECT_EQ(Shell(car).center, (Vec3{51, 52, -1}));
  Seconds(0.1f);
  EXPECT_FALSE(alive);
}

// Only the spawner's traffic copies leave its count; every car goes only once.
struct CountCase {
  const char* name;
  const char* carName;
  bool wreck;
  bool left;
  int countAfter;  // from 5
};

void PrintTo(const CountCase& c, std::ostream* os) {
  *os << c.name;
}

class TrafficCount : public CarScriptTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(TrafficCount, LowersOnlyForTrafficAndOnce) {
  const CountCase& c = GetParam();
  CarSpawnScript::TotalCars = 5;
  PutPlayerAt(100);
  Object& car = MakeCar(c.carName, {});
  Ref<Object> alive(&car);
  Frames(1);
  // Both countdowns run down together when a left car is also wrecked.
  if (c.wreck) Script(car).CarTotals = 0;
  if (c.left) Script(car).DroveCar = true;
  Seconds(10.2f);
  EXPECT_FALSE(alive);
  EXPECT_EQ(CarSpawnScript::TotalCars, c.countAfter);
}

INSTANTIATE_TEST_SUITE_P(
    CarScript, TrafficCount,
    ::testing::Values(CountCase{"TrafficWreck", "Car(Clone)", true, false, 4},
                      CountCase{"TrafficLeft", "Car(Clone)", false, true, 4},
                      CountCase{"TrafficLeftAndWrecked", "Car(Clone)", true, true, 4},
                      CountCase{"ParkedWreck", "Cars", true, false, 5},
                      CountCase{"MissionCarLeft", "Mission1Car", false, true, 5},
                      CountCase{"CarForSaleLeftAndWrecked", "Car2", true, true, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// Two traffic cars meeting far from the player both go; near it, or with the
// player's car, they stay.
struct CrashCase {
  const char* name;
  float playerDistance;
  const char* secondTag;
  bool removed;
};

void PrintTo(const CrashCase& c, std::ostream* os) {
  *os << c.name;
}

class Crash : public CarScriptTest, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(Crash, RemovesBothFarFromThePlayer) {
  const CrashCase& c = GetParam();
  CarSpawnScript::TotalCars = 6;
  PutPlayerAt(c.playerDistance);
  Object& a = MakeCar("Car(Clone)", {0, 0, -3});
  Object& b = MakeCar("Car(Clone)", {0, 0, 3});
  b.SetTag(c.secondTag);
  Ref<Object> aliveA(&a), aliveB(&b);
  Frames(1);
  Body(a).SetVelocity({0, 0, 4});
  Body(b).SetVelocity({0, 0, -4});
  Seconds(1);
  EXPECT_EQ(!aliveA, c.removed);
  EXPECT_EQ(!aliveB, c.removed);
  EXPECT_EQ(CarSpawnScript::TotalCars, c.removed ? 4 : 6);
}

INSTANTIATE_TEST_SUITE_P(CarScript, Crash,
                         ::testing::Values(CrashCase{"TwentyAway", 20, "AICars", true},
                                           CrashCase{"TenAway", 10, "AICars", false},
                                           CrashCase{"WithThePlayersCar", 20, "PlayerCar", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarScriptTest, ACarHitByTwoAtOnceGoesAndCountsOnce) {
  CarSpawnScript::TotalCars = 6;
  PutPlayerAt(50);
  Object& middle = MakeCar("Car(Clone)", {});
  Object& front = MakeCar("Car(Clone)", {0, 0, 6});
  Object& back = MakeCar("Car(Clone)", {0, 0, -6});
  Ref<Object> alive(&middle);
  Frames(1);
  // Both others reach it in the same physics step.
  Body(front).SetVelocity({0, 0, -3});
  Body(back).SetVelocity({0, 0, 3});
  Seconds(1);
  EXPECT_FALSE(alive);
  EXPECT_EQ(Count("Car(Clone)"), 0);
  EXPECT_EQ(CarSpawnScript::TotalCars, 3) << "three cars, three counted";
}

TEST_F(CarScriptTest, ExplodedCarsCrashIntoNothing) {
  PutPlayerAt(50);
  Object& a = MakeCar("Car(Clone)", {0, 0, -3});
  Object& b = MakeCar("Car(Clone)", {0, 0, 3});
  Ref<Object> aliveA(&a), aliveB(&b);
  Frames(1);
  Script(b).CarTotals = 0;
  Frames(1);
  Body(a).SetVelocity({0, 0, 4});
  Body(b).SetVelocity({0, 0, -4});
  Seconds(1);
  EXPECT_TRUE(aliveA) << "the other car had exploded";
  EXPECT_TRUE(aliveB) << "it had exploded itself";
}

TEST_F(CarScriptTest, RestartWaitsUntilTheWayIsClear) {
  PutPlayerAt(10);
  Object& car = MakeCar("Car(Clone)", {});
  Frames(1);
  auto& driver = *car.GetComponent<SeekSteer>();
  auto& spinner = *car.GetComponentInChildren<RotateWheels>();
  spinner.SetEnabled(false);
  Body(car).isKinematic = true;
  driver.InArea[1] = true;  // the player stands in the way
  Script(car).StartDriveTimer = true;
  Script(car).DriveTimer = 0.5f;
  Seconds(0.6f);
  EXPECT_TRUE(Script(car).StartDriveTimer);
  // Ran out at 0.5 s and was set to 1: looks again in a second.
  EXPECT_NEAR(Script(car).DriveTimer, 0.9f, 0.02f);
  driver.InArea[1] = false;
  Seconds(0.8f);
  EXPECT_TRUE(Script(car).StartDriveTimer);
  Seconds(0.15f);
  EXPECT_FALSE(Script(car).StartDriveTimer);
  EXPECT_TRUE(driver.CanDrive);
  EXPECT_TRUE(spinner.Enabled());
  EXPECT_FALSE(Body(car).isKinematic);
}

TEST_F(CarScriptTest, ACarWithoutItsPartsSaysSoAndSwitchesOff) {
  Object& car = CreateObject("Car(Clone)");
  Add<RigidBody>(car);
  Add<CarController>(car);
  CreateObject("CarCollider", &car);
  auto& script = Add<CarScript>(car);
  Frames(1);
  EXPECT_FALSE(script.Enabled());
  EXPECT_EQ(LogCount("CarScript on \"Car(Clone)\": the car has no child \"Bomb\""), 1);
  Frames(5);
  EXPECT_EQ(LogCount("CarScript on"), 1) << "said once";
}

}  // namespace
}  // namespace bt::test
