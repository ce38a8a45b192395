// Guidance while a mission runs: the arrow's carrier and targets, the hints,
// the police-car search, the packages of mission 8 and the bomb of mission 10.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "game/missions/CompleteMissions.h"
#include "game/missions/ObjectPickup.h"
#include "game/missions/StuntScript.h"
#include "game/player/CarEnterExit.h"
#include "game/player/GUIControls.h"
#include "game/shops/GarageScript.h"
#include "game/shops/GunStoreScript.h"
#include "game/state/SaveGameScript.h"
#include "tests/game/missions/MissionsWorld.h"

namespace bt::test {
namespace {

using M = CompleteMissions;

// Clearing a mode's flag alone does not move the arrow. It changes parent only when another mode
// with a camera of its own begins, so each step sets one flag and runs one frame before looking at
// the parent.
TEST_F(GameFixture, ArrowRidesTheCameraOfTheModeAndPointsAtTheMarkerBetweenMissions) {
  MissionsWorld w(*this);
  w.Start();
  Object& arrow = w.Obj("Arrow");
  EXPECT_TRUE(w.ArrowPointsAt("MissionPoint"));

  GUIControls::FlyingHelicopter = true;
  Frames(1);
  EXPECT_EQ(arrow.Parent(), &w.Obj("HelicopterCamera"));
  // As far ahead as on foot, beyond the near plane of the city's helicopter camera
  // (0.3 m), and at the same place on screen under its view at rest (50 degrees,
  // the player camera's 60).
  const Vec3 local = arrow.LocalPosition();
  const Vec3 onFoot{0, 0.5f, 1};
  // Turns a full view angle in degrees into half of it in radians: 50 * half is 25 degrees, 60 *
  // half is 30.
  const float half = 0.5f * 3.14159265f / 180;
  // The distance on foot is sqrt(0.25 + 1), about 1.118, and the arrow must keep it under the
  // other camera, or it would change its size for the same view angle.
  EXPECT_NEAR(local.Length(), onFoot.Length(), 0.01);
  EXPECT_GT(local.z, 0.3f);
  EXPECT_EQ(local.x, 0);
  // Height on screen is y / z over the tangent of half the view angle. On foot that is 0.5 / 0.577
  // = 0.866, so under the 50 degree view y / z must be about 0.866 * 0.466 = 0.404, roughly y 0.42
  // and z 1.04.
  EXPECT_NEAR(local.y / local.z / std::tan(50 * half), onFoot.y / onFoot.z / std::tan(60 * half),
              0.01);
  EXPECT_TRUE(w.ArrowPointsAt("MissionPoint"));

  // Driving a car: the arrow keeps its last carrier.
  GUIControls::FlyingHelicopter = false;
  Frames(1);
  EXPECT_EQ(arrow.Parent(), &w.Obj("HelicopterCamera"));

  GUIControls::PlayerControlling = true;
  Frames(1);
  EXPECT_EQ(arrow.Parent(), &w.Obj("PlayerCamera"));
  EXPECT_NEAR(Distance(arrow.LocalPosition(), {0, 0.5f, 1}), 0, 1e-5);
}

// One row of a mission's guidance: with the player's state set up, the arrow
// points at the target.
struct Row {
  int mission;
  // Sets the static flags of the player's state. It is a plain function pointer, so the lambdas in
  // the table cannot capture anything; null leaves the state as the mission's start made it.
  void (*state)();
  // Name of the scene object the arrow must point at.
  const char* target;
};

class ArrowLeads : public GameFixture, public ::testing::WithParamInterface<Row> {};

// The state is set after StartMission, so the row describes a change during a running mission, and
// the one frame after it lets the guidance see the flags before the arrow is read.
TEST_P(ArrowLeads, ToTheNextPlace) {
  const Row r = GetParam();
  MissionsWorld w(*this);
  w.Start();
  w.StartMission(r.mission);
  if (r.state) r.state();
  Frames(1);
  EXPECT_TRUE(w.ArrowPointsAt(r.target)) << r.target;
}

// Where a mission has several rows, they follow its stages. Mission 4 is chosen by two flags
// together: outside without the car leads to GarageEnter, inside without it to BuyCar1, inside
// with it to GarageExit, and outside with it to Car1. Mission 5 clears PlayerOnly because its
// arrow is hidden on foot. Mission 6 has no row, as its target comes from a search tested on its
// own below.
INSTANTIATE_TEST_SUITE_P(
    Missions, ArrowLeads,
    ::testing::Values(Row{1, nullptr, "Mission1Car"},
                      Row{1, [] { GUIControls::DrivingMission1Car = true; }, "Mission1FinishPoint"},
                      Row{2, nullptr, "House"}, Row{3, nullptr, "WeaponShopEnter"},
                      Row{3, [] { GunStoreScript::EnteredGunStore = true; }, "WeaponShopPistol"},
                      Row{4, nullptr, "GarageEnter"},
                      Row{4, [] { GarageScript::EnteredGarage = true; }, "BuyCar1"},
                      Row{4,
                          [] {
                            GarageScript::EnteredGarage = true;
                            SaveGameScript::BoughtCar1 = true;
                          },
                          "GarageExit"},
                      Row{4, [] { SaveGameScript::BoughtCar1 = true; }, "Car1"},
                      Row{5, [] { GUIControls::PlayerOnly = false; }, "Mission8Stunt"},
                      Row{7, nullptr, "Mission7Box"},
                      Row{7, [] { ObjectPickup::PickedUpBox = true; }, "Mission7FinishPoint"},
                      Row{8, nullptr, "Helicopter"}, Row{9, nullptr, "Buggy"},
                      Row{9, [] { GUIControls::DrivingMission9Car = true; }, "Mission4FinishPoint"},
                      Row{10, nullptr, "Mission5Satchel"},
                      Row{10, [] { ObjectPickup::PickedUpBomb = true; }, "Mission5Car"}));

TEST_F(GameFixture, MissionOneShowsItsFinishWhileTheCarIsDrivenAndHintsOnce) {
  MissionsWorld w(*this);
  w.Start();
  w.StartMission(1);
  EXPECT_FALSE(w.Shown("Mission1FinishPoint"));
  GUIControls::DrivingMission1Car = true;
  // Raised by hand as the request for the hint. The mission step answers it with the message and
  // lowers it in the same frame.
  ObjectPickup::StartPickupCountdown = true;
  Frames(1);
  EXPECT_TRUE(w.Shown("Mission1FinishPoint"));
  EXPECT_TRUE(w.Shown("Mission1FinishPoint/FinishPoint")) << "the trigger is live once shown";
  EXPECT_EQ(w.Message(), "Now drive the car to its destination");
  EXPECT_FALSE(ObjectPickup::StartPickupCountdown);
  Seconds(3.1f);
  EXPECT_EQ(w.Message(), "");

  // Only the driving flag changes from here on, so the finish point is seen to follow it both
  // ways, hidden on leaving the car and shown again on entering.
  GUIControls::DrivingMission1Car = false;  // out of the car
  Frames(1);
  EXPECT_FALSE(w.Shown("Mission1FinishPoint"));
  GUIControls::DrivingMission1Car = true;
  Frames(1);
  EXPECT_TRUE(w.Shown("Mission1FinishPoint"));
  EXPECT_EQ(w.Message(), "") << "the hint comes once per load of the city";
}

TEST_F(GameFixture, MissionFiveHidesTheArrowOnFootAndKeepsItsDirectionPastTheStuntEntry) {
  MissionsWorld w(*this);
  w.Start();
  w.StartMission(5);
  EXPECT_FALSE(w.Shown("Arrow"));
  GUIControls::PlayerOnly = false;
  Frames(1);
  EXPECT_TRUE(w.Shown("Arrow"));
  EXPECT_TRUE(w.ArrowPointsAt("Mission8Stunt"));
  StuntScript::EnteredStunts = true;
  // Turned away by hand: if the guidance still aimed the arrow after the stunt entry, the next
  // frame would turn it back to Mission8Stunt.
  w.Obj("Arrow").LookAt({0, 100, 0});
  Frames(1);
  EXPECT_TRUE(w.Shown("Arrow"));
  EXPECT_FALSE(w.ArrowPointsAt("Mission8Stunt"));
  GUIControls::PlayerOnly = true;
  Frames(1);
  EXPECT_FALSE(w.Shown("Arrow"));
}

TEST_F(GameFixture, MissionNineHintsAtEveryEntryAndExitOfTheBuggy) {
  MissionsWorld w(*this);
  w.Start();
  w.StartMission(9);
  const char* expected[] = {"Now drive the buggy to the city.", "Enter the buggy.",
                            "Now drive the buggy to the city."};
  for (int i = 0; i < 3; ++i) {
    // True, false, true: in, out and in again, matching the three expected hints.
    GUIControls::DrivingMission9Car = i % 2 == 0;
    Frames(1);
    EXPECT_EQ(w.Message(), expected[i]) << i;
    EXPECT_EQ(M::EnteredBuggy, GUIControls::DrivingMission9Car);
    EXPECT_EQ(w.Shown("Mission4FinishPoint"), true)
        << "shown at the first entry, never hidden here";
    // The flag holds its value during this wait, yet the message goes and does not return, so the
    // hint comes with the change of state and not with the state itself.
    Seconds(3.1f);
    EXPECT_EQ(w.Message(), "");
  }
}

// --- mission 6: the police-car search ---------------------------------------------

TEST_F(GameFixture, PoliceCarIsFoundUnderAIAndPointedAtTheFrameAfter) {
  MissionsWorld w(*this);
  w.Start();
  // Aimed at the sky first, so that the arrow cannot already face the police car by chance when
  // the search finds it.
  w.Obj("Arrow").LookAt({0, 100, 0});
  w.StartMission(6);
  EXPECT_EQ(w.Missions().PoliceCar1.Get(), &w.Obj("CopCar"));
  EXPECT_FALSE(w.ArrowPointsAt("CopCar")) << "not turned in the frame of the search";
  Frames(1);
  EXPECT_TRUE(w.ArrowPointsAt("CopCar"));
  EXPECT_FALSE(w.Shown("Mission6Pointred"));

  GUIControls::DrivingMission6Car = true;
  Frames(1);
  EXPECT_TRUE(w.Shown("Mission6Pointred"));
  EXPECT_TRUE(w.ArrowPointsAt("Mission6Pointred"));
  // Back out of the car before it is removed, so the next frame is in the state in which a police
  // car is looked for.
  GUIControls::DrivingMission6Car = false;

  // Wrecked and removed: the search runs again and finds the next car.
  CurrentScene().Remove(w.Obj("CopCar"));
  Frames(1);
  EXPECT_EQ(w.Missions().PoliceCar1.Get(), &w.Obj("Cars"));
}

TEST_F(GameFixture, PoliceCarSearchWithNothingLiveStoresNothingAndTriesAgain) {
  MissionsWorld w(*this);
  w.Start();
  CurrentScene().Remove(w.Obj("Cars"));
  // The two candidates are lost in different ways, one removed and one only inactive; an inactive
  // car must not count as found.
  w.Obj("CopCar").SetActive(false);
  w.StartMission(6);
  Seconds(1);
  EXPECT_FALSE(w.Missions().PoliceCar1);
  EXPECT_TRUE(M::MissionsCompleting);
  w.Obj("CopCar").SetActive(true);
  // The search kept running through the empty second, so a single frame after the car comes back
  // is enough to find it.
  Frames(1);
  EXPECT_EQ(w.Missions().PoliceCar1.Get(), &w.Obj("CopCar"));
}

// --- mission 8: the packages ------------------------------------------------------

TEST_F(GameFixture, PackagesLeadInOrderAndCountAgainAfterTheCityIsLoadedAgain) {
  // The store is filled before any world starts, because both worlds below take mission 8 from it.
  Store().SetInt("ShownMissionsTextInt", 1);
  Store().SetInt("CurrentMissionInt", 8);
  {
    // The block ends the first world before the second is built on the same fixture. The package
    // flags are statics of ObjectPickup and outlive it, which is what the second half relies on.
    MissionsWorld w(*this);
    w.Start();
    w.StartMission(8);
    GUIControls::FlyingHelicopter = true;
    Frames(1);
    EXPECT_TRUE(w.ArrowPointsAt("Mission10PickupPoint1"));
    ObjectPickup::PickedUpBox1 = true;
    Frames(1);
    EXPECT_TRUE(w.ArrowPointsAt("Mission10PickUpPoint2"));
    EXPECT_FALSE(w.Shown("Mission10PickupPoint1"));
    EXPECT_TRUE(w.Shown("Mission10PickUpPoint2"));
  }
  // The city loaded again during the mission (the pause menu's restart).
  GUIControls::FlyingHelicopter = false;
  MissionsWorld w(*this);
  w.Start();
  // The running mission does not survive the load and must be started again, unlike the packages
  // already picked up.
  EXPECT_FALSE(M::MissionsCompleting);
  EXPECT_TRUE(w.Shown("Helicopter"));
  w.StartMission(8);
  GUIControls::FlyingHelicopter = true;
  Frames(1);
  EXPECT_TRUE(w.ArrowPointsAt("Mission10PickUpPoint2")) << "the first package still counts";
  EXPECT_FALSE(w.Shown("Mission10PickupPoint1"));
  // Each flag moves the chain on by one: the second package leads to point 3, the third to the
  // finish point, and the point just used is hidden.
  ObjectPickup::PickedUpBox2 = true;
  Frames(1);
  EXPECT_TRUE(w.ArrowPointsAt("Mission10PickUpPoint3"));
  EXPECT_FALSE(w.Shown("Mission10PickUpPoint2"));
  ObjectPickup::PickedUpBox3 = true;
  Frames(1);
  EXPECT_TRUE(w.ArrowPointsAt("Mission10FinishPoint"));
  EXPECT_FALSE(w.Shown("Mission10PickUpPoint3"));

  ObjectPickup::EnteredM10FinishPoint = true;
  ObjectPickup::CanStartCompletionCountdown = true;
  Frames(1);
  EXPECT_EQ(M::CurrentMissionInt, 9);
  EXPECT_FALSE(w.Shown("Mission10FinishPoint"));
  EXPECT_FALSE(ObjectPickup::EnteredM10FinishPoint) << "the delivery is spent with mission 8";
}

TEST_F(GameFixture, DeliveryMadeBeforeALoadWithoutSaveDoesNotCompleteMissionEightAgain) {
  Store().SetInt("ShownMissionsTextInt", 1);
  Store().SetInt("CurrentMissionInt", 8);  // the last save
  {
    MissionsWorld w(*this);
    w.Start();
    w.StartMission(8);
    // The two flags stand in for the whole delivery; no package is picked up here, and mission 8
    // completes all the same.
    ObjectPickup::EnteredM10FinishPoint = true;
    ObjectPickup::CanStartCompletionCountdown = true;
    Frames(1);
    EXPECT_EQ(M::CurrentMissionInt, 9);
    Seconds(4);
  }
  MissionsWorld w(*this);
  // Zeroed before the start, so a reward paid a second time would show in the total at the end.
  GUIControls::TotalCoins = 0;
  w.Start();
  // The number in memory had reached 9; starting the city puts back the saved 8.
  EXPECT_EQ(M::CurrentMissionInt, 8);
  // Time enough for a delivery flag left over from the first world to act: it would move the
  // mission to 9 again, with a message and coins.
  Seconds(2);
  EXPECT_EQ(M::CurrentMissionInt, 8);
  EXPECT_EQ(w.Message(), "");
  EXPECT_EQ(GUIControls::TotalCoins, 0);
}

// --- mission 10: the bomb ------------------------------------------------------------

TEST_F(GameFixture, BombMissionFromPickupToDetonation) {
  MissionsWorld w(*this);
  w.Start();
  w.StartMission(10);
  // The picture and the button are watched apart: the picture's enabled state shows whether the
  // button is on screen, while the button itself is switched off by the detonation.
  RawImage& image = *w.Obj("BlowBomb").GetComponent<RawImage>();
  Button& button = *w.Missions().BlowBomb;

  // The bomb picked up: the car shows and the arrow turns to it.
  ObjectPickup::PickedUpBomb = true;
  ObjectPickup::StartPickupCountdown = true;
  Frames(1);
  EXPECT_EQ(w.Message(), "Now set it up under the car.");
  EXPECT_TRUE(w.Shown("Mission5Car"));
  EXPECT_TRUE(w.ArrowPointsAt("Mission5Car"));
  Seconds(3.1f);

  // Into the danger zone, which asks for the hint.
  CarEnterExit::InDangerZone = true;
  CarEnterExit::StartTextCountdown = true;
  Frames(1);
  EXPECT_EQ(w.Message(), "Go near the car and tap the button to set the bomb.");
  EXPECT_FALSE(CarEnterExit::StartTextCountdown);
  Seconds(2.1f);
  EXPECT_EQ(w.Message(), "");
  EXPECT_FALSE(image.Enabled());

  // Into the bomb zone: the button shows; a press there only sets the bomb.
  CarEnterExit::InBombZone = true;
  Frames(1);
  EXPECT_TRUE(image.Enabled());
  // One handler serves both presses. The first sets SetBomb, and a later one outside the zones
  // sets BlowUpCar.
  w.Missions().OnBlowBombClick();
  EXPECT_TRUE(M::SetBomb);
  EXPECT_FALSE(M::BlowUpCar);
  Frames(1);
  EXPECT_EQ(w.Message(), "Get away from the car and tap the button to detonate the bomb.");
  EXPECT_FALSE(w.Shown("Arrow"));

  // Out of both zones the button stays up; a press there detonates.
  CarEnterExit::InBombZone = false;
  CarEnterExit::InDangerZone = false;
  Frames(1);
  EXPECT_TRUE(image.Enabled());
  w.Missions().OnBlowBombClick();
  // Checked before another frame runs: the explosion, the fire and the burnt material all come
  // from the click itself, while completion is looked for a frame later.
  EXPECT_TRUE(M::BlowUpCar);
  EXPECT_TRUE(w.Shown("Mission5Bomb"));
  EXPECT_TRUE(w.Shown("Mission5Fire"));
  EXPECT_EQ(w.Obj("Body").GetComponent<MeshRenderer>()->material, "Burnt");
  EXPECT_FALSE(button.Enabled());
  Frames(1);
  // Completing mission 10 moves the number to 15, not 11.
  EXPECT_EQ(M::CurrentMissionInt, 15);
  EXPECT_EQ(w.Message(), "Mission Completed.Thank you for playing!");
}

// The hint needs three things at once: a raised request, the bomb picked up, and the player
// outside the bomb zone. Until all hold, the request stays raised instead of being dropped.
TEST_F(GameFixture, DangerZoneHintWaitsForTheBombAndStaysOffInTheBombZone) {
  MissionsWorld w(*this);
  w.Start();
  w.StartMission(10);
  // Lets any message from the mission's start run out, so the empty text checked next speaks for
  // the danger zone alone.
  Seconds(4.1f);
  // Walked into the danger zone without the bomb: the request waits.
  CarEnterExit::InDangerZone = true;
  CarEnterExit::StartTextCountdown = true;
  Frames(1);
  EXPECT_EQ(w.Message(), "");
  EXPECT_TRUE(CarEnterExit::StartTextCountdown);
  // Already by the car with the bomb: no hint to go nearer.
  ObjectPickup::PickedUpBomb = true;
  CarEnterExit::InBombZone = true;
  Frames(1);
  EXPECT_EQ(w.Message(), "");
  // Nothing raises the request again here; the one left waiting since the first entry brings the
  // hint as soon as the bomb zone is left.
  CarEnterExit::InBombZone = false;
  Frames(1);
  EXPECT_EQ(w.Message(), "Go near the car and tap the button to set the bomb.");
  EXPECT_FALSE(CarEnterExit::StartTextCountdown);
  // Asked once: staying inside shows it no more.
  Seconds(2.1f);
  EXPECT_EQ(w.Message(), "");
}

TEST_F(GameFixture, BombButtonDoesNothingOutsideMissionTen) {
  MissionsWorld w(*this);
  w.Start();
  w.StartMission(9);
  w.Missions().OnBlowBombClick();
  EXPECT_FALSE(M::SetBomb);
  EXPECT_FALSE(M::BlowUpCar);
  // It is bound to the button's click at scene start.
  M::CurrentMissionInt = 10;
  // The mission number and the picture are set directly, without starting mission 10, so the click
  // below tests the binding and the mission check alone.
  w.Obj("BlowBomb").GetComponent<RawImage>()->SetEnabled(true);
  w.Missions().BlowBomb->Click();
  EXPECT_TRUE(M::SetBomb);
}

}  // namespace
}  // namespace bt::test
