/*
 * Works out a wheel model's pose from its settings and the last step's readings, and passes the
 * component's creation, enabling and removal on to the physics world's vehicle records.
 */
#include "engine/physics/WheelCollider.h"

#include <cmath>

#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsWorld.h"

namespace bt {

namespace {
physics::BulletWorld& WorldOf(Component& c) {
  return c.GetScene().Extension<PhysicsWorld>().Internals();
}
}  // namespace

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
  const Object& o = GetObject();
  Vec3 top = o.TransformPoint(physics::FiniteOrZero(center));
  float hang = suspensionLength_ >= 0 ? suspensionLength_ : suspensionDistance;
  if (!std::isfinite(hang)) hang = 0;
  position = top - o.Up() * hang;
  float steer = std::isfinite(steerAngle) ? steerAngle : 0;
  // Applied right to left: spin about the axle, then steer, then the object's rotation. Swapping
  // the first two would make the steering axis turn with the spin.
  rotation = o.Rotation() * Quat::AngleAxis(steer, Vec3::Up()) *
             Quat::AngleAxis(spinDegrees_, Vec3::Right());
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  hit = hit_;
  return grounded_;
}

void WheelCollider::OnCreate() {
  WorldOf(*this).Vehicles().AddWheel(*this);
}

void WheelCollider::OnEnabledChanged() {
  if (link_.record) WorldOf(*this).Vehicles().WheelLiveChanged(*this);
  // ReadWheels passes over a wheel that is not in the vehicle, so stale readings would linger. The
  // spin angle stays, so the model does not jump.
  if (!IsActiveAndEnabled()) {
    grounded_ = false;
    rpm_ = 0;
    suspensionLength_ = -1;
    hit_ = WheelHit();
  }
}

void WheelCollider::OnActiveInHierarchyChanged() {
  OnEnabledChanged();
}

void WheelCollider::OnRemove() {
  if (link_.record) WorldOf(*this).Vehicles().RemoveWheel(*this);
}

}  // namespace bt
