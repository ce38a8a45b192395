#include "game/city/SeekSteer.h"

#include <optional>

#include "engine/core/Runtime.h"
#include "engine/core/SceneErrors.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/RawImage.h"
#include "game/vehicles/CarScript.h"
#include "game/vehicles/RotateWheels.h"

namespace bt {

void SeekSteer::OnSceneStart() {
  Object& car = GetObject();
  // What the car must carry; without it the driver cannot work, so it stays off.
  const char* problem = nullptr;
  if (!WaypointsObject) {
    problem = "no route (WaypointsObject)";
  } else if (!car.GetComponent<RigidBody>()) {
    problem = "no RigidBody on the car";
  } else if (!car.GetComponent<CarScript>()) {
    problem = "no CarScript on the car (it restarts the stopped car)";
  }
  std::vector<Ref<Object>> route;
  if (!problem) {
    for (const RawImage* mark : WaypointsObject->GetComponentsInChildren<RawImage>())
      route.emplace_back(&mark->GetObject());
    if (route.empty()) {
      problem = "a route without waypoints (raw images below WaypointsObject)";
    } else if (StartWaypoint < 0 || StartWaypoint >= static_cast<int>(route.size())) {
      problem = "a StartWaypoint outside its route";
    }
  }
  if (problem) {
    SwitchOffForScene(*this, problem);
    return;
  }

  CurrentWaypoint = 0;
  Drive = true;
  Speed = Rt().random.Range(0.5f, 0.7f);
  CanDrive = true;
  CalculateTimer = 0.5f;

  // The route rotated to begin at the car's first waypoint.
  StartWaypoints = std::move(route);
  const int count = static_cast<int>(StartWaypoints.size());
  Waypoints.assign(StartWaypoints.size(), Ref<Object>());
  for (int i = StartWaypoint; i < count; ++i) Waypoints[CurrentWaypoint++] = StartWaypoints[i];
  for (int i = 0; i < StartWaypoint; ++i) Waypoints[CurrentWaypoint++] = StartWaypoints[i];

  Vehicle = &car;
  xform = &car;
  currentHeading = car.Forward();
  targetwaypoint = 0;
}

void SeekSteer::OnFrame() {
  if (!Drive) return;
  Object& car = GetObject();
  const Object* target = Waypoints[static_cast<size_t>(targetwaypoint)].Get();
  if (!target) return;
  const float dt = Rt().time.deltaTime;

  targetHeading = target->Position() - car.Position();
  currentHeading = Lerp(currentHeading, targetHeading, damping * dt);

  if (CanDrive) {
    // The heading keeps its length: far from the waypoint the car runs fast, near it slowly.
    car.SetPosition(car.Position() + currentHeading * dt * (Speed / 1.5f));
    car.LookAt(car.Position() + currentHeading);
    if (CalculateTimer < 0) {
      if (Distance(car.Position(), target->Position()) <= waypointRadius) {
        ++targetwaypoint;
        if (targetwaypoint >= static_cast<int>(Waypoints.size())) {
          targetwaypoint = 0;
          if (!loop) SetEnabled(false);
        }
      }
      CalculateTimer = Rt().random.Range(0.5f, 1.0f);
    } else {
      CalculateTimer -= dt;
    }
    return;
  }

  // Stopped: once the car has come to rest with nothing in its way, ask for a restart.
  CarScript* script = Script();
  if (Body()->Velocity().Length() < 1 && !script->StartDriveTimer && !AnyInArea()) {
    script->StartDriveTimer = true;
    script->DriveTimer = Rt().random.Range(0.5f, 1.0f);
  }
}

void SeekSteer::OnTriggerEnter(Collider& other) {
  if (!Drive) return;
  Object& o = other.GetObject();
  if (o.CompareTag("PlayerArea")) {
    StopCar();
    InArea[kPlayerArea] = true;
    inWay_.push_back({&o, Ref<Object>(), kPlayerArea});
  } else if (o.CompareTag("Player")) {
    StopCar();
    InArea[kPlayer] = true;
    inWay_.push_back({&o, Ref<Object>(), kPlayer});
  } else if (o.CompareTag("PlayerCar")) {
    StopCar();
    InArea[kPlayerCar] = true;
    inWay_.push_back({&o, Ref<Object>(), kPlayerCar});
  } else if (o.CompareTag("AICars")) {
    // Two cars that each stopped for the other would stand for good: a car
    // does not stop for one that already waits for it, and drives on out of
    // its way.
    SeekSteer* theirs = o.GetComponentInParent<SeekSteer>();
    if (!theirs || !theirs->WaitsFor(GetObject())) {
      StopCar();
      InArea[kAICar] = true;
      inWay_.push_back({&o, theirs ? &theirs->GetObject() : nullptr, kAICar});
    }
    ExchangeSpeed(o);
  }
  damping = Speed <= 1 ? 1.0f : 2.0f;
}

void SeekSteer::OnTriggerLeave(Collider& other) {
  if (!Drive) return;
  const Object& o = other.GetObject();
  const Object& car = GetObject();
  // The flag is cleared after the request, so leaving the only thing in the way
  // does not restart the car at once: the stopped car's frame step asks once it
  // has come to rest.
  if (o.CompareTag("PlayerArea") && !car.CompareTag("PlayerCars") && !o.CompareTag("PlayerCars")) {
    RequestRestart(1.5f);
    InArea[kPlayerArea] = false;
  } else if (o.CompareTag("Player")) {
    RequestRestart(1.5f);
    InArea[kPlayer] = false;
  } else if (o.CompareTag("PlayerCar")) {
    RequestRestart(1.5f);
    InArea[kPlayerCar] = false;
  } else if (o.CompareTag("AICars") && !car.CompareTag("PlayerCar") &&
             !o.CompareTag("PlayerCars")) {
    RequestRestart(1.0f);
    InArea[kAICar] = false;
  }
  ForgetInWay(o);
}

void SeekSteer::ForgetInWay(const Object& what) {
  std::optional<Blocker> left;
  std::erase_if(inWay_, [&](const InWay& w) {
    if (w.what.Get() != &what) return !w.what;
    left = w.flag;
    return true;
  });
  if (!left) return;
  for (const InWay& w : inWay_)
    if (w.flag == *left) return;
  InArea[*left] = false;
}

bool SeekSteer::WaitsFor(const Object& car) const {
  if (CanDrive) return false;
  for (const InWay& w : inWay_)
    if (w.flag == kAICar && w.car.Get() == &car) return true;
  return false;
}

void SeekSteer::StopCar() {
  if (RotateWheels* wheels = GetObject().GetComponentInChildren<RotateWheels>())
    wheels->SetEnabled(false);
  RigidBody* body = Body();
  body->SetVelocity(Vec3::Zero());
  body->drag = 5;
  body->angularDrag = 5;
  CanDrive = false;
}

bool SeekSteer::AnyInArea() const {
  for (bool in : InArea)
    if (in) return true;
  return false;
}

void SeekSteer::RequestRestart(float bound) {
  if (AnyInArea()) return;
  CarScript* script = Script();
  script->StartDriveTimer = true;
  script->DriveTimer = Rt().random.Range(0.5f, bound);
  CanDrive = true;
}

void SeekSteer::ExchangeSpeed(const Object& other) {
  Random& random = Rt().random;
  if (random.Range(0, 2) == 0 && Speed > 0.5f) {
    Speed -= random.Range(0.15f, 0.3f);
    return;
  }
  if (other.Name() != "CarCollider") return;
  // A wreck or a parked car carries the tag "AICars" but no driver: nothing to speed up.
  SeekSteer* theirs = other.GetComponentInParent<SeekSteer>();
  if (!theirs) return;
  if (theirs->Speed <= 1) {
    theirs->Speed += random.Range(0.15f, 0.3f);
  } else if (Speed > 0.5f) {
    Speed -= random.Range(0.15f, 0.3f);
  }
}

CarScript* SeekSteer::Script() const {
  return GetObject().GetComponent<CarScript>();
}

RigidBody* SeekSteer::Body() const {
  return GetObject().GetComponent<RigidBody>();
}

}  // namespace bt
