#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/WorldLink.h"

namespace bt {

class Collider;
class RigidBody;
namespace physics {
struct WheelRecord;
class VehicleSync;
}  // namespace physics

// Where a wheel touches the ground, as of the last physics step.
struct WheelHit {
  Vec3 point;
  Vec3 normal;
  Collider* collider = nullptr;
  // Ground speed along the tyre's rolling direction minus the tyre's own speed
  // there (wheel spin or a locked wheel), and across it (sliding), in m/s.
  float forwardSlip = 0;
  float sidewaysSlip = 0;
  // Load on the wheel, newtons.
  float force = 0;
};

// One wheel of a raycast vehicle: the nearest ancestor rigid body is the
// chassis. The object's position (plus `center`) is the top of the suspension;
// the wheel hangs below it along the object's down axis and rolls about its
// right axis. Positive steer angles turn to the right.
class WheelCollider : public Component {
 public:
  static constexpr const char* kTypeName = "WheelCollider";

  Vec3 center;
  float radius = 0.35f;
  // Suspension travel, metres.
  float suspensionDistance = 0.2f;
  // Spring in N/m and damper in N·s/m.
  float spring = 35000.0f;
  float damper = 4500.0f;
  // Tyre grip: how much sideways and driving force the tyre holds per newton of
  // load before it slides.
  float friction = 1.5f;
  // A free-rolling tyre's drag per newton of load: a car let go slows down
  // slowly (and stays put on a gentle slope).
  float rollingResistance = 0.015f;

  float motorTorque = 0;  // N·m, positive drives forward
  float brakeTorque = 0;  // N·m
  float steerAngle = 0;   // degrees

  // Wheel centre and rotation (steer and spin) for the wheel model.
  void GetWorldPose(Vec3& position, Quat& rotation) const;
  bool IsGrounded() const { return grounded_; }
  bool GetGroundHit(WheelHit& hit) const;
  // Revolutions per minute, positive rolling forward.
  float Rpm() const { return rpm_; }

  void OnCreate() override;

 protected:
  void OnEnabledChanged() override;
  void OnActiveInHierarchyChanged() override;
  void OnRemove() override;

 private:
  friend class physics::VehicleSync;

  physics::WorldLink<physics::WheelRecord> link_;
  // State from the last step (a copy starts at rest).
  bool grounded_ = false;
  float rpm_ = 0;
  float spinDegrees_ = 0;
  float suspensionLength_ = -1;  // below zero: hanging free
  WheelHit hit_;
};

}  // namespace bt
