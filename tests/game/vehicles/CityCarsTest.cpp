// The city's own cars: traffic rolls on turning wheels, a driven car's tyres
// squeal as they leave skid marks, a wreck goes once the player is away.

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/kits/vehicle/CarController.h"
#include "engine/kits/vehicle/SkidMarks.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/WheelCollider.h"
#include "game/city/CarSpawnScript.h"
#include "game/vehicles/CarScript.h"
#include "game/vehicles/RotateWheels.h"
#include "tests/game/GameFixture.h"

namespace bt::test {
namespace {

TEST_F(GameFixture, TrafficRollsOnTurningWheels) {
  LoadScene("FreeRoam");
  Seconds(1.2f);  // the first traffic car comes after a second
  ASSERT_EQ(Count("Car(Clone)"), 1);
  Object& car = Find("Car(Clone)");
  auto* spinner = car.GetComponentInChildren<RotateWheels>();
  ASSERT_NE(spinner, nullptr);
  EXPECT_TRUE(spinner->Enabled());
  Object& wheel = *spinner->Wheel1;
  EXPECT_TRUE(wheel.IsDescendantOf(car)) << "the copy turns its own wheels";
  const Quat before = wheel.LocalRotation();
  const Vec3 at = car.Position();
  Frames(6);
  EXPECT_GT(Distance(car.Position(), at), 0.1f) << "it drives";
  EXPECT_NEAR(Angle(wheel.LocalRotation(), before), 30, 0.1f) << "5 degrees a frame";
}

TEST_F(GameFixture, ATrafficWreckGoesAndLeavesTheCount) {
  LoadScene("FreeRoam");
  Seconds(1.2f);
  Object& car = Find("Car(Clone)");
  Ref<Object> alive(&car);
  car.GetComponent<CarScript>()->CarTotals = 0;
  Frames(1);
  EXPECT_TRUE(car.GetComponent<CarScript>()->DidExplode);
  EXPECT_FALSE(car.GetComponentInChildren<RotateWheels>()->Enabled());
  const Vec3 at = car.Position();
  Seconds(1);
  EXPECT_LT(Distance(car.Position(), at), 0.5f) << "its driver stopped";
  // Spawned out of the player's sight, it is far enough to go when its 10 s end.
  Seconds(9.5f);
  EXPECT_FALSE(alive);
  // The spawner's count stays the number of traffic cars there are.
  EXPECT_EQ(CarSpawnScript::TotalCars, Count("Car(Clone)"));
}

// The police car, driven: the player walks to its door and gets in.
TEST_F(GameFixture, ADrivenCarsTyresSquealWithTheirSkidMarks) {
  LoadScene("FreeRoam");
  Object& car = Find("CopCar");
  Find("PlayerTransform").SetPosition(Find("CopCar/CarExitPosition").Position());
  Frames(3);
  Tap("SwitchCarNewX");
  ASSERT_TRUE(car.GetComponent<CarController>()->Enabled());
  AudioSource& squeal = *car.FindChild("skidSound")->GetComponent<AudioSource>();
  // On the street that runs east into the open stunt field.
  car.SetPositionAndRotation({46, 0.15f, -105}, Quat::Euler(0, 90, 0));
  Seconds(0.5f);
  SetAxis("Vertical", 1);
  Seconds(4);
  ASSERT_GT(car.GetComponent<CarController>()->Speed(), 10);
  EXPECT_EQ(squeal.volume, 0) << "no squeal driving straight";
  // A hard turn with the handbrake.
  KeyDown(Key::Space);
  SetAxis("Horizontal", 1);
  float loudest = 0;
  size_t marks = 0;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    loudest = std::max(loudest, squeal.volume);
  }
  for (SkidMarks* s : car.GetComponentsInChildren<SkidMarks>()) marks += s->Marks().size();
  EXPECT_GT(marks, 0u);
  EXPECT_GT(loudest, 0.3f);
  EXPECT_TRUE(squeal.IsPlaying());
}

}  // namespace
}  // namespace bt::test
