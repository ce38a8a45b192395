#include "game/player/CarEnterExit.h"

#include "engine/core/Runtime.h"
#include "engine/kits/vehicle/ChaseCamera.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Label.h"
#include "game/player/GUIControls.h"
#include "game/vehicles/CarScript.h"
#include "game/vehicles/RotateWheels.h"

namespace bt {

namespace {

constexpr float kHelicopterTextSeconds = 3;
constexpr const char* kHelicopterLocked = "To unlock this helicopter, complete mission 7.";

}  // namespace

void CarEnterExit::OnSceneStart() {
  InDangerZone = false;
  InBombZone = false;
  StartTextCountdown = false;
  StartHelicopterText = false;
  ShowEnterExitButton = false;
  HelicopterTextTimer = kHelicopterTextSeconds;
}

void CarEnterExit::OnTriggerEnter(Collider& other) {
  Object& area = other.GetObject();
  const std::string& name = area.Name();
  if (name == "EnterArea") {
    // An exploded car cannot be claimed; a car without a CarScript has not exploded.
    const CarScript* script = area.GetComponentInParent<CarScript>();
    Object* car = area.Parent();
    if (car && !(script && script->DidExplode)) {
      CurrentPlayer = car;
      // A car the player walks up to stops spinning its wheels.
      if (car->Name() != "Cars" && !car->CompareTag("MissionCar")) {
        if (auto* wheels = car->GetComponentInChildren<RotateWheels>()) wheels->SetEnabled(false);
      }
      if (auto* chase = Camera->GetComponent<ChaseCamera>()) chase->target = car;
      GUIControls::CurrentPlayer = car;
      ShowEnterExitButton = true;
    }
  }
  if (name == "HelicopterArea") {
    HelicopterAreaEntered = true;
    ShowEnterExitButton = true;
  }
  if (name == "DangerZone") {
    InDangerZone = true;
    // Walking up to the bomb mission's car asks once for its hint (go nearer).
    StartTextCountdown = true;
  }
  if (name == "BombZone") InBombZone = true;
}

// A car removed while the player stands in its entry area (a wreck, a car left
// earlier) is left too: the engine reports leaving a removed collider's volume.
void CarEnterExit::OnTriggerLeave(Collider& other) {
  const std::string& name = other.GetObject().Name();
  if (name == "EnterArea") {
    CurrentPlayer = nullptr;
    ShowEnterExitButton = false;
  }
  if (name == "DangerZone") InDangerZone = false;
  if (name == "BombZone") InBombZone = false;
  if (name == "HelicopterArea") {
    HelicopterAreaEntered = false;
    ShowEnterExitButton = false;
  }
}

void CarEnterExit::OnFrame() {
  if (StartHelicopterText) {
    HelicopterTextTimer -= Rt().time.deltaTime;
    HelicopterText->SetEnabled(true);
    HelicopterText->text = kHelicopterLocked;
  }
  if (HelicopterTextTimer <= 0) {
    HelicopterText->SetEnabled(false);
    StartHelicopterText = false;
    HelicopterTextTimer = kHelicopterTextSeconds;
  }
}

}  // namespace bt
