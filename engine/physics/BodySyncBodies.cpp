// The structure pass, bodies: each one queued (a solid joined or left it, or it
// changed between kinematic and dynamic) is made again from its solids and
// settings, keeping its speed.

#include <algorithm>
#include <string>

#include "engine/core/Object.h"
#include "engine/physics/BodySync.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/RigidBody.h"

namespace bt::physics {

// --- Bodies ---

void BodySync::RebuildBody(BodyRecord& b, float dt) {
  // The speed it had goes on in the body made again.
  btVector3 velocity = b.body ? b.body->getLinearVelocity() : ToBt(b.component->velocity_);
  btVector3 angular = b.body ? b.body->getAngularVelocity() : ToBt(b.component->angularVelocity_);
  TakeOutOfWorld(b);
  if (!b.live) return;
  ApplyBodySettings(b, dt);
  btCollisionShape& shape = BuildBodyShape(b);
  MakeRigidBody(b, shape);
  btTransform pose = PlaceBody(b);
  StartMoving(b, shape, velocity, angular);
  AddToWorld(b, pose);
}

void BodySync::TakeOutOfWorld(BodyRecord& b) {
  if (b.inWorld) {
    world_.Vehicles().DropVehicle(b);
    world_.Dynamics().removeRigidBody(b.body.get());
    b.inWorld = false;
  }
  for (ColliderRecord* t : b.triggers) {
    if (t->inWorld) world_.Dynamics().removeCollisionObject(t->object3d.get());
    t->inWorld = false;
  }
}

// The body's solids as one shape: its only solid when that sits at the centre
// of mass, else a compound of them all; a small sphere when it has none.
btCollisionShape& BodySync::BuildBodyShape(BodyRecord& b) {
  if (!b.compound) b.compound = std::make_unique<btCompoundShape>();
  while (b.compound->getNumChildShapes() > 0)
    b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
  for (size_t i = 0; i < b.solids.size(); ++i) {
    ColliderRecord& s = *b.solids[i];
    s.childIndex = int(i);
    s.local = LocalOf(b, s);
  }
  b.direct = b.solids.size() == 1 && IsIdentity(b.solids[0]->local);
  if (b.solids.empty()) {
    if (!b.placeholder) b.placeholder = std::make_unique<btSphereShape>(0.5f);
    return *b.placeholder;
  }
  if (b.direct) return *b.solids[0]->shape;
  for (ColliderRecord* s : b.solids) b.compound->addChildShape(s->local, s->shape.get());
  return *b.compound;
}

void BodySync::MakeRigidBody(BodyRecord& b, btCollisionShape& shape) {
  btScalar mass = b.kinematic ? 0 : b.mass;
  btVector3 inertia(0, 0, 0);
  if (!b.kinematic) shape.calculateLocalInertia(mass, inertia);
  if (!b.body) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(int(Owner::Body));
    b.body->setUserPointer(&b);
  } else {
    b.body->setCollisionShape(&shape);
    b.body->setMassProps(mass, inertia);
  }
  btRigidBody& body = *b.body;
  int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  // Gravity is ours to set per body (useGravity), not the world's to overwrite.
  body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.setGravity(GravityOf(b));
  ApplyDamping(b);
  body.setAngularFactor(b.freeze ? 0 : 1);
  if (!b.solids.empty()) {
    body.setFriction(b.solids[0]->friction);
    body.setRestitution(b.solids[0]->bounciness);
  }
  body.updateInertiaTensor();
}

btTransform BodySync::PlaceBody(BodyRecord& b) {
  btTransform t = BodyTransformFromObject(b);
  if (!IsFinite(t)) {
    world_.Report(b.component->reported_, kBadPose,
                  "RigidBody on \"" + b.object->Path() +
                      "\": pose is not a finite number; kept at its last valid pose");
    t = b.lastGood;
  }
  b.body->setWorldTransform(t);
  b.body->setInterpolationWorldTransform(t);
  b.lastGood = t;
  return t;
}

void BodySync::StartMoving(BodyRecord& b, const btCollisionShape& shape, const btVector3& velocity,
                           const btVector3& angular) {
  btRigidBody& body = *b.body;
  if (b.kinematic) {
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.forceActivationState(DISABLE_DEACTIVATION);
    return;
  }
  body.setLinearVelocity(velocity);
  body.setAngularVelocity(b.freeze ? btVector3(0, 0, 0) : angular);
  body.forceActivationState(ACTIVE_TAG);
  body.setDeactivationTime(0);
  // Small fast bodies (bullets, missiles) would pass through a car in one
  // step; Bullet sweeps a sphere for them when they move more than half
  // their size in a step.
  if (!b.solids.empty()) {
    btVector3 lo, hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 size = hi - lo;
    btScalar smallest = std::min({size.x(), size.y(), size.z()});
    body.setCcdMotionThreshold(smallest * btScalar(0.5));
    body.setCcdSweptSphereRadius(smallest * btScalar(0.4));
  }
}

void BodySync::AddToWorld(BodyRecord& b, const btTransform& pose) {
  int group = b.solids.empty() ? kNoCollide : b.kinematic ? kKinematicSolid : kDynamicSolid;
  world_.Dynamics().addRigidBody(b.body.get(), group, MaskOf(group));
  b.inWorld = true;
  b.pose.Take(*b.object);
  for (ColliderRecord* tr : b.triggers) {
    tr->local = LocalOf(b, *tr);
    tr->object3d->setWorldTransform(pose * tr->local);
    world_.Dynamics().addCollisionObject(tr->object3d.get(), kBodyTrigger, MaskOf(kBodyTrigger));
    tr->inWorld = true;
  }
  world_.Vehicles().MarkVehicleDirty(b);
}

// New centre of mass or mass without leaving the world: the contacts stay.
void BodySync::UpdateLocals(BodyRecord& b) {
  btRigidBody& body = *b.body;
  for (size_t i = 0; i < b.solids.size(); ++i) {
    ColliderRecord& s = *b.solids[i];
    s.local = LocalOf(b, s);
    if (b.direct) {
      if (!IsIdentity(s.local)) {
        MarkDirty(b);
        return;
      }
    } else {
      b.compound->updateChildTransform(int(i), s.local, i + 1 == b.solids.size());
    }
  }
  for (ColliderRecord* t : b.triggers) t->local = LocalOf(b, *t);
  btTransform t = BodyTransformFromObject(b);
  if (IsFinite(t)) {
    body.setWorldTransform(t);
    body.setInterpolationWorldTransform(t);
    b.lastGood = t;
  }
  btVector3 inertia(0, 0, 0);
  if (!b.kinematic) body.getCollisionShape()->calculateLocalInertia(b.mass, inertia);
  body.setMassProps(b.kinematic ? 0 : b.mass, inertia);
  body.updateInertiaTensor();
  world_.Dynamics().updateSingleAabb(&body);
  body.activate(true);
  if (world_.Vehicles().HasVehicle(b)) world_.Vehicles().MarkVehicleDirty(b);
}

void BodySync::PlaceTriggers(BodyRecord& b) {
  const btTransform& t = b.body->getWorldTransform();
  for (ColliderRecord* tr : b.triggers) {
    if (tr->inWorld) tr->object3d->setWorldTransform(t * tr->local);
  }
}

}  // namespace bt::physics
