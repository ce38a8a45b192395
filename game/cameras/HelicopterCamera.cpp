/*
 * Follows a vehicle with a chase view and switches to an orbit view during a vertical drag.
 * OnFrame reads the drag, refreshes the body and eases the tilt and field of view; OnAfterFrame
 * then poses the camera from those values. Both views end in clearance_.Keep, which has to run
 * after the pose is set.
 */
#include "game/cameras/HelicopterCamera.h"

#include <cmath>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/SceneErrors.h"
#include "engine/kits/touch/TouchControls.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/cameras/CameraOrbit.h"
#include "game/cameras/ChaseRig.h"

namespace bt {

namespace {

constexpr float kRollLimit = 10;           // degrees
// Moving backward at 1 m/s gives -3 and counts as reversing; 0.5 m/s gives -1.5 and does not.
constexpr float kReversing = -2;           // forward speed × 3 below this swings the camera round
constexpr float kOrbitThreshold = 0.001f;  // vertical drag that selects the orbit

}  // namespace

void HelicopterCamera::OnSceneStart() {
  // OnFrame uses the Camera without a null test, so it depends on this step.
  if (!OwnOrSwitchOff<Camera>(*this)) return;
  const Vec3 angles = GetObject().EulerAngles();
  x = angles.y;
  y = angles.x;
  if (playerCar) playerRigid = playerCar->GetComponent<RigidBody>();
}

void HelicopterCamera::OnFrame() {
  SpeedOfY = Rt().Service<TouchControls>().Axis("Touchpad", "Vertical");
  const Object* vehicle = playerCar.Get();
  if (!vehicle) return;
  RigidBody* body = vehicle->GetComponent<RigidBody>();
  // Compared again each frame, so a changed vehicle or body is picked up.
  if (body != playerRigid.Get()) playerRigid = body;
  if (!body) return;
  tiltAngle = chase::EaseTilt(tiltAngle, *vehicle, *body, Rt().time.deltaTime);
  GetObject().GetComponent<Camera>()->fieldOfView =
      chase::SpeedFieldOfView(minimumFOV, maximumFOV, *body);
}

void HelicopterCamera::OnAfterFrame() {
  const Object* vehicle = playerCar.Get();
  if (vehicle) {
    const TouchControls& touch = Rt().Service<TouchControls>();
    // Drags add up during the chase view too, so the orbit starts from the angles gathered so far.
    x += touch.Axis("Touchpad", "Horizontal") * xSpeed;
    y -= touch.Axis("Touchpad", "Vertical") * ySpeed;
    y = CameraOrbit::ClampAngle(y, yMinLimit, yMaxLimit);
  }
  const RigidBody* body = playerRigid.Get();
  if (!vehicle || !body) return;

  Object& self = GetObject();
  const float dt = Rt().time.deltaTime;
  float wantedHeading = vehicle->EulerAngles().y;
  // Reversing: the camera swings round to the vehicle's other end.
  if (vehicle->InverseTransformDirection(body->Velocity()).z * 3 < kReversing) wantedHeading += 180;
  const float heading = LerpAngle(self.EulerAngles().y, wantedHeading, rotationDamping * dt);
  // Height eases from RulePosition, since Keep may have moved the object itself.
  const float chaseHeight =
      Lerp(clearance_.RulePosition(self).y, vehicle->Position().y + height, heightDamping * dt);

  // Zero drag chases, and 0.001 or more either way orbits; a drag between, such as 0.0005, leaves
  // the pose as it was.
  if (SpeedOfY == 0) {
    chase::Place(self, *vehicle, heading, chaseHeight, distance, heightOffset,
                 Clamp(tiltAngle, -kRollLimit, kRollLimit));
    clearance_.Keep(self, vehicle->Position() + Vec3::Up() * heightOffset, vehicle, dt);
    Rt().log.Info("Using 0 camera");
  } else if (std::fabs(SpeedOfY) >= kOrbitThreshold) {
    const Quat rotation = Quat::Euler(y, x, 0);
    self.SetRotation(rotation);
    self.SetPosition(vehicle->Position() + rotation * Vec3{0, Offset, -Distance});
    clearance_.Keep(self, vehicle->Position(), vehicle, dt);
    Rt().log.Info("Using new camera");
  }
}

}  // namespace bt
