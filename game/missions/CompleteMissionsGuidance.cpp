// CompleteMissions: guidance while a mission runs (frame steps 1, 2 and 11):
// the arrow, the per-mission rows, the police-car search and the bomb button.

#include <vector>

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Runtime.h"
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

namespace bt {

namespace {

// Where the arrow rides in front of its carrier, in the carrier's frame.
const Vec3 kOnFootArrow{0, 0.5f, 1};
// In front of the helicopter camera it rides where it does on foot: as far ahead,
// and at the same place on screen under that camera's narrower view at rest
// (50 degrees to the player camera's 60). (0, 0.09, 0.19) would put it 0.21 m
// ahead, inside that camera's near plane (0.3 m), never seen, since our objects
// do not pass their scale on to their children; and its direction lies on the
// top edge of the narrower view.
const Vec3 kHelicopterArrow{0, 0.42f, 1.04f};

}  // namespace

void CompleteMissions::TurnArrowTo(const Ref<Object>& target) {
  // A wrecked mission car may be gone: the arrow keeps its direction.
  if (!Arrow || !target) return;
  Arrow->LookAt(target->Position(), Vec3::Up());
  ArrowTarget = target;
}

// Step 1. While the player drives a car the arrow keeps its last carrier.
void CompleteMissions::ArrowCarrier() {
  if (!Arrow) return;
  if (GUIControls::PlayerControlling && Arrow->Parent() != PlayerCamera.Get()) {
    Arrow->SetParent(PlayerCamera.Get(), true);
    Arrow->SetLocalPosition(kOnFootArrow);
    DrivingAnyCar = false;
  }
  if (GUIControls::FlyingHelicopter && Arrow->Parent() != HelicopterCamera.Get()) {
    Arrow->SetParent(HelicopterCamera.Get(), true);
    Arrow->SetLocalPosition(kHelicopterArrow);
  }
  if (!MissionsCompleting && CurrentMissionInt <= 10) TurnArrowTo(MissionPoint);
}

// Step 2: the rows of the running mission, each tested by itself, in order.
void CompleteMissions::Guidance() {
  switch (CurrentMissionInt) {
    case 1:
      GuideMission1();
      break;
    case 2:
      if (!SaveGameScript::SavedInHouse2) TurnArrowTo(House);
      break;
    case 3:
      TurnArrowTo(GunStoreScript::EnteredGunStore ? WeaponShopPistol : WeaponShopEnter);
      break;
    case 4:
      GuideMission4();
      break;
    case 5:
      GuideMission5();
      break;
    case 6:
      GuideMission6();
      break;
    case 7:
      if (!ObjectPickup::PickedUpBox) {
        TurnArrowTo(Mission7Box);
      } else {
        SetShown(Mission7FinishPoint, true);
        TurnArrowTo(Mission7FinishPoint);
      }
      break;
    case 8:
      GuideMission8();
      break;
    case 9:
      GuideMission9();
      break;
    case 10:
      GuideMission10();
      break;
    default:
      break;
  }
}

void CompleteMissions::GuideMission1() {
  if (!GUIControls::DrivingMission1Car) {
    TurnArrowTo(Mission1Car);
    SetShown(FinishPoint, false);
    return;
  }
  SetShown(FinishPoint, true);
  if (!DrivingCar1) {
    StartCountdown = true;
    ShowText("Now drive the car to its destination");
    ObjectPickup::StartPickupCountdown = false;
    TextCountdown = 3;
    DrivingCar1 = true;
  }
  TurnArrowTo(FinishPoint);
}

// Mission 4 leads into the garage, to the car for sale, out again and to the
// bought car waiting outside.
void CompleteMissions::GuideMission4() {
  const bool inGarage = GarageScript::EnteredGarage;
  const bool bought = SaveGameScript::BoughtCar1;
  if (!bought) {
    TurnArrowTo(inGarage ? BuyCar1 : GarageEnter);
  } else {
    TurnArrowTo(inGarage ? GarageExit : Mission7Car);
  }
}

void CompleteMissions::GuideMission5() {
  if (GUIControls::PlayerOnly) {
    SetShown(Arrow, false);
  } else if (!StuntScript::EnteredStunts) {
    SetShown(Arrow, true);
    TurnArrowTo(Mission8Stunt);
  }
}

void CompleteMissions::GuideMission6() {
  if (GUIControls::DrivingMission6Car) {
    SetShown(Mission6Pointred, true);
    TurnArrowTo(Mission6Pointred);
    return;
  }
  // The frame that finds the car does not turn the arrow; the next one does.
  if (!PoliceCar1) {
    SearchPoliceCar();
  } else {
    TurnArrowTo(PoliceCar1);
  }
  SetShown(Mission6Pointred, false);
}

// The police car is the first parked car with an animation component under
// "AI" (the second when the first's object is switched off).
void CompleteMissions::SearchPoliceCar() {
  Object* ai = GetScene().Find("AI");
  if (!ai) return;
  const std::vector<ClipPlayer*> players = ai->GetComponentsInChildren<ClipPlayer>();
  if (players.empty()) return;
  Object* car = &players[0]->GetObject();
  if (!car->ActiveInHierarchy()) {
    // No second one: nothing is stored, and the next frame searches again.
    if (players.size() < 2) return;
    car = &players[1]->GetObject();
  }
  PoliceCar1 = car;
}

// Packages in the order 1, 2, 3, then the delivery; each passed point hides.
// Packages picked up in an earlier attempt (or before a reload) count.
void CompleteMissions::GuideMission8() {
  if (!GUIControls::FlyingHelicopter) {
    TurnArrowTo(Helicopter);
  } else if (!ObjectPickup::PickedUpBox1) {
    TurnArrowTo(Mission10PickupPoint1);
  } else if (!ObjectPickup::PickedUpBox2) {
    TurnArrowTo(Mission10PickUpPoint2);
    SetShown(Mission10PickupPoint1, false);
  } else if (!ObjectPickup::PickedUpBox3) {
    TurnArrowTo(Mission10PickUpPoint3);
    SetShown(Mission10PickUpPoint2, false);
  } else if (!ObjectPickup::EnteredM10FinishPoint) {
    TurnArrowTo(Mission10FinishPoint);
    SetShown(Mission10PickUpPoint3, false);
  }
}

void CompleteMissions::GuideMission9() {
  const bool driving = GUIControls::DrivingMission9Car;
  if (!driving) {
    TurnArrowTo(Buggy);
  } else {
    SetShown(Mission4FinishPoint, true);
    TurnArrowTo(Mission4FinishPoint);
  }
  // Each entry into and exit from the buggy gives its hint.
  if (driving && !EnteredBuggy) {
    StartCountdown = true;
    ShowText("Now drive the buggy to the city.");
    EnteredBuggy = true;
    TextCountdown = 3;
  }
  if (EnteredBuggy && !driving) {
    StartCountdown = true;
    ShowText("Enter the buggy.");
    EnteredBuggy = false;
    TextCountdown = 3;
  }
}

// Walking into the danger zone asks for the hint that sends the player close
// to the car (CarEnterExit raises the request); it shows with the bomb in hand.
void CompleteMissions::GuideMission10() {
  const bool inDanger = CarEnterExit::InDangerZone;
  TurnArrowTo(ObjectPickup::PickedUpBomb ? Mission5Car : Mission5Satchel);
  if (ObjectPickup::StartPickupCountdown) {
    StartCountdown = true;
    ShowText("Now set it up under the car.");
    ObjectPickup::StartPickupCountdown = false;
    TextCountdown = 3;
    SetShown(Mission5Car, true);
  }
  if (inDanger && !CarEnterExit::InBombZone && CarEnterExit::StartTextCountdown &&
      ObjectPickup::PickedUpBomb) {
    StartCountdown = true;
    ShowText("Go near the car and tap the button to set the bomb.");
    CarEnterExit::StartTextCountdown = false;
    TextCountdown = 2;
  }
  if (inDanger && SetBomb) {
    StartCountdown = true;
    ShowText("Get away from the car and tap the button to detonate the bomb.");
    CarEnterExit::StartTextCountdown = false;
    TextCountdown = 1;
    SetShown(Arrow, false);
    SetShown(Mission5BombInHand, false);
  }
}

// Step 11: the button shows inside the bomb zone with the bomb in hand, and
// stays up once the bomb is set, until it is pressed outside the danger zone.
void CompleteMissions::BombButtonImage() {
  if (CurrentMissionInt != 10 || !BlowBomb) return;
  RawImage* image = BlowBomb->GetObject().GetComponent<RawImage>();
  if (!image) return;
  if (CarEnterExit::InBombZone && ObjectPickup::PickedUpBomb) image->SetEnabled(true);
  if (!CarEnterExit::InDangerZone && !SetBomb) image->SetEnabled(false);
}

void CompleteMissions::OnBlowBombClick() {
  if (CurrentMissionInt != 10) return;
  if (!BlowUpCar) SetBomb = true;
  if (!SetBomb || CarEnterExit::InDangerZone) return;
  BlowUpCar = true;
  SetShown(Mission5Bomb, true);
  SetShown(Mission5Fire, true);
  if (Mission5Car) {
    if (auto* body = Mission5Car->GetComponentInChildren<MeshRenderer>())
      body->material = CarBlownMaterial;
  }
  if (BlowBomb) BlowBomb->SetEnabled(false);
}

}  // namespace bt
