/*
 * Takes game code's requests on a body and passes them to the Bullet simulation. Velocities are
 * written straight to the Bullet body when there is one and are also kept in the component, which
 * answers for them while there is none. Forces and torques are only summed by kind in pending_, so
 * several calls between two physics steps add up. Input from game code goes through Accept first,
 * which keeps NaN and infinity out of both paths.
 */
#include "engine/physics/RigidBody.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsWorld.h"

namespace bt {

namespace {

physics::BulletWorld& WorldOf(Component& c) {
  return c.GetScene().Extension<PhysicsWorld>().Internals();
}

btRigidBody* Simulated(const physics::BodyRecord* r) {
  return r ? r->body.get() : nullptr;
}

}  // namespace

// Returns false for a non-finite value, and the caller must then drop the whole request. Each kind
// of bad input has its own bit in reported_, so a force repeated every frame logs once and does
// not hide a later bad velocity.
bool RigidBody::Accept(Vec3 v, const char* what, bool velocity) {
  if (v.IsFinite()) return true;
  physics::Reported kind = velocity ? physics::kBadVelocity : physics::kBadForce;
  if (!(reported_ & kind)) {
    reported_ |= kind;
    Rt().log.Warning(std::string("physics: RigidBody on \"") + GetObject().Path() + "\": " + what +
                     " got a value that is not a finite number; ignored");
  }
  return false;
}

Vec3 RigidBody::Velocity() const {
  if (btRigidBody* b = Simulated(link_.record)) return physics::FromBt(b->getLinearVelocity());
  return velocity_;
}

void RigidBody::SetVelocity(Vec3 v) {
  if (!Accept(v, "SetVelocity", true)) return;
  velocity_ = v;
  // A kinematic body's speed is the world's to set each step; one that turns
  // dynamic at the next step starts with this one.
  if (btRigidBody* b = Simulated(link_.record)) {
    b->setLinearVelocity(physics::ToBt(v));
    // Bullet does not wake a sleeping body when its velocity is set, so without this the new speed
    // would not move it.
    b->activate(true);
    WorldOf(*this).Bodies().SpeedSet(*link_.record);
  }
}

Vec3 RigidBody::AngularVelocity() const {
  if (btRigidBody* b = Simulated(link_.record)) return physics::FromBt(b->getAngularVelocity());
  return angularVelocity_;
}

void RigidBody::SetAngularVelocity(Vec3 w) {
  if (!Accept(w, "SetAngularVelocity", true)) return;
  angularVelocity_ = w;
  if (btRigidBody* b = Simulated(link_.record)) {
    // The angular factor scales the spin per axis, so an axis with factor 0 stays still, while
    // angularVelocity_ keeps the full request.
    b->setAngularVelocity(physics::ToBt(w) * b->getAngularFactor());
    b->activate(true);
    WorldOf(*this).Bodies().SpeedSet(*link_.record);
  }
}

void RigidBody::QueueForce(Vec3 f, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      pending_.force += f;
      break;
    case ForceMode::Impulse:
      pending_.impulse += f;
      break;
    case ForceMode::VelocityChange:
      pending_.deltaV += f;
      break;
    case ForceMode::Acceleration:
      // An acceleration over the next step is that step's change of velocity.
      pending_.deltaV += f * Rt().time.fixedDeltaTime;
      break;
  }
  pending_.any = true;
}

void RigidBody::QueueTorque(Vec3 t, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      pending_.torque += t;
      break;
    case ForceMode::Impulse:
      pending_.angularImpulse += t;
      break;
    case ForceMode::VelocityChange:
      pending_.deltaW += t;
      break;
    case ForceMode::Acceleration:
      pending_.deltaW += t * Rt().time.fixedDeltaTime;
      break;
  }
  pending_.any = true;
}

void RigidBody::AddForce(Vec3 force, ForceMode mode) {
  if (Accept(force, "AddForce")) QueueForce(force, mode);
}

void RigidBody::AddRelativeForce(Vec3 force, ForceMode mode) {
  // The rotation is taken at the call, so turning the object before the step does not redirect a
  // queued force.
  if (Accept(force, "AddRelativeForce")) QueueForce(GetObject().Rotation() * force, mode);
}

void RigidBody::AddTorque(Vec3 torque, ForceMode mode) {
  if (Accept(torque, "AddTorque")) QueueTorque(torque, mode);
}

void RigidBody::AddRelativeTorque(Vec3 torque, ForceMode mode) {
  if (Accept(torque, "AddRelativeTorque")) QueueTorque(GetObject().Rotation() * torque, mode);
}

void RigidBody::AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode) {
  if (!Accept(force, "AddForceAtPosition") || !Accept(position, "AddForceAtPosition")) return;
  QueueForce(force, mode);
  // The lever arm runs from the centre of mass: a force of (0, 0, 10) applied 2 along x from it
  // gives a torque of (0, -20, 0), and one through the centre gives none.
  QueueTorque(Cross(position - WorldCenterOfMass(), force), mode);
}

void RigidBody::AddExplosionForce(float force, Vec3 position, float radius, float upwardsModifier,
                                  ForceMode mode) {
  // The three scalars share a Vec3 only to be checked in one call.
  if (!Accept(Vec3{force, radius, upwardsModifier}, "AddExplosionForce") ||
      !Accept(position, "AddExplosionForce"))
    return;
  Vec3 com = WorldCenterOfMass();
  float distance = Distance(com, position);
  // A radius of zero or less means no limit and no falloff. Otherwise, with radius 10, distance 4
  // and force 500, the falloff is 0.6 and the push 300.
  if (radius > 0 && distance >= radius) return;
  float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
  // Lowering the centre makes the push lift the body.
  Vec3 away = com - (position - Vec3::Up() * upwardsModifier);
  Vec3 dir = away.SqrLength() > 1e-8f ? away.Normalized() : Vec3::Up();
  QueueForce(dir * (force * falloff), mode);
}

Vec3 RigidBody::WorldCenterOfMass() const {
  if (btRigidBody* b = Simulated(link_.record))
    return physics::FromBt(b->getCenterOfMassPosition());
  return GetObject().TransformPoint(centerOfMass);
}

bool RigidBody::IsSleeping() const {
  btRigidBody* b = Simulated(link_.record);
  // Without a Bullet body the answer is false, not asleep.
  return b && b->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::OnCreate() {
  WorldOf(*this).Bodies().AddBody(*this);
}

void RigidBody::OnActiveInHierarchyChanged() {
  if (link_.record) WorldOf(*this).Bodies().BodyLiveChanged(*this);
}

void RigidBody::OnRemove() {
  if (link_.record) WorldOf(*this).Bodies().RemoveBody(*this);
}

}  // namespace bt
