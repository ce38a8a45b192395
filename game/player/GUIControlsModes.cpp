// The HUD's mode switch: on foot, driving a car, flying the helicopter.

#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/kits/vehicle/CarController.h"
#include "engine/kits/vehicle/ChaseCamera.h"
#include "engine/kits/vehicle/SkidMarks.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEmitter.h"
#include "game/cameras/CameraOrbit.h"
#include "game/city/SeekSteer.h"
#include "game/missions/CompleteMissions.h"
#include "game/player/CarEnterExit.h"
#include "game/player/CarExitSpot.h"
#include "game/player/GUIControls.h"
#include "game/vehicles/CarScript.h"
#include "game/vehicles/HelicopterControls.h"

namespace bt {

namespace {

// Missions whose car is recognised by the box collider on the car's first child.
struct MissionCarSize {
  int mission;
  Vec3 size;
  bool* driving;
};
const MissionCarSize kMissionCarSizes[] = {
    {4, {0.022f, 0.045f, 0.01f}, &GUIControls::DrivingMission4Car},
    {6, {2.4f, 1.6f, 6.3f}, &GUIControls::DrivingMission6Car},
    {9, {2.4f, 1.5f, 4.4f}, &GUIControls::DrivingMission9Car},
};

// Equal within a distance of 0.00001. A car whose first child has no box
// collider matches no size.
bool FirstChildBoxIs(const Object* car, Vec3 size) {
  if (!car || car->ChildCount() == 0) return false;
  const BoxCollider* box = car->Child(0)->GetComponent<BoxCollider>();
  return box && (box->size - size).SqrLength() < 1e-10f;
}

// A car without a CarScript cannot have blown up.
bool Exploded(const Object& car) {
  const CarScript* script = car.GetComponent<CarScript>();
  return script && script->DidExplode;
}

// What the switch needs of a car; empty when it has all of it. A car that lacks a
// part is not switched at all, so the player is never left half in it.
std::string MissingCarPart(const Object& car) {
  if (!car.GetComponent<CarController>()) return "a car controller";
  if (!car.GetComponent<RigidBody>()) return "a rigid body";
  const Object* audio = car.FindChild("CarEngineAudio");
  if (!audio || !audio->GetComponent<AudioSource>())
    return "a child \"CarEngineAudio\" with an audio source";
  const Object* wheels = car.FindChild("Wheel Colliders");
  if (!wheels || !wheels->GetComponent<BoxCollider>())
    return "a child \"Wheel Colliders\" with a box collider";
  if (!car.FindChild("CarExitPosition")) return "a child \"CarExitPosition\"";
  return {};
}

// Traffic, parked and mission cars: the tag says whose the car is. A mission car
// keeps "MissionCar"; a parked car ("Cars") has no driver to stop.
void TagCar(Object& car, const char* tag) {
  if (car.CompareTag("MissionCar")) return;
  if (car.Name() != "Cars") {
    if (auto* driver = car.GetComponent<SeekSteer>()) driver->Drive = false;
  }
  car.SetTag(tag);
  if (auto* box = car.GetComponentInChildren<BoxCollider>()) box->GetObject().SetTag(tag);
}

template <class T>
void EnableOn(const Object& o, bool enabled) {
  if (auto* c = o.GetComponent<T>()) c->SetEnabled(enabled);
}

}  // namespace

void GUIControls::OnSwitchCarClick() {
  // The car: a removed car reads as unset, an exploded one is left alone.
  Object* car = CurrentPlayer.Get();
  if (car && !Exploded(*car) && !GamePaused) {
    if (PlayerControlling && PlayerOnly) {
      EnterCar(*car);
    } else if (VehicleControlling && !PlayerOnly) {
      LeaveCar(*car);
    }
  }

  // The helicopter, once missions 1 to 7 are done.
  if (CarEnterExit::HelicopterAreaEntered) {
    if (CompleteMissions::CurrentMissionInt > 7) {
      if (FlyingHelicopter) {
        LeaveHelicopter();
      } else {
        BoardHelicopter();
      }
    } else if (PlayerOnly) {
      // Locked: say why nothing happens.
      CarEnterExit::StartHelicopterText = true;
    }
  }
  PlayClick();
}

void GUIControls::EnterCar(Object& car) {
  if (std::string missing = MissingCarPart(car); !missing.empty()) {
    Rt().log.Error("car \"" + car.Path() + "\" lacks " + missing + "; the player cannot get in");
    return;
  }
  Player->SetActive(false);
  car.GetComponent<CarController>()->SetEnabled(true);
  PlayerControls->SetActive(false);
  Canvas->SetActive(true);
  HelicopterControls->SetActive(false);

  Player->SetParent(&car);
  Player->SetLocalPosition(Vec3::Zero());
  PlayerArea->SetParent(&car);
  PlayerArea->SetRotation(car.Rotation());
  PlayerPos->SetParent(&car);
  PlayerPos->SetLocalPosition(Vec3::Zero());
  PlayerOnly = false;
  VehicleControlling = true;
  PlayerControlling = false;

  const Object& camera = PlayerCamera->GetObject();
  EnableOn<CameraOrbit>(camera, false);
  EnableOn<ChaseCamera>(camera, true);

  car.GetComponent<RigidBody>()->isKinematic = false;
  car.FindChild("CarEngineAudio")->GetComponent<AudioSource>()->SetEnabled(false);
  car.FindChild("Wheel Colliders")->GetComponent<BoxCollider>()->SetEnabled(false);
  TagCar(car, "PlayerCar");
  for (WheelCollider* wheel : car.GetComponentsInChildren<WheelCollider>()) {
    wheel->SetEnabled(true);
    auto* skid = wheel->GetObject().GetComponent<SkidMarks>();
    if (skid && !skid->IsActiveAndEnabled()) skid->SetEnabled(true);
  }
  GetCar();
  if (auto* sound = car.GetComponentInChildren<AudioSource>()) sound->SetEnabled(true);
}

void GUIControls::LeaveCar(Object& car) {
  if (std::string missing = MissingCarPart(car); !missing.empty()) {
    Rt().log.Error("car \"" + car.Path() + "\" lacks " + missing + "; the player cannot get out");
    return;
  }
  // Looked for before the player's own capsule is back in the world.
  const Vec3 exit = CarExitSpot(GetScene(), car, car.FindChild("CarExitPosition")->Position());
  Player->SetActive(true);
  car.GetComponent<CarController>()->SetEnabled(false);
  // The car is removed some time after it was left.
  if (auto* script = car.GetComponent<CarScript>()) script->DroveCar = true;
  PlayerControls->SetActive(true);
  Canvas->SetActive(false);

  // Out beside the driver's door (or the nearest free spot by the car), upright
  // and facing world forward.
  Player->SetParent(nullptr);
  Player->SetRotation(Quat::Identity());
  Player->SetPosition(exit);
  ReturnRiders();
  PlayerControlling = true;
  VehicleControlling = false;

  const Object& camera = PlayerCamera->GetObject();
  EnableOn<CameraOrbit>(camera, true);
  EnableOn<ChaseCamera>(camera, false);

  RigidBody* body = car.GetComponent<RigidBody>();
  body->isKinematic = false;
  body->drag = 1;
  body->angularDrag = 1;
  for (ParticleEmitter* emitter : GetScene().FindComponents<ParticleEmitter>()) {
    if (emitter->emit) emitter->emit = false;
  }
  if (Object* skidSound = car.FindChild("skidSound")) {
    if (auto* source = skidSound->GetComponent<AudioSource>()) source->volume = 0;
  }
  car.FindChild("Wheel Colliders")->GetComponent<BoxCollider>()->SetEnabled(true);
  for (WheelCollider* wheel : car.GetComponentsInChildren<WheelCollider>()) {
    wheel->SetEnabled(false);
    auto* skid = wheel->GetObject().GetComponent<SkidMarks>();
    if (skid && skid->IsActiveAndEnabled()) {
      skid->SetEnabled(false);
      wheel->steerAngle = 0;
      wheel->brakeTorque = 100;
    }
  }
  TagCar(car, "AICars");
  GetCar();
  ResetAnimator();
  if (auto* sound = car.GetComponentInChildren<AudioSource>()) sound->SetEnabled(false);
}

void GUIControls::LeaveHelicopter() {
  Player->SetActive(true);
  EnableOn<bt::HelicopterControls>(*Helicopter, false);
  Object& heliCamera = HelicopterCamera->GetObject();
  heliCamera.SetActive(false);
  heliCamera.GetComponent<AudioListener>()->SetEnabled(false);
  const Object& camera = PlayerCamera->GetObject();
  EnableOn<CameraOrbit>(camera, true);
  camera.GetComponent<AudioListener>()->SetEnabled(true);
  HelicopterCamera->SetEnabled(false);
  PlayerCamera->SetEnabled(true);
  HelicopterControls->SetActive(false);
  PlayerControls->SetActive(true);

  Player->SetParent(nullptr);
  Player->SetRotation(Quat::Identity());
  Player->SetPosition(Helicopter->FindChild("HelicopterExitPosition")->Position());
  ReturnRiders();
  FlyingHelicopter = false;
  PlayerControlling = true;
  VehicleControlling = false;
  ResetAnimator();
  Helicopter->GetComponent<AudioSource>()->SetEnabled(false);
}

void GUIControls::BoardHelicopter() {
  Object& heliCamera = HelicopterCamera->GetObject();
  heliCamera.GetComponent<AudioListener>()->SetEnabled(true);
  const Object& camera = PlayerCamera->GetObject();
  camera.GetComponent<AudioListener>()->SetEnabled(false);
  EnableOn<CameraOrbit>(camera, false);
  heliCamera.SetActive(true);
  HelicopterCamera->SetEnabled(true);
  PlayerCamera->SetEnabled(false);
  EnableOn<bt::HelicopterControls>(*Helicopter, true);
  HelicopterControls->SetActive(true);
  Canvas->SetActive(false);

  Player->SetParent(Helicopter.Get());
  Player->SetLocalPosition(Vec3::Zero());
  PlayerArea->SetParent(Helicopter.Get());
  PlayerArea->SetRotation(Helicopter->Rotation());
  PlayerPos->SetParent(Helicopter.Get());
  PlayerPos->SetLocalPosition(Vec3::Zero());
  Player->SetActive(false);
  PlayerControls->SetActive(false);
  FlyingHelicopter = true;
  PlayerOnly = false;
  PlayerControlling = false;
  if (auto* sound = Helicopter->GetComponentInChildren<AudioSource>()) sound->SetEnabled(true);
  // The button stays for getting out again.
  CarEnterExit::ShowEnterExitButton = true;
  VehicleControlling = true;
}

// The vehicle area and the position marker go back onto the walking player.
void GUIControls::ReturnRiders() {
  PlayerArea->SetParent(Player.Get());
  PlayerArea->SetPositionAndRotation(Player->Position(), Player->Rotation());
  PlayerPos->SetParent(Player.Get());
  PlayerPos->SetLocalPosition(Vec3::Zero());
  PlayerOnly = true;
}

// Runs after the player was hidden on getting in and shown on getting out, so the
// flags end true while the player sits in the recognised car.
void GUIControls::GetCar() {
  if (!CompleteMissions::MissionsCompleting) return;
  const int mission = CompleteMissions::CurrentMissionInt;
  const bool onFoot = Player->ActiveSelf();
  if (mission == 1 && CurrentPlayer && CurrentPlayer->Name() == "Mission1Car") {
    DrivingMission1Car = true;
    if (onFoot) DrivingMission1Car = false;
  }
  for (const MissionCarSize& m : kMissionCarSizes) {
    if (mission != m.mission) continue;
    if (onFoot) *m.driving = false;
    if (!onFoot && FirstChildBoxIs(CurrentPlayer.Get(), m.size)) *m.driving = true;
  }
}

void GUIControls::ResetAnimator() {
  weaponSelection_.ResetAnimator();
}

}  // namespace bt
