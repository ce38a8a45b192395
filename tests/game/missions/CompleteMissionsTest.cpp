// The mission progression: scene start, the marker, the frame order with its
// timers, failure, every mission's end and the end of the game.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/ui/Label.h"
#include "game/missions/CompleteMissions.h"
#include "game/missions/ObjectPickup.h"
#include "game/missions/StuntScript.h"
#include "game/player/GUIControls.h"
#include "game/state/SaveGameScript.h"
#include "tests/game/missions/MissionsWorld.h"

namespace bt::test {
namespace {

using M = CompleteMissions;

// --- scene start ---------------------------------------------------------------

TEST_F(GameFixture, FirstPlayShowsTheHintOnceAndStoresMissionOne) {
  MissionsWorld w(*this);
  w.Start();
  EXPECT_EQ(w.Message(), "Enter the red marker to start completing missions");
  // The start writes both entries at once, so the store already holds 1 and 1 while the hint is
  // still on the screen.
  EXPECT_EQ(Store().GetInt("ShownMissionsTextInt"), 1);
  EXPECT_EQ(Store().GetInt("CurrentMissionInt"), 1);
  EXPECT_EQ(M::CurrentMissionInt, 1);
  EXPECT_FALSE(w.ClockShown());
  // Looked up by name, then hidden until their mission.
  EXPECT_FALSE(w.Shown("Mission1Car"));
  EXPECT_FALSE(w.Shown("Mission6Pointred"));
  EXPECT_FALSE(w.Shown("Mission7Box"));
  EXPECT_FALSE(w.Shown("Mission10"));
  // Reads the message on both sides of its limit: at 2.9 seconds it is still up, at 3.1 it is
  // gone.
  Seconds(2.9f);
  EXPECT_NE(w.Message(), "");
  Seconds(0.2f);
  EXPECT_EQ(w.Message(), "") << "the hint stays three seconds";

  // The city loaded again in the same run, even with the store erased: no hint.
  Store().DeleteAll();
  // A second world stands for the city loaded again while the static state lives on. An erased
  // store looks like a first play, so what holds the hint back can't come from the store. The
  // mission number is written afresh as 1, but the hint's entry stays 0.
  MissionsWorld again(*this);
  again.Start();
  EXPECT_EQ(again.Message(), "");
  EXPECT_EQ(Store().GetInt("ShownMissionsTextInt"), 0);
  EXPECT_EQ(Store().GetInt("CurrentMissionInt"), 1);
}

// One stored mission number and what the city has to show for it at scene start, before any
// mission is begun.
struct StoredCase {
  int stored;
  bool helicopterShown;  // the flyable one; the locked one the other way round
  bool buggyShown;
  bool arrowAndMarkerShown;
};

class StoredMission : public GameFixture, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredMission, SetsUpTheCityAtSceneStart) {
  const StoredCase c = GetParam();
  // Marks the hint as seen beforehand; with a blank store the first-play message could come up and
  // break the check for an empty line.
  Store().SetInt("ShownMissionsTextInt", 1);
  Store().SetInt("CurrentMissionInt", c.stored);
  MissionsWorld w(*this);
  w.Start();
  EXPECT_EQ(M::CurrentMissionInt, c.stored);
  EXPECT_EQ(w.Message(), "");
  EXPECT_EQ(w.Shown("Helicopter"), c.helicopterShown);
  EXPECT_EQ(w.Shown("Helicopter1"), !c.helicopterShown);
  EXPECT_EQ(w.Shown("Buggy"), c.buggyShown);
  EXPECT_EQ(w.Shown("Arrow"), c.arrowAndMarkerShown);
  EXPECT_EQ(w.Shown("MissionPoint"), c.arrowAndMarkerShown);
}

// The rows sit on both sides of each change. From 7 to 8 the flyable helicopter replaces the
// locked one, the buggy shows at 9 and is hidden again at 10, and 15, the number that follows
// mission 10, leaves neither arrow nor marker.
INSTANTIATE_TEST_SUITE_P(Missions, StoredMission,
                         ::testing::Values(StoredCase{7, false, false, true},
                                           StoredCase{8, true, false, true},
                                           StoredCase{9, true, true, true},
                                           StoredCase{10, true, false, true},
                                           StoredCase{15, true, false, false}));

// --- starting a mission at the marker ------------------------------------------

struct StartCase {
  int mission;
  const char* text;
  std::vector<const char*> shown;
  std::vector<const char*> hidden;
  float clock;  // seconds on the clock at the start
};

class MissionStart : public GameFixture, public ::testing::WithParamInterface<StartCase> {};

TEST_P(MissionStart, ShowsItsGoalItsObjectsAndTheClock) {
  const StartCase c = GetParam();
  MissionsWorld w(*this);
  w.Start();
  // Set after the scene start, which ran as a first play with mission 1. What a mission needs must
  // therefore be shown by entering the marker, not by the scene setup; row 8, for example, has to
  // put the helicopters right itself.
  M::CurrentMissionInt = c.mission;
  // Reports the trigger without running a frame, so the text countdown and the clock can be
  // compared for equality with their full values. StartMission would run a frame first and let
  // time come off.
  w.WalkIntoMarker();
  EXPECT_TRUE(M::MissionsCompleting);
  EXPECT_TRUE(M::StartMissionCountdown);
  EXPECT_TRUE(M::StartCountdown);
  EXPECT_EQ(w.Message(), c.text);
  EXPECT_TRUE(w.ClockShown());
  EXPECT_EQ(w.Missions().TextCountdown, 4);
  EXPECT_EQ(w.Missions().MissionTime, c.clock);
  for (const char* name : c.shown) EXPECT_TRUE(w.Shown(name)) << name;
  for (const char* name : c.hidden) EXPECT_FALSE(w.Shown(name)) << name;
  // A second after the start the marker hides; the goal stays four seconds.
  Seconds(0.95f);
  // The waits add up from the start: 0.95 and 1.05 seconds bracket the hiding of the marker, 3.95
  // and 4.05 the end of the goal text.
  EXPECT_TRUE(w.MarkerShown());
  Seconds(0.1f);
  EXPECT_FALSE(w.MarkerShown());
  Seconds(2.9f);
  EXPECT_EQ(w.Message(), c.text);
  Seconds(0.1f);
  EXPECT_EQ(w.Message(), "");
  // The end of the text timer closes the message and nothing else: the mission goes on and the
  // marker stays hidden.
  EXPECT_TRUE(M::MissionsCompleting);
  EXPECT_FALSE(w.MarkerShown());
}

// Mission 8 is the row with the longer clock, 400 against 300, and mission 5 the one that hides
// the arrow. The texts are compared character by character, including the line break in mission
// 1's.
INSTANTIATE_TEST_SUITE_P(
    Missions, MissionStart,
    ::testing::Values(
        StartCase{1,
                  "Mission 1: Get the car and\ndrive it to its destination.",
                  {"Mission1Car", "Arrow"},
                  {},
                  300},
        StartCase{2, "Mission 2: Buy a building and save a game there.", {"Arrow"}, {}, 300},
        StartCase{3, "Mission 3: Buy a gun from the weapon store.", {"Arrow"}, {}, 300},
        StartCase{4, "Mission 4: Buy a car from the garage.", {"Arrow"}, {}, 300},
        StartCase{
            5, "Mission 5: Get a car and complete a stunt.", {"Mission8Pointred"}, {"Arrow"}, 300},
        StartCase{6,
                  "Mission 6: Find and steal a police car and drive it to the garage.",
                  {"Arrow"},
                  {},
                  300},
        StartCase{7,
                  "Mission 7: Pick up the box and take it to the mountains.",
                  {"Mission7PickUpPoint", "Mission7Box", "Arrow"},
                  {},
                  300},
        StartCase{8,
                  "Mission 8: Get the helicopter and pick up the packages from the buildings.",
                  {"Helicopter", "Arrow", "Mission10"},
                  {"Helicopter1"},
                  400},
        StartCase{9, "Mission 9: Find the buggy in the mountains.", {"Buggy", "Arrow"}, {}, 300},
        StartCase{10,
                  "Mission 10: Pick up the bomb and set it up under a car.",
                  {"Arrow", "Mission5PickUpPoint", "Mission5Satchel"},
                  {},
                  300}));

TEST_F(GameFixture, MarkerStartsNoMissionPastTheTenth) {
  // 11 is the first number without a mission, 15 the one set when mission 10 ends; the marker has
  // to refuse both.
  for (int stored : {11, 15}) {
    MissionsWorld w(*this);
    w.Start();
    Seconds(3.5f);  // the first-play hint is gone
    M::CurrentMissionInt = stored;
    w.WalkIntoMarker();
    // Gives the per-frame code its chance to react. Without this frame, a start that takes effect
    // one frame late would go unnoticed.
    Frames(1);
    EXPECT_FALSE(M::MissionsCompleting) << stored;
    EXPECT_FALSE(M::StartMissionCountdown) << stored;
    EXPECT_EQ(w.Message(), "") << stored;
    EXPECT_FALSE(w.ClockShown()) << stored;
  }
}

TEST_F(GameFixture, MarkerTellsADriverToStepOutAndStartsNothing) {
  MissionsWorld w(*this);
  w.Start();
  Seconds(3.5f);
  // DrivingAnyCar follows PlayerOnly when a frame runs, so the frame has to come before the marker
  // is entered. The same holds further down, when the player gets out of the car.
  GUIControls::PlayerOnly = false;  // in a car
  Frames(1);
  EXPECT_TRUE(M::DrivingAnyCar);
  w.DriveIntoMarker();
  EXPECT_EQ(w.Message(), "Step out of the vehicle to complete missions");
  EXPECT_FALSE(M::MissionsCompleting);
  // A hint of mission 3 asked while driving.
  M::CurrentMissionInt = 3;
  // The flag is a one-time request: the next frame puts up the hint for the current mission and
  // clears it. The hint takes the message line over from the step-out text.
  ObjectPickup::StartPickupCountdown = true;
  Frames(1);
  EXPECT_EQ(w.Message(), "Now drive it to its destination");
  EXPECT_FALSE(ObjectPickup::StartPickupCountdown);
  // Leaving the marker clears the line even though the step-out text has been replaced: here it is
  // the pickup hint that goes.
  w.DriveOutOfMarker();
  EXPECT_EQ(w.Message(), "");

  GUIControls::PlayerOnly = true;  // out of the car
  Frames(1);
  EXPECT_FALSE(M::DrivingAnyCar);
  w.WalkIntoMarker();
  EXPECT_TRUE(M::MissionsCompleting);
  EXPECT_EQ(w.Message(), "Mission 3: Buy a gun from the weapon store.");
}

// --- the clock --------------------------------------------------------------------

struct ClockCase {
  float left;  // seconds left after the frame
  const char* text;
};

class MissionClock : public GameFixture, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(MissionClock, ShowsOneDecimal) {
  MissionsWorld w(*this);
  w.Start();
  w.StartMission(1);
  // The frame takes one deltaTime off the clock before the text is written, so one is added here.
  // For the third row 12.34 plus deltaTime goes in, 12.34 is left and the text reads 12.3.
  w.Missions().MissionTime = GetParam().left + Rt().time.deltaTime;
  Frames(1);
  EXPECT_EQ(w.Missions().TimeLeftText->text, GetParam().text);
}

// The text is rounded, not cut off: 299.99 gives 300.0 and 0.06 gives 0.1, while 12.34 goes down
// to 12.3. A whole number keeps its decimal, as in 7.0.
INSTANTIATE_TEST_SUITE_P(Missions, MissionClock,
                         ::testing::Values(ClockCase{299.9f, "Time: 299.9s"},
                                           ClockCase{299.99f, "Time: 300.0s"},
                                           ClockCase{12.34f, "Time: 12.3s"},
                                           ClockCase{7.0f, "Time: 7.0s"},
                                           ClockCase{0.06f, "Time: 0.1s"}));

TEST_F(GameFixture, ClockCountsDownEveryFrameAndStandsStillWhileTheGameIsHeld) {
  MissionsWorld w(*this);
  w.Start();
  w.StartMission(1);
  Seconds(10);
  const float left = w.Missions().MissionTime;
  EXPECT_NEAR(left, 290, 0.02);
  EXPECT_EQ(w.Missions().TimeLeftText->text, "Time: 290.0s");
  Rt().time.timeScale = 0;  // a dialog holds the game
  Seconds(5);
  // Compared for equality, with no tolerance: at time scale 0 the frames must take nothing at all
  // off the clock.
  EXPECT_EQ(w.Missions().MissionTime, left);
  EXPECT_TRUE(M::MissionsCompleting);
}

// --- failure ----------------------------------------------------------------------

TEST_F(GameFixture, FailureResetsTheRunAndTheBoxOnly) {
  MissionsWorld w(*this);
  w.Start();
  GUIControls::TotalCoins = 700;
  // Mission 8 under way with everything a run can pick up.
  ObjectPickup::PickedUpBox = true;
  // These flags are raised before mission 8 starts and read after it has failed, so the ones
  // expected to stay must survive both the start and the failure.
  ObjectPickup::PickedUpBox1 = true;
  ObjectPickup::PickedUpBomb = true;
  M::EnteredBuggy = true;
  w.Missions().DrivingCar1 = true;
  w.StartMission(8);
  // Leaves less than a frame on the clock, so the next frame runs it out without waiting for the
  // full 400 seconds.
  w.Missions().MissionTime = 0.01f;
  Frames(1);
  EXPECT_EQ(w.Message(), "Didn't complete mission.");
  EXPECT_FALSE(M::MissionsCompleting);
  EXPECT_FALSE(M::StartMissionCountdown);
  EXPECT_TRUE(M::StartCompletionCountdown);
  // The clock goes back to the common 300, not to mission 8's own 400. The next start puts 400 in
  // again, as the end of this test checks.
  EXPECT_EQ(w.Missions().MissionTime, 300);
  EXPECT_FALSE(w.ClockShown());
  EXPECT_TRUE(w.MarkerShown());
  // With no mission running the arrow leads back to the marker, which has to be visible again for
  // the next attempt.
  EXPECT_TRUE(w.ArrowPointsAt("MissionPoint"));
  EXPECT_FALSE(ObjectPickup::PickedUpBox);
  // Everything else stays as the attempt left it.
  EXPECT_EQ(M::CurrentMissionInt, 8);
  EXPECT_TRUE(ObjectPickup::PickedUpBox1);
  EXPECT_TRUE(ObjectPickup::PickedUpBomb);
  EXPECT_TRUE(M::EnteredBuggy);
  EXPECT_TRUE(w.Missions().DrivingCar1);
  EXPECT_TRUE(w.Shown("Helicopter"));
  EXPECT_TRUE(w.Shown("Mission10"));
  EXPECT_EQ(GUIControls::TotalCoins, 700);
  // The message stays the completion timer's three seconds.
  Seconds(2.9f);
  EXPECT_EQ(w.Message(), "Didn't complete mission.");
  Seconds(0.2f);
  EXPECT_EQ(w.Message(), "");
  // The same mission again, from its start text.
  w.WalkIntoMarker();
  EXPECT_TRUE(M::MissionsCompleting);
  EXPECT_EQ(w.Missions().MissionTime, 400);
  EXPECT_EQ(w.Message(),
            "Mission 8: Get the helicopter and pick up the packages from the buildings.");
}

// A mission car wrecked and removed by the game: the mission runs on without
// its car and fails when its clock runs out.
struct RemovedCase {
  int mission;
  const char* car;
  // State to put in place before the mission starts, or null when the row needs none.
  void (*setUp)();
};

class RemovedCar : public GameFixture, public ::testing::WithParamInterface<RemovedCase> {};

TEST_P(RemovedCar, LeavesTheClockRunningToAnOrdinaryFailure) {
  const RemovedCase c = GetParam();
  MissionsWorld w(*this);
  w.Start();
  // Removed before the mission starts, so the start itself and the frames after it both have to
  // cope with a car that is gone.
  CurrentScene().Remove(w.Obj(c.car));
  if (c.setUp) c.setUp();
  w.StartMission(c.mission);
  Seconds(10);
  EXPECT_TRUE(M::MissionsCompleting);
  EXPECT_NEAR(w.Missions().MissionTime, 290, 0.1);
  w.Missions().MissionTime = 0.01f;
  Frames(1);
  EXPECT_FALSE(M::MissionsCompleting);
  EXPECT_EQ(w.Message(), "Didn't complete mission.");
  EXPECT_EQ(M::CurrentMissionInt, c.mission);
}

// Mission 10 is entered with the bomb in hand and its hint requested, mission 4 with the car
// bought. BoughtCar1 alone does not complete mission 4: its row in the completion cases sets
// DrivingMission4Car as well.
INSTANTIATE_TEST_SUITE_P(
    Missions, RemovedCar,
    ::testing::Values(RemovedCase{1, "Mission1Car", nullptr}, RemovedCase{9, "Buggy", nullptr},
                      RemovedCase{10, "Mission5Car",
                                  [] {
                                    ObjectPickup::PickedUpBomb = true;
                                    ObjectPickup::StartPickupCountdown = true;
                                  }},
                      RemovedCase{4, "Car1", [] { SaveGameScript::BoughtCar1 = true; }}));

// --- completions ----------------------------------------------------------------

struct EndCase {
  int mission;
  void (*achieve)();  // what the player did
  const char* message;
  int reward;
  int next;
};

class MissionEnd : public GameFixture, public ::testing::WithParamInterface<EndCase> {};

// Sets both flags, as a finish trigger does. They have separate effects: EnteredFinish moves the
// mission on, and can do so without pay when an earlier message is still being timed.
void RaiseFinish() {
  ObjectPickup::EnteredFinish = true;
  ObjectPickup::CanStartCompletionCountdown = true;
}

TEST_P(MissionEnd, PaysShowsItsMessageAndMovesOn) {
  const EndCase c = GetParam();
  MissionsWorld w(*this);
  w.Start();
  // Lets the first-play hint run out, so that its timer can't mix with the mission's own messages.
  Seconds(3.5f);
  w.StartMission(c.mission);
  Seconds(1.1f);  // the marker is hidden a second after the start
  // Set just before the goal is reached, so the difference read after the frame is the reward and
  // nothing else.
  GUIControls::TotalCoins = 1000;
  c.achieve();
  // One frame has to do the whole closing: pay, message, next number, flags and clock.
  Frames(1);
  EXPECT_EQ(w.Message(), c.message);
  EXPECT_EQ(GUIControls::TotalCoins, 1000 + c.reward);
  EXPECT_EQ(M::CurrentMissionInt, c.next);
  EXPECT_FALSE(M::MissionsCompleting);
  EXPECT_FALSE(M::StartMissionCountdown);
  EXPECT_TRUE(M::StartCompletionCountdown);
  EXPECT_FALSE(ObjectPickup::EnteredFinish);
  EXPECT_FALSE(w.ClockShown());
  EXPECT_EQ(w.Missions().MissionTime, 300);
  EXPECT_EQ(w.MarkerShown(), c.next != 15)
      << "the marker comes back, but not after the last mission";
  // Nothing more is paid while the message is up, nor after it.
  Seconds(6);
  // Six seconds outlast even mission 3's text, which stays five. Reading the coins again catches a
  // completion that pays each frame or a second time when its timer ends.
  EXPECT_EQ(w.Message(), "");
  EXPECT_EQ(GUIControls::TotalCoins, 1000 + c.reward);
  EXPECT_EQ(M::CurrentMissionInt, c.next);
  EXPECT_FALSE(ObjectPickup::CanStartCompletionCountdown);
}

// Missions 1, 6, 7 and 9 end through the shared finish, the others by conditions of their own.
// Mission 2 pays 10000, missions 3 and 10 pay nothing, and 10 goes on to 15 rather than 11. The
// texts differ in punctuation from row to row and are matched exactly.
INSTANTIATE_TEST_SUITE_P(
    Missions, MissionEnd,
    ::testing::Values(
        EndCase{1, RaiseFinish, "Mission Completed! +$5000", 5000, 2},
        EndCase{2, [] { SaveGameScript::SavedInHouse2 = true; },
                "Mission Completed! Save the game to save the stats.", 10000, 3},
        EndCase{3, [] { SaveGameScript::BoughtGun1 = true; },
                "Mission Completed! To switch weapons, tap the gun in the top left corner.", 0, 4},
        EndCase{4,
                [] {
                  SaveGameScript::BoughtCar1 = true;
                  GUIControls::DrivingMission4Car = true;
                },
                "Mission Completed! +$5000", 5000, 5},
        EndCase{5, [] { StuntScript::DidComlpete = true; }, "Mission Completed! +$5000", 5000, 6},
        EndCase{6, RaiseFinish, "Mission Completed! +$5000", 5000, 7},
        EndCase{7, RaiseFinish, "Mission Completed! +$5000", 5000, 8},
        EndCase{8,
                [] {
                  ObjectPickup::EnteredM10FinishPoint = true;
                  ObjectPickup::CanStartCompletionCountdown = true;
                },
                "Mission Completed! +$5000!", 5000, 9},
        EndCase{9, RaiseFinish, "Mission Completed. +$5000", 5000, 10},
        EndCase{10, [] { M::BlowUpCar = true; }, "Mission Completed.Thank you for playing!", 0,
                15}));

TEST_F(GameFixture, MissionTwoStoresTheStatsWithMissionThree) {
  MissionsWorld w(*this);
  w.Start();
  w.StartMission(2);
  SaveGameScript::SavedInHouse2 = true;
  Frames(1);
  // The save has to come after the advance: the store must hold 3, or a reload would offer the
  // finished mission 2 again.
  EXPECT_EQ(SavedInt("CurrentMissionInt"), 3);
  // Progress after that reaches the store only with the next save.
  SaveGameScript::BoughtGun1 = true;
  Frames(1);
  EXPECT_EQ(M::CurrentMissionInt, 4);
  EXPECT_EQ(SavedInt("CurrentMissionInt"), 3);
}

TEST_F(GameFixture, MissionSevenUnlocksTheHelicopterAndHidesItsFinish) {
  MissionsWorld w(*this);
  w.Start();
  w.StartMission(7);
  ObjectPickup::PickedUpBox = true;
  Frames(1);
  // Checked as shown first, so that finding it hidden after the finish means something.
  EXPECT_TRUE(w.Shown("Mission7FinishPoint"));
  RaiseFinish();
  Frames(1);
  EXPECT_FALSE(w.Shown("Mission7FinishPoint"));
  // The helicopters change places in the running city, giving the same picture as a scene start
  // with 8 stored; no reload is needed.
  EXPECT_TRUE(w.Shown("Helicopter"));
  EXPECT_FALSE(w.Shown("Helicopter1"));
}

// --- the frame order ----------------------------------------------------------------

TEST_F(GameFixture, MissionThreeCompletesInTheFrameOfMissionTwoWhenThePistolIsOwned) {
  MissionsWorld w(*this);
  w.Start();
  SaveGameScript::BoughtGun1 = true;  // earlier in this run of the program
  w.StartMission(2);
  GUIControls::TotalCoins = 0;
  SaveGameScript::SavedInHouse2 = true;
  Frames(1);
  // The number goes from 2 to 3 to 4 in one frame, which works because mission 2 is checked before
  // mission 3. In the opposite order mission 3 would have to wait for the next frame.
  EXPECT_EQ(M::CurrentMissionInt, 4);
  EXPECT_EQ(w.Message(),
            "Mission Completed! To switch weapons, tap the gun in the top left corner.");
  EXPECT_EQ(GUIControls::TotalCoins, 10000) << "mission 2's reward; mission 3 has none";
  EXPECT_EQ(SavedInt("CurrentMissionInt"), 3) << "the save ran between the two";
  // Mission 3's times: the message runs on its own timer for five seconds.
  EXPECT_TRUE(M::StartCountdown);
  Seconds(4.9f);
  EXPECT_NE(w.Message(), "");
  Seconds(0.2f);
  EXPECT_EQ(w.Message(), "");
}

TEST_F(GameFixture, FinishAdvanceSeesTheMissionNumberTheDirectCompletionsLeft) {
  MissionsWorld w(*this);
  w.Start();
  w.StartMission(8);
  GUIControls::TotalCoins = 0;
  // The delivery, and a finish raised in the same frame: step 9 closes mission 8,
  // step 10 then advances mission 9.
  ObjectPickup::EnteredM10FinishPoint = true;
  ObjectPickup::CanStartCompletionCountdown = true;
  ObjectPickup::EnteredFinish = true;
  // Shown by hand, so that finding it hidden afterwards proves that the frame hid it.
  w.Obj("Mission4FinishPoint").SetActive(true);
  Frames(1);
  EXPECT_EQ(M::CurrentMissionInt, 10);
  EXPECT_FALSE(w.Shown("Mission4FinishPoint"));
  EXPECT_EQ(w.Message(), "Mission Completed! +$5000!") << "step 9's message replaces step 8's";
  EXPECT_EQ(GUIControls::TotalCoins, 5000) << "paid once, by step 8";
}

TEST_F(GameFixture, FinishReachedWhileAMessageIsUpAdvancesWithoutPay) {
  MissionsWorld w(*this);
  w.Start();
  w.StartMission(9);
  w.Missions().MissionTime = 0.01f;  // the clock runs out: the failure message is up
  Frames(1);
  // Starts mission 9 again while the failure's completion timer is still counting; this overlap is
  // what the test needs.
  w.WalkIntoMarker();
  EXPECT_TRUE(M::MissionsCompleting);
  GUIControls::TotalCoins = 0;
  RaiseFinish();
  Frames(1);
  // EnteredFinish is enough to move 9 on to 10. Pay and completion text are left out while the
  // earlier countdown runs, so the new attempt's goal stays on the line.
  EXPECT_EQ(M::CurrentMissionInt, 10);
  EXPECT_EQ(GUIControls::TotalCoins, 0);
  EXPECT_EQ(w.Message(), "Mission 9: Find the buggy in the mountains.");
  // The failure message's timer ends; it takes the finish's request with it.
  Seconds(3.1f);
  // A request that outlived the old timer could still be honoured and pay late for a mission
  // already left behind.
  EXPECT_FALSE(ObjectPickup::CanStartCompletionCountdown);
  EXPECT_EQ(GUIControls::TotalCoins, 0);
}

TEST_F(GameFixture, AfterTheLastMissionNothingRunsOrShows) {
  MissionsWorld w(*this);
  w.Start();
  w.StartMission(10);
  Seconds(1.1f);
  M::BlowUpCar = true;
  Frames(1);
  EXPECT_EQ(M::CurrentMissionInt, 15);
  EXPECT_FALSE(w.Shown("Arrow"));
  EXPECT_FALSE(w.MarkerShown());
  Seconds(3.9f);
  // The last text stays four seconds: still up at 3.9, gone at 4.1.
  EXPECT_EQ(w.Message(), "Mission Completed.Thank you for playing!");
  Seconds(0.2f);
  EXPECT_EQ(w.Message(), "");
  // The marker is hidden by now, but the entry is reported by hand, so the number 15 itself has to
  // keep a mission from starting.
  w.WalkIntoMarker();
  Seconds(5);
  EXPECT_FALSE(M::MissionsCompleting);
  EXPECT_EQ(w.Message(), "");
  EXPECT_FALSE(w.ClockShown());
}

}  // namespace
}  // namespace bt::test
