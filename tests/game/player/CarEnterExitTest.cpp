// The walking player's trigger areas and the helicopter-locked message.

#include <gtest/gtest.h>

#include "engine/ui/Label.h"
#include "game/player/CarEnterExit.h"
#include "game/player/GUIControls.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace bt::test {
namespace {

using CarAreas = CityFixture;

// Walks in and out along z from the car: at 7 m only the danger zone holds the player, at 3.6 m
// both do, at 7 m again only the danger zone, and at 12 m neither. Going back to 7 m matters,
// because it leaves one zone while still inside the other.
TEST_F(CarAreas, TheDangerAndBombZonesAreTrackedApart) {
  // The bomb mission's car, shown as the mission would.
  Object& target = Find("Mission5Car");
  target.SetActive(true);
  // Lets a frame pass with the car active before its areas are tried.
  Frames(1);
  const Vec3 car = target.Position();
  StandAt(car + Vec3{0, 0.1f, 7});  // inside the danger zone only
  EXPECT_TRUE(CarEnterExit::InDangerZone);
  EXPECT_FALSE(CarEnterExit::InBombZone);
  EXPECT_TRUE(CarEnterExit::StartTextCountdown) << "the bomb mission's hint is asked for";
  StandAt(car + Vec3{0, 0.1f, 3.6f});  // by the bumper: both
  EXPECT_TRUE(CarEnterExit::InDangerZone);
  EXPECT_TRUE(CarEnterExit::InBombZone);
  StandAt(car + Vec3{0, 0.1f, 7});
  EXPECT_TRUE(CarEnterExit::InDangerZone);
  EXPECT_FALSE(CarEnterExit::InBombZone) << "leaving the bomb zone clears only its flag";
  StandAt(car + Vec3{0, 0.1f, 12});
  EXPECT_FALSE(CarEnterExit::InDangerZone);
}

TEST_F(CarAreas, LeavingACarsAreaHidesTheButtonButTheHudKeepsTheCar) {
  StandAt("Mission1Car/CarExitPosition");
  EXPECT_TRUE(CarEnterExit::ShowEnterExitButton);
  StandAt(Vec3{-21, 0.1f, -110});
  EXPECT_FALSE(CarEnterExit::ShowEnterExitButton);
  EXPECT_EQ(GUIControls::CurrentPlayer.Get(), &Find("Mission1Car"))
      << "cleared only at the scene start";
}

TEST_F(CarAreas, TheLockedMessageShowsForThreeSeconds) {
  Label& text = Get<Label>("HelicopterText");
  // The static flag is the whole request: raising it is enough to show the text, with no
  // helicopter nearby.
  CarEnterExit::StartHelicopterText = true;
  Frames(1);
  EXPECT_TRUE(text.Enabled());
  EXPECT_EQ(text.text, "To unlock this helicopter, complete mission 7.");
  // The two waits bracket the three seconds: after 2.9 the text must still show, and at about 3.05
  // it must be gone. The timer is then back at 3, ready for the next request.
  Seconds(2.9f);
  EXPECT_TRUE(text.Enabled());
  Seconds(0.15f);
  EXPECT_FALSE(text.Enabled());
  EXPECT_FALSE(CarEnterExit::StartHelicopterText);
  EXPECT_FLOAT_EQ(CarEnterExit::HelicopterTextTimer, 3);
}

// Each value is first set to something a fresh start would not give, such as 0.5 on the timer
// instead of 3, so a reset that was left out would show. HelicopterAreaEntered is expected to keep
// its value across the load.
TEST_F(CarAreas, TheSceneStartResetsAllButTheHelicopterArea) {
  CarEnterExit::InDangerZone = true;
  CarEnterExit::InBombZone = true;
  CarEnterExit::StartTextCountdown = true;
  CarEnterExit::StartHelicopterText = true;
  CarEnterExit::ShowEnterExitButton = true;
  CarEnterExit::HelicopterTextTimer = 0.5f;
  CarEnterExit::HelicopterAreaEntered = true;
  LoadCity();
  EXPECT_FALSE(CarEnterExit::InDangerZone);
  EXPECT_FALSE(CarEnterExit::InBombZone);
  EXPECT_FALSE(CarEnterExit::StartTextCountdown);
  EXPECT_FALSE(CarEnterExit::StartHelicopterText);
  EXPECT_FALSE(CarEnterExit::ShowEnterExitButton);
  EXPECT_FLOAT_EQ(CarEnterExit::HelicopterTextTimer, 3);
  EXPECT_TRUE(CarEnterExit::HelicopterAreaEntered);
}

}  // namespace
}  // namespace bt::test
