#include "game/missions/ObjectPickup.h"

#include <string>

#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "game/missions/CompleteMissions.h"
#include "game/player/GUIControls.h"

namespace bt {
namespace {

void Hide(const Ref<Object>& target) {
  if (target) target->SetActive(false);
}

struct Package {
  const char* place;
  bool* pickedUp;
  Ref<Object> ObjectPickup::*box;
};
const Package kPackages[] = {
    {"PickUpPoint1", &ObjectPickup::PickedUpBox1, &ObjectPickup::Mission8Box1},
    {"PickUpPoint2", &ObjectPickup::PickedUpBox2, &ObjectPickup::Mission8Box2},
    {"PickUpPoint3", &ObjectPickup::PickedUpBox3, &ObjectPickup::Mission8Box3},
};

}  // namespace

void ObjectPickup::RaiseFinish() {
  EnteredFinish = true;
  CanStartCompletionCountdown = true;
}

void ObjectPickup::OnFrame() {
  if (CompleteMissions::MissionsCompleting || !FinishPoint || !FinishPoint->ActiveSelf()) return;
  FinishPoint->SetActive(false);
  // What lies at a pickup goes with its trigger: left in view, it could not be
  // picked up until its mission starts again and shows both.
  if (FinishPoint == Mission7PickUpPoint) Hide(Mission7Box);
  if (FinishPoint == Mission5PickUpPoint) Hide(Mission5Bomb);
}

void ObjectPickup::OnTriggerEnter(Collider& other) {
  const std::string& place = GetObject().Name();
  const Object& o = other.GetObject();
  const int mission = CompleteMissions::CurrentMissionInt;
  const bool running = CompleteMissions::MissionsCompleting;

  if (o.CompareTag("Player") || o.CompareTag("PlayerCar") ||
      (o.CompareTag("MissionCar") && running)) {
    if (place == "FinishPoint") {
      if (mission == 1 && GUIControls::DrivingMission1Car) RaiseFinish();
      if (mission == 7) RaiseFinish();
      if (mission == 9) RaiseFinish();
    }
    if (place == "Mission6Pointred" && mission == 6 && GUIControls::DrivingMission6Car)
      RaiseFinish();
    // The box and the bomb count whenever their trigger is live.
    if (place == "Mission7PickUpPoint") {
      PickedUpBox = true;
      StartPickupCountdown = true;
      Hide(Mission7PickUpPoint);
      Hide(Mission7Box);
      CanStartCompletionCountdown = false;
    }
    if (place == "Mission5PickUpPoint") {
      PickedUpBomb = true;
      StartPickupCountdown = true;
      Hide(Mission5Bomb);
      Hide(Mission5PickUpPoint);
    }
  }
  if (!running) return;
  // Packages and their delivery count only for the helicopter.
  if (o.Layer() == Layers::Find("Helicopter")) {
    for (const Package& p : kPackages) {
      if (place == p.place) {
        *p.pickedUp = true;
        Hide(this->*p.box);
      }
    }
    // Only in mission 8: a delivery left over from an earlier run of the city
    // must not complete mission 8 at once, nor pay in missions 9 and 10.
    if (place == "Mission10FinishPoint" && mission == 8) {
      EnteredM10FinishPoint = true;
      CanStartCompletionCountdown = true;
    }
  }
  // The police car ("CopCar") passing a pickup in mission 2 raises nothing:
  // mission 2 ends by saving in building 2, so paying here would pay for nothing.
}

}  // namespace bt
