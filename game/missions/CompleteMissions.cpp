// CompleteMissions: scene start, starting a mission at the marker, the frame
// order with its three timers, and failure.

#include "game/missions/CompleteMissions.h"

#include <cstdio>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/SceneErrors.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/missions/ObjectPickup.h"
#include "game/player/GUIControls.h"

namespace bt {
namespace {

using Target = Ref<Object> CompleteMissions::*;

// What entering the marker sets up for each mission: the goal, and the objects
// shown and hidden. Mission 8 alone runs a longer clock.
struct MissionStart {
  const char* text;
  float missionTime;  // seconds; 0 keeps the 300 every mission end leaves
  Target show[3];
  Target hide[2];
};

const MissionStart kMissionStarts[10] = {
    {"Mission 1: Get the car and\ndrive it to its destination.",
     0,
     {&CompleteMissions::Mission1Car, &CompleteMissions::Arrow},
     {}},
    {"Mission 2: Buy a building and save a game there.", 0, {&CompleteMissions::Arrow}, {}},
    {"Mission 3: Buy a gun from the weapon store.", 0, {&CompleteMissions::Arrow}, {}},
    {"Mission 4: Buy a car from the garage.", 0, {&CompleteMissions::Arrow}, {}},
    {"Mission 5: Get a car and complete a stunt.",
     0,
     {&CompleteMissions::Mission8Pointred},
     {&CompleteMissions::Arrow}},
    {"Mission 6: Find and steal a police car and drive it to the garage.",
     0,
     {&CompleteMissions::Arrow},
     {}},
    {"Mission 7: Pick up the box and take it to the mountains.",
     0,
     {&CompleteMissions::Mission7PickUpPoint, &CompleteMissions::Mission7Box,
      &CompleteMissions::Arrow},
     {}},
    {"Mission 8: Get the helicopter and pick up the packages from the buildings.",
     400,
     {&CompleteMissions::Helicopter, &CompleteMissions::Arrow, &CompleteMissions::Mission10},
     {&CompleteMissions::Helicopter1}},
    {"Mission 9: Find the buggy in the mountains.",
     0,
     {&CompleteMissions::Buggy, &CompleteMissions::Arrow},
     {}},
    {"Mission 10: Pick up the bomb and set it up under a car.",
     0,
     {&CompleteMissions::Arrow, &CompleteMissions::Mission5PickUpPoint,
      &CompleteMissions::Mission5Satchel},
     {}},
};

void SetLabelShown(const Ref<Label>& label, bool shown) {
  if (label) label->SetEnabled(shown);
}

}  // namespace

void CompleteMissions::SetShown(const Ref<Object>& target, bool shown) {
  if (target) target->SetActive(shown);
}

void CompleteMissions::ShowText(const char* text) {
  if (!GameText) return;
  GameText->SetEnabled(true);
  GameText->text = text;
}

void CompleteMissions::ShowMarker(bool shown) {
  if (auto* mesh = GetObject().GetComponent<MeshRenderer>()) mesh->SetEnabled(shown);
  if (auto* capsule = GetObject().GetComponent<CapsuleCollider>()) capsule->SetEnabled(shown);
}

bool CompleteMissions::LookUp(const char* name, Ref<Object>& into) {
  into = GetScene().Find(name);
  if (into) return true;
  SwitchOffForScene(*this, std::string("no active object named \"") + name + "\"");
  return false;
}

void CompleteMissions::OnSceneStart() {
  Prefs& prefs = Rt().Service<Prefs>();
  ShownMissionsTextInt = prefs.GetInt("ShownMissionsTextInt");
  if (BlowBomb) {
    Ref<CompleteMissions> self(this);
    BlowBomb->AddListener([self] {
      if (self) self->OnBlowBombClick();
    });
  }
  // The first play of the game (the store's flag) in this run of the program.
  if (ShownMissionsTextInt == 0 && !ShownMissionsText) {
    StartCountdown = true;
    ShowText("Enter the red marker to start completing missions");
    ObjectPickup::StartPickupCountdown = false;
    TextCountdown = 3;
    ShownMissionsText = true;
    prefs.SetInt("ShownMissionsTextInt", 1);
  }
  SetLabelShown(TimeLeftText, false);
  if (!LookUp("Mission1Car", Mission1Car) || !LookUp("Mission6Pointred", Mission6Pointred) ||
      !LookUp("Mission7Box", Mission7Box))
    return;
  SetShown(Mission1Car, false);
  SetShown(Mission6Pointred, false);
  SetShown(Mission7Box, false);
  SetShown(Mission10, false);
  MissionsCompleting = false;
  StartMissionCountdown = false;
  StartCompletionCountdown = false;
  EnteredBuggy = false;
  SetBomb = false;
  BlowUpCar = false;
  DrivingAnyCar = false;
  CurrentMissionInt = prefs.GetInt("CurrentMissionInt");
  if (CurrentMissionInt == 0) {
    CurrentMissionInt = 1;
    prefs.SetInt("CurrentMissionInt", 1);
  }
  SetShown(Buggy, CurrentMissionInt == 9);
  if (CurrentMissionInt >= 8) {
    SetShown(Helicopter1, false);
    SetShown(Helicopter, true);
  }
  // The game is over: the marker (this object, so the missions' frame stops
  // with it) and the arrow go.
  if (CurrentMissionInt >= 15) {
    SetShown(Arrow, false);
    SetShown(MissionPoint, false);
  }
}

void CompleteMissions::OnTriggerEnter(Collider& other) {
  if (!Enabled()) return;
  Object& o = other.GetObject();
  // On foot the player's capsule enters; in a car or the helicopter the player
  // object is switched off and the vehicle-mode area riding on the vehicle does.
  const bool onFoot = o.CompareTag("Player");
  if (!onFoot && !o.CompareTag("PlayerArea")) return;
  if (DrivingAnyCar) {
    ShowText("Step out of the vehicle to complete missions");
    stepOutShownFor_ = &o;
    return;
  }
  // Past mission 10 (15 once the game is over) there is nothing to start.
  if (!onFoot || MissionsCompleting || CurrentMissionInt < 1 || CurrentMissionInt > 10) return;
  StartMission();
}

void CompleteMissions::OnTriggerLeave(Collider& other) {
  if (!stepOutShownFor_ || stepOutShownFor_.Get() != &other.GetObject()) return;
  SetLabelShown(GameText, false);
  stepOutShownFor_ = nullptr;
}

void CompleteMissions::StartMission() {
  MissionsCompleting = true;
  StartCountdown = true;
  SetLabelShown(GameText, true);
  StartMissionCountdown = true;
  SetLabelShown(TimeLeftText, true);
  const MissionStart& m = kMissionStarts[CurrentMissionInt - 1];
  ShowText(m.text);
  if (m.missionTime > 0) MissionTime = m.missionTime;
  for (Target t : m.hide) {
    if (t) SetShown(this->*t, false);
  }
  for (Target t : m.show) {
    if (t) SetShown(this->*t, true);
  }
  TextCountdown = 4;
}

void CompleteMissions::OnFrame() {
  // The marker starts no mission while the player sits in a car or the helicopter.
  DrivingAnyCar = !GUIControls::PlayerOnly;
  // 1, 2: the arrow's carrier and idle target; the running mission's guidance.
  ArrowCarrier();
  if (MissionsCompleting) Guidance();
  // 3: timers.
  RunTimers(Rt().time.DeltaTime());
  // 4: message expiry.
  if (TextCountdown <= 0) {
    SetLabelShown(GameText, false);
    TextCountdown = 4;
    StartCountdown = false;
  }
  // 5: failure.
  if (MissionTime <= 0 && MissionsCompleting) FailMission();
  // 6: completion-message expiry.
  if (CompletionCountdown <= 0) {
    SetLabelShown(GameText, false);
    CompletionCountdown = 3;
    StartCompletionCountdown = false;
    ObjectPickup::CanStartCompletionCountdown = false;
  }
  // 7: a second after the start the marker hides until the mission ends.
  if (TextCountdown <= 3 && MissionsCompleting) ShowMarker(false);
  if (DrivingAnyCar && CurrentMissionInt == 3 && ObjectPickup::StartPickupCountdown) {
    StartCountdown = true;
    ShowText("Now drive it to its destination");
    ObjectPickup::StartPickupCountdown = false;
    TextCountdown = 3;
  }
  // 8 to 11: each reads what the earlier ones left in this frame.
  FinishTriggerMessage();
  DirectCompletions();
  FinishTriggerAdvance();
  BombButtonImage();
}

void CompleteMissions::RunTimers(float deltaTime) {
  if (StartCountdown) TextCountdown -= deltaTime;
  if (StartMissionCountdown) {
    MissionTime -= deltaTime;
    if (TimeLeftText) {
      char clock[32];
      std::snprintf(clock, sizeof clock, "Time: %.1fs", static_cast<double>(MissionTime));
      TimeLeftText->text = clock;
    }
  }
  if (StartCompletionCountdown) CompletionCountdown -= deltaTime;
}

void CompleteMissions::FailMission() {
  ShowText("Didn't complete mission.");
  StartCompletionCountdown = true;
  StartMissionCountdown = false;
  MissionTime = 300;
  MissionsCompleting = false;
  TurnArrowTo(MissionPoint);
  SetLabelShown(TimeLeftText, false);
  ShowMarker(true);
  // Only the box goes back; packages and the bomb stay picked up.
  ObjectPickup::PickedUpBox = false;
}

}  // namespace bt
