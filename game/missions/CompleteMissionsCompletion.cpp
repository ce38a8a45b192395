// CompleteMissions: the end of every mission (frame steps 8 to 10) and the end
// of the game.

#include "engine/core/Runtime.h"
#include "engine/ui/Label.h"
#include "game/missions/CompleteMissions.h"
#include "game/missions/ObjectPickup.h"
#include "game/missions/StuntScript.h"
#include "game/player/GUIControls.h"
#include "game/state/Counts.h"
#include "game/state/SaveGameScript.h"

namespace bt {

// Step 8: a finish trigger pays and shows its message, unless a completion or
// failure message is still up (then the mission only advances, in step 10).
void CompleteMissions::FinishTriggerMessage() {
  if (!ObjectPickup::CanStartCompletionCountdown || StartCompletionCountdown) return;
  StartCompletionCountdown = true;
  TurnArrowTo(MissionPoint);
  if (TimeLeftText) TimeLeftText->SetEnabled(false);
  TextCountdown = 1.5f;
  MissionTime = 300;
  GUIControls::TotalCoins = AddCapped(GUIControls::TotalCoins, 5000);
  if (CurrentMissionInt == 9) {
    ShowText("Mission Completed. +$5000");
    CompletionCountdown = 3;
  } else {
    ShowText("Mission Completed! +$5000");
    CompletionCountdown = 1.5f;
  }
}

void CompleteMissions::CloseMission(int next, float messageTime, float completionTime) {
  CurrentMissionInt = next;
  StartCompletionCountdown = true;
  TextCountdown = messageTime;
  MissionTime = 300;
  CompletionCountdown = completionTime;
  MissionsCompleting = false;
  StartMissionCountdown = false;
  if (TimeLeftText) TimeLeftText->SetEnabled(false);
}

// Step 9, in this order; a mission closed here is seen by the later tests (a
// pistol bought earlier completes mission 3 in the frame mission 2 completes).
void CompleteMissions::DirectCompletions() {
  if (CurrentMissionInt == 2 && SaveGameScript::SavedInHouse2) {
    CurrentMissionInt = 3;
    ShowText("Mission Completed! Save the game to save the stats.");
    StartCompletionCountdown = true;
    CompletionCountdown = 3;
    TurnArrowTo(MissionPoint);
    if (TimeLeftText) TimeLeftText->SetEnabled(false);
    TextCountdown = 1.5f;
    MissionTime = 300;
    MissionsCompleting = false;
    StartMissionCountdown = false;
    ShowMarker(true);
    GUIControls::TotalCoins = AddCapped(GUIControls::TotalCoins, 10000);
    // The one save the missions make: it stores mission 3 with the other stats.
    Object* player = GetScene().Find("PlayerTransform");
    SaveGameScript* save = player ? player->GetComponent<SaveGameScript>() : nullptr;
    if (save) {
      save->SaveGameStats();
    } else {
      Rt().log.Error(
          "CompleteMissions: no SaveGameScript on an active \"PlayerTransform\"; mission 2's "
          "progress is not stored");
    }
  }
  if (CurrentMissionInt == 3 && SaveGameScript::BoughtGun1) {
    StartCountdown = true;
    // The weapon button stands in the top left corner in both layouts of the HUD.
    ShowText("Mission Completed! To switch weapons, tap the gun in the top left corner.");
    TurnArrowTo(MissionPoint);
    CloseMission(4, 5, 5);
    ShowMarker(true);
  }
  if (CurrentMissionInt == 4 && SaveGameScript::BoughtCar1 && GUIControls::DrivingMission4Car) {
    StartCountdown = true;
    ShowText("Mission Completed! +$5000");
    GUIControls::TotalCoins = AddCapped(GUIControls::TotalCoins, 5000);
    CloseMission(5, 1.5f, 1.5f);
    ShowMarker(true);
  }
  if (CurrentMissionInt == 5 && StuntScript::DidComlpete) {
    StartCountdown = true;
    ShowText("Mission Completed! +$5000");
    GUIControls::TotalCoins = AddCapped(GUIControls::TotalCoins, 5000);
    TurnArrowTo(MissionPoint);
    CloseMission(6, 1.5f, 1.5f);
    ShowMarker(true);
    SetShown(Mission8Pointred, false);
  }
  // Step 8 of this frame paid the reward: the delivery trigger raises the
  // completion request too. The delivery is spent here, so a later load of the
  // city at a stored mission 8 does not find it again.
  if (CurrentMissionInt == 8 && ObjectPickup::EnteredM10FinishPoint) {
    StartCountdown = true;
    ShowText("Mission Completed! +$5000!");
    TurnArrowTo(MissionPoint);
    CloseMission(9, 3, 1.5f);
    SetShown(Mission10FinishPoint, false);
    ShowMarker(true);
    ObjectPickup::EnteredM10FinishPoint = false;
  }
  if (CurrentMissionInt == 10 && BlowUpCar) EndOfGame();
}

// After mission 10 the marker stays hidden and pays nothing; no clock runs.
void CompleteMissions::EndOfGame() {
  StartCompletionCountdown = true;
  SetShown(Arrow, false);
  if (TimeLeftText) TimeLeftText->SetEnabled(false);
  MissionTime = 300;
  if (GameText) GameText->SetEnabled(true);
  CurrentMissionInt = 15;
  ShowText("Mission Completed.Thank you for playing!");
  TextCountdown = 4;
  CompletionCountdown = 4;
  MissionsCompleting = false;
  StartMissionCountdown = false;
}

// Step 10: the finish triggers of missions 1, 6, 7 and 9 move on to the next mission.
void CompleteMissions::FinishTriggerAdvance() {
  if (!ObjectPickup::EnteredFinish) return;
  ShowMarker(true);
  ObjectPickup::EnteredFinish = false;
  MissionsCompleting = false;
  StartMissionCountdown = false;
  switch (CurrentMissionInt) {
    case 1:
    case 6:
      CurrentMissionInt += 1;
      MissionTime = 300;
      SetShown(FinishPoint, false);
      break;
    case 7:
      CurrentMissionInt = 8;
      SetShown(Helicopter1, false);
      SetShown(Helicopter, true);
      SetShown(Mission7FinishPoint, false);
      break;
    case 9:
      CurrentMissionInt = 10;
      MissionTime = 300;
      SetShown(Mission4FinishPoint, false);
      break;
    default:
      break;
  }
}

}  // namespace bt
