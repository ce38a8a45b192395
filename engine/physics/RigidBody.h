#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/WorldLink.h"

namespace bt {

namespace physics {
struct BodyRecord;
class BodySync;
class Queries;
}  // namespace physics

// How AddForce and its relatives treat their argument.
enum class ForceMode {
  Force,           // newtons, acting during the next physics step only
  Impulse,         // newton-seconds, at once
  VelocityChange,  // metres per second added, whatever the mass
  Acceleration,    // metres per second squared during the next step, whatever the mass
};

// A simulated body. The colliders on its object and on its descendants (down to
// the next body) are its shape; wheel colliders below it make it a raycast
// vehicle. Its object's pose follows the simulation; setting that pose from game
// code teleports the body (kinematic bodies move only that way).
//
// Settings are read at every physics step, so a scene file, a script or game
// code may change them at any time.
class RigidBody : public Component {
 public:
  static constexpr const char* kTypeName = "RigidBody";

  float mass = 1.0f;
  // Linear and angular damping per second, as a fraction of the speed.
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  // Keeps the body upright (or however game code turns it): no rotation from
  // contacts or torques.
  bool freezeRotation = false;
  // In the object's own axes, from its origin.
  Vec3 centerOfMass;

  Vec3 Velocity() const;
  void SetVelocity(Vec3 velocity);
  // Radians per second about each world axis.
  Vec3 AngularVelocity() const;
  void SetAngularVelocity(Vec3 radiansPerSecond);

  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  // The force in the object's own axes.
  void AddRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  // A force through a world point: pushes and turns.
  void AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode = ForceMode::Force);
  // A push away from `position` (lowered by `upwardsModifier`, which lifts the
  // body), `force` at the centre falling off linearly to nothing at `radius`.
  // A body exactly at the centre is pushed straight up.
  void AddExplosionForce(float force, Vec3 position, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);

  Vec3 WorldCenterOfMass() const;
  bool IsSleeping() const;

  void OnCreate() override;

 protected:
  void OnActiveInHierarchyChanged() override;
  void OnRemove() override;

 private:
  friend class physics::BodySync;
  friend class physics::Queries;

  bool Accept(Vec3 v, const char* what, bool velocity = false);
  void QueueForce(Vec3 force, ForceMode mode);
  void QueueTorque(Vec3 torque, ForceMode mode);

  // Requests gathered between physics steps; the world applies them before the
  // next step. Copies of the component start without any.
  struct Pending {
    Vec3 force, torque, impulse, angularImpulse, deltaV, deltaW;
    bool any = false;
    Pending() = default;
    Pending(const Pending&) {}
    Pending& operator=(const Pending&) = default;
    void Clear() { *this = Pending(); }
  };
  Pending pending_;
  // What game code set before the body joined the world (or last read from it).
  Vec3 velocity_, angularVelocity_;
  physics::WorldLink<physics::BodyRecord> link_;
  uint8_t reported_ = 0;  // kinds of bad input already logged
};

}  // namespace bt
