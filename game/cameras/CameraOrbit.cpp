#include "game/cameras/CameraOrbit.h"

#include "engine/core/Runtime.h"
#include "engine/kits/touch/TouchControls.h"
#include "engine/physics/RigidBody.h"
#include "game/weapons/GunScript.h"

namespace bt {

namespace {

constexpr float kStartHeading = 90;  // degrees: the player starts facing east
constexpr float kStartPitch = 10;    // degrees
constexpr float kStartDistance = 1.5f;
constexpr float kAimUp = 0.7f;              // metres, in the aiming framing
constexpr float kAimBack = 0.9f;            // metres
constexpr float kDistancePerSpeed = 0.01f;  // metres of distance per unit of drag speed

}  // namespace

float CameraOrbit::ClampAngle(float angle, float min, float max) {
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return Clamp(angle, min, max);
}

float CameraOrbit::ShapeDragSpeed(float s) {
  if (s > 15) s = 15;
  if (s > 0 && s < 2) s = 2;
  if (s < -20) {
    s = -20;
  } else if (s > -3 && s < 0) {
    s = -3;
  }
  return s;
}

void CameraOrbit::OnSceneStart() {
  x = kStartHeading;
  y = kStartPitch;
  Distance = kStartDistance;
  if (RigidBody* body = GetObject().GetComponent<RigidBody>()) body->freezeRotation = true;
}

void CameraOrbit::OnFrame() {
  if (Distance <= kMinDistance) Distance = kMinDistance;
  if (Distance >= kMaxDistance) Distance = kMaxDistance;
  if (SpeedofY <= -15) SpeedofY = -15;
  if (SpeedofY >= 15) SpeedofY = 15;

  AimVector = GunScript::IsAiming ? Vec3{AimOffset, kAimUp, -kAimBack} : Vec3{0, Offset, -Distance};

  // Drags are amounts per frame: none of this is scaled by the frame time.
  const TouchControls& touch = Rt().Service<TouchControls>();
  const float horizontal = touch.Axis("Touchpad", "Horizontal");
  const float vertical = touch.Axis("Touchpad", "Vertical");
  x += horizontal * xSpeed;
  y -= vertical * ySpeed;
  y = ClampAngle(y, yMinLimit, yMaxLimit);

  SpeedofY = ShapeDragSpeed(vertical * ySpeed * 3);
  // Looking up brings the camera in, looking down takes it out; a pitch held
  // at its limit leaves the distance alone.
  if (y != PreviousY) {
    Distance += -kDistancePerSpeed * SpeedofY;
    PreviousY = y;
  }
  YisTheSame = true;
}

void CameraOrbit::OnAfterFrame() {
  const Object* target = Target.Get();
  if (!target) return;
  const Quat rotation = Quat::Euler(y, x, 0);
  Object& self = GetObject();
  self.SetRotation(rotation);
  self.SetPosition(target->Position() + rotation * AimVector);
  clearance_.Keep(self, target->Position(), target, Rt().time.deltaTime);
}

}  // namespace bt
