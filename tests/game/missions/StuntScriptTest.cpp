// Stunt triggers: the bonuses pay in any state; the stunt area and the stunt
// report to mission 5 only while it is current (and, for the stunt, running).

#include <gtest/gtest.h>

#include <string>

#include "engine/physics/BoxCollider.h"
#include "game/missions/CompleteMissions.h"
#include "game/missions/StuntScript.h"
#include "game/player/GUIControls.h"
#include "tests/game/GameFixture.h"

namespace bt::test {
namespace {

struct StuntCase {
  const char* trigger;
  const char* tag;  // of whoever comes through
  int mission;
  bool running;
  bool enteredStunts;
  bool completed;
  int reward;  // 0: no bonus shown
};

class Stunt : public GameFixture, public ::testing::WithParamInterface<StuntCase> {};

TEST_P(Stunt, ReportsWhatItsTriggerMeans) {
  const StuntCase c = GetParam();
  NewScene();
  Object& trigger = CreateObject(c.trigger);
  Add<BoxCollider>(trigger).isTrigger = true;
  StuntScript& stunt = Add<StuntScript>(trigger);
  Object& visitor = CreateObject("Visitor");
  visitor.SetTag(c.tag);
  CompleteMissions::CurrentMissionInt = c.mission;
  CompleteMissions::MissionsCompleting = c.running;
  stunt.OnTriggerEnter(Add<BoxCollider>(visitor));
  EXPECT_EQ(StuntScript::EnteredStunts, c.enteredStunts);
  EXPECT_EQ(StuntScript::DidComlpete, c.completed);
  EXPECT_EQ(GUIControls::ShowStuntsText, c.reward != 0);
  EXPECT_EQ(GUIControls::StuntReward, c.reward);
}

INSTANTIATE_TEST_SUITE_P(
    Missions, Stunt,
    ::testing::Values(StuntCase{"StuntsEnter", "PlayerCar", 5, false, true, false, 0},
                      StuntCase{"StuntsEnter", "Player", 4, true, false, false, 0},
                      StuntCase{"Stunt", "PlayerCar", 5, true, false, true, 0},
                      // Mission 5 current but not started at the marker.
                      StuntCase{"Stunt", "PlayerCar", 5, false, false, false, 0},
                      StuntCase{"Stunt", "PlayerCar", 6, true, false, false, 0},
                      StuntCase{"Stunt", "MissionCar", 5, true, false, false, 0},
                      StuntCase{"+100", "Player", 2, false, false, false, 100},
                      StuntCase{"+200", "PlayerCar", 5, true, false, false, 200},
                      StuntCase{"+300", "PlayerCar", 15, false, false, false, 300},
                      StuntCase{"+300", "AICars", 1, true, false, false, 0}));

}  // namespace
}  // namespace bt::test
