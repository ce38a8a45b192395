#include "game/vehicles/CarScript.h"

#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneErrors.h"
#include "engine/kits/vehicle/CarController.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "game/city/CarSpawnScript.h"
#include "game/city/SeekSteer.h"
#include "game/vehicles/RotateWheels.h"

namespace bt {

namespace {

// The spawner's copies of its templates "Car": the only cars it counts.
constexpr std::string_view kTrafficCopy = "Car(Clone)";

// Names a colliding body must carry for the crash rule to look at it.
bool IsCarName(std::string_view name) {
  return name == "Car" || name == "Car(Clone)" || name == "CarCollider" || name == "Cars";
}

bool IsPlayerTag(const Object& o) {
  return o.CompareTag("PlayerCar") || o.CompareTag("Player");
}

}  // namespace

bool CarScript::NamedCars() const {
  return GetObject().Name() == "Cars";
}

float CarScript::DistanceToPlayer() const {
  return Distance(GetObject().Position(), Player->Position());
}

void CarScript::OnSceneStart() {
  Object& car = GetObject();
  auto* controller = car.GetComponent<CarController>();
  const char* missing = nullptr;
  if (!car.GetComponent<RigidBody>()) {
    missing = "the car has no RigidBody";
  } else if (!controller) {
    missing = "the car has no CarController";
  } else if (!car.FindChild("Bomb")) {
    missing = "the car has no child \"Bomb\"";
  } else if (!car.FindChild("CarCollider")) {
    missing = "the car has no child \"CarCollider\"";
  } else if (!NamedCars() && !car.GetComponent<SeekSteer>()) {
    missing = "a car not named \"Cars\" needs a SeekSteer";
  } else if (!NamedCars() && !car.GetComponentInChildren<RotateWheels>(true)) {
    missing = "a car not named \"Cars\" needs a RotateWheels below it";
  }
  if (missing) {
    SwitchOffForScene(*this, missing);
    return;
  }
  body_ = car.GetComponent<RigidBody>();

  CarTotals = 100;
  DroveTimer = 10;
  DestroyTimer = 10;
  Player = GetScene().Find("PlayerPos");

  Random& random = Rt().random;
  Object& audio = GetScene().CreateObject("CarEngineAudio", &car);
  audio.SetLocalPosition(Vec3::Zero());
  EngineAudio = &audio;
  auto* source = audio.AddComponent<AudioSource>();
  source->loop = true;
  source->volume = 0.3f;
  source->maxDistance = static_cast<float>(random.Range(15, 24));
  source->spatialBlend = 1;
  source->priority = random.Range(120, 240);
  source->rolloff = AudioRolloff::Linear;
  EngineAudioClip = controller->engineClip;
  source->clip = EngineAudioClip;
  source->Play();
  engineSource_ = source;

  Pitch = random.Range(0.5f, 0.8f);
  DistanceTimer = 5;
  Accelerating = true;
  CalculatePitch = Player && DistanceToPlayer() <= 40;
}

void CarScript::UpdateEnginePitch(float dt) {
  const float speed = body_ ? body_->Velocity().Length() : 0.0f;
  if (AccelerationTimer < 0) {
    // True when the car was faster at the last sample: a car slowing down
    // revs up, one at a steady speed winds down.
    Accelerating = Acceleration > speed;
    Acceleration = speed;
    AccelerationTimer = 0.5f;
  } else {
    AccelerationTimer -= dt;
  }
  if (Accelerating) {
    // The frame time is the easing factor itself, unclamped.
    Magnitude = Magnitude + (0.6f - Magnitude) * dt;
    if (speed * 10 < 0.1f) Accelerating = false;
  } else {
    Magnitude = Magnitude - Magnitude * dt;
  }
  if (engineSource_) engineSource_->pitch = Pitch + Magnitude;
}

void CarScript::Explode() {
  Object& car = GetObject();
  if (body_ && body_->isKinematic) body_->isKinematic = false;
  if (Object* bomb = car.FindChild("Bomb")) bomb->SetActive(true);
  if (auto* look = car.GetComponentInChildren<MeshRenderer>()) look->material = ExplosionMaterial;
  if (!NamedCars()) {
    if (auto* wheels = car.GetComponentInChildren<RotateWheels>()) wheels->SetEnabled(false);
    if (auto* driver = car.GetComponent<SeekSteer>()) {
      driver->Drive = false;
      driver->SetEnabled(false);
    }
  }
  if (auto* controller = car.GetComponent<CarController>()) controller->SetEnabled(false);
  DidExplode = true;
}

void CarScript::RemoveCar() {
  Object& car = GetObject();
  // A car can meet two removal rules in one step (two crash contacts, a wreck
  // the player had also driven); it goes, and leaves the count, once.
  if (removing_ || car.PendingRemoval()) return;
  removing_ = true;
  if (car.Name() == kTrafficCopy) CarSpawnScript::TotalCars -= 1;
  GetScene().Remove(car);
}

void CarScript::RunRemovalCountdown(float& timer, float dt, bool wreck) {
  timer -= dt;
  if (timer > 0.1f) return;
  if (DistanceToPlayer() <= 40) {
    timer = 10;  // the player is still near: wait another 10 s
    return;
  }
  // In the last 0.1 s the body collider is moved out of the way; the -1 in its
  // y (wrecks) or z (left cars) marks the move as made.
  if (auto* shell = GetObject().GetComponentInChildren<BoxCollider>()) {
    const Vec3 c = shell->center;
    if (wreck && c.y != -1) shell->center = {c.x + 50, -1, -1};
    if (!wreck && c.z != -1) shell->center = {c.x + 50, c.y + 50, -1};
  }
  if (timer <= 0) RemoveCar();
}

void CarScript::OnFrame() {
  Object& car = GetObject();
  const float dt = Rt().time.deltaTime;

  if (CalculatePitch && !DroveCar && CarTotals > 0) UpdateEnginePitch(dt);

  DistanceTimer -= dt;
  if (DistanceTimer <= 0) {
    DistanceTimer = 5;
    if (Player) CalculatePitch = DistanceToPlayer() <= 50;
  }

  if (CarTotals <= 0 && !DidExplode) Explode();

  // Wreck removal, from the frame of the explosion on.
  if ((CarTotals <= 0 || DidExplode) && Player) {
    if (!car.CompareTag("AICars")) {
      car.SetTag("AICars");
      if (Object* shell = car.FindChild("CarCollider")) shell->SetTag("AICars");
    }
    RunRemovalCountdown(DestroyTimer, dt, true);
  }

  if (StartDriveTimer) {
    DriveTimer -= dt;
    if (DriveTimer <= 0) {
      auto* driver = car.GetComponent<SeekSteer>();
      bool blocked = false;
      if (driver) {
        for (bool inArea : driver->InArea) blocked = blocked || inArea;
      }
      if (blocked) {
        DriveTimer = 1;  // something is still in the way: look again in a second
      } else {
        if (auto* wheels = car.GetComponentInChildren<RotateWheels>()) wheels->SetEnabled(true);
        if (body_) body_->isKinematic = false;
        if (driver) driver->CanDrive = true;
        StartDriveTimer = false;
      }
    }
  }

  if (DroveCar && Player) RunRemovalCountdown(DroveTimer, dt, false);
}

void CarScript::OnCollision(const Collision& collision) {
  // The crash rule looks at the car on the other side (the object of its rigid
  // body), not at the collider that touched.
  Object* other = collision.bodyObject;
  if (!other || !IsCarName(other->Name())) return;
  if (DidExplode) return;
  auto* otherCar = other->GetComponent<CarScript>();
  if (!otherCar || otherCar->DidExplode) return;
  if (IsPlayerTag(GetObject()) || IsPlayerTag(*other)) return;
  if (Player && DistanceToPlayer() > 15) RemoveCar();
}

}  // namespace bt
