// Which mission car the player sits in: by name for mission 1, by the size of the
// box collider on the car's first child for missions 4, 6 and 9.

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "game/missions/CompleteMissions.h"
#include "game/player/GUIControls.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace bt::test {
namespace {

constexpr Vec3 kPlazaSpot{-18, 0.1f, -90};

class GetCarTest : public CityFixture {
 protected:
  // A parked car moved to the plaza, its first child's box given `size`.
  Object& CarWithBox(Vec3 size) {
    Object& car = Find("AI/Cars");
    car.SetPositionAndRotation(kPlazaSpot, Quat::Identity());
    // The size goes on the first child's box because that is the one the car is recognised by; the
    // child must have a box here.
    car.Child(0)->GetComponent<BoxCollider>()->size = size;
    Frames(2);
    return car;
  }
  // Returns void because ASSERT_ leaves the function on failure. It leaves only this helper, not
  // the test that called it.
  void GetIn(Object& car) {
    StandAt(car.FindChild("CarExitPosition")->Position());
    PressEnterExit();
    ASSERT_FALSE(GUIControls::PlayerOnly);
  }
  void GetOut() {
    PressEnterExit();
    ASSERT_TRUE(GUIControls::PlayerOnly);
  }
};

// The two near misses bracket the tolerance: 2.400009 for 2.4 is accepted, 1.50002 for 1.5 is not.
// The last two rows give a size that is valid for another mission, so the size and the current
// mission must match together.
TEST_F(GetCarTest, TheFirstChildsBoxSizeTellsTheMissionCarWithinATolerance) {
  struct Case {
    const char* what;
    int mission;
    Vec3 size;
    bool* flag;
    bool recognised;
  };
  const Case cases[] = {
      {"mission 4 car", 4, {0.022f, 0.045f, 0.01f}, &GUIControls::DrivingMission4Car, true},
      {"police car", 6, {2.4f, 1.6f, 6.3f}, &GUIControls::DrivingMission6Car, true},
      {"buggy", 9, {2.4f, 1.5f, 4.4f}, &GUIControls::DrivingMission9Car, true},
      {"buggy, 0.000009 off", 9, {2.400009f, 1.5f, 4.4f}, &GUIControls::DrivingMission9Car, true},
      {"buggy, 0.00002 off", 9, {2.4f, 1.50002f, 4.4f}, &GUIControls::DrivingMission9Car, false},
      {"police car in mission 9", 9, {2.4f, 1.6f, 6.3f}, &GUIControls::DrivingMission9Car, false},
      {"buggy in mission 6", 6, {2.4f, 1.5f, 4.4f}, &GUIControls::DrivingMission6Car, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reloaded for each case, since the previous one moved and resized the same car. The mission
    // state is set after the load so that the scene start cannot overwrite it.
    LoadCity();
    CompleteMissions::MissionsCompleting = true;
    CompleteMissions::CurrentMissionInt = c.mission;
    GetIn(CarWithBox(c.size));
    EXPECT_EQ(*c.flag, c.recognised);
    GetOut();
    EXPECT_FALSE(*c.flag) << "cleared once the player is out";
  }
}

TEST_F(GetCarTest, ACarWithoutABoxOnItsFirstChildIsNoMatchAndIsStillEntered) {
  CompleteMissions::MissionsCompleting = true;
  CompleteMissions::CurrentMissionInt = 6;
  Object& car = CarWithBox({2.4f, 1.6f, 6.3f});
  // Removed only after CarWithBox, which needs the box to set its size. That size would match
  // mission 6, so the missing box is the only reason for no match.
  CurrentScene().Remove(*car.Child(0)->GetComponent<BoxCollider>());
  Frames(1);
  GetIn(car);
  EXPECT_FALSE(GUIControls::DrivingMission6Car);
  EXPECT_EQ(Find("PlayerTransform").Parent(), &car) << "the switch is done in full";
  EXPECT_TRUE(GUIControls::VehicleControlling);
  GetOut();
}

TEST_F(GetCarTest, MissionOneKnowsItsCarByName) {
  CompleteMissions::MissionsCompleting = true;
  CompleteMissions::CurrentMissionInt = 1;
  GetIn(Find("Mission1Car"));
  EXPECT_TRUE(GUIControls::DrivingMission1Car);
  GetOut();
  EXPECT_FALSE(GUIControls::DrivingMission1Car);

  // The flag was cleared on getting out, so it would have to be raised anew by this car. In
  // mission 1 the police car's size counts for nothing.
  GetIn(CarWithBox({2.4f, 1.6f, 6.3f}));
  EXPECT_FALSE(GUIControls::DrivingMission1Car) << "another car";
}

// The mission number and the box size would match if a mission were running. All four flags
// staying true shows that getting in does not clear the other cars' flags, and that getting out
// does not clear any.
TEST_F(GetCarTest, WithNoMissionRunningTheFlagsStayAsTheyWere) {
  for (bool* flag : {&GUIControls::DrivingMission1Car, &GUIControls::DrivingMission4Car,
                     &GUIControls::DrivingMission6Car, &GUIControls::DrivingMission9Car})
    *flag = true;
  CompleteMissions::CurrentMissionInt = 6;
  CompleteMissions::MissionsCompleting = false;
  Object& car = CarWithBox({2.4f, 1.6f, 6.3f});
  GetIn(car);
  GetOut();
  EXPECT_TRUE(GUIControls::DrivingMission1Car);
  EXPECT_TRUE(GUIControls::DrivingMission4Car);
  EXPECT_TRUE(GUIControls::DrivingMission6Car);
  EXPECT_TRUE(GUIControls::DrivingMission9Car);
}

}  // namespace
}  // namespace bt::test
