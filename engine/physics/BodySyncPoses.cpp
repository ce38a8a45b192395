// Poses: before each step, where game code put the bodies and colliders whose
// objects moved, and the forces it asked for; after it, the simulated poses
// back into the scene.

#include <algorithm>
#include <chrono>

#include "engine/core/Object.h"
#include "engine/physics/BodySync.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/RigidBody.h"

namespace bt::physics {

namespace {

template <class Record>
bool ByIndex(const Record* a, const Record* b) {
  return a->index < b->index;
}

void Stop(btRigidBody& body) {
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
}

}  // namespace

// --- In, before the step ---

void BodySync::SyncPoses(bool forStep, float dt, std::vector<BodyRecord*>& moved,
                         std::vector<ColliderRecord*>& movedColliders) {
  // In the order of the lists, so Bullet hears of the changes in a repeatable order.
  std::sort(moved.begin(), moved.end(), ByIndex<BodyRecord>);
  std::sort(movedColliders.begin(), movedColliders.end(), ByIndex<ColliderRecord>);
  if (forStep) StopSpedKinematics();
  for (BodyRecord* b : moved) {
    if (b->inWorld) SyncBodyPose(*b, forStep, dt);
  }
  for (ColliderRecord* c : movedColliders) {
    if (!c->live || dirtyColliders_.Has(*c)) continue;
    if (c->body) {
      SyncAttachedPose(*c);
    } else {
      SyncStaticPose(*c);
    }
  }
  FollowTeleported();
}

// A kinematic body given a speed (by its last move, or by game code) stands
// still in a step it is not moved in.
void BodySync::StopSpedKinematics() {
  sped_.Drain([](BodyRecord& b) {
    if (b.inWorld && b.kinematic && b.pose.Has(*b.object)) Stop(*b.body);
  });
}

void BodySync::SyncBodyPose(BodyRecord& b, bool forStep, float dt) {
  btRigidBody& body = *b.body;
  if (b.pose.Has(*b.object)) {
    if (b.kinematic && forStep) Stop(body);
    return;
  }
  btTransform t = BodyTransformFromObject(b);
  if (!IsFinite(t)) {
    world_.Report(b.component->reported_, kBadPose,
                  "RigidBody on \"" + b.object->Path() +
                      "\": pose set to something that is not a finite number; kept at its last "
                      "valid pose");
    btTransform back = b.lastGood * btTransform(btQuaternion::getIdentity(), -ToBt(b.com));
    b.object->SetPositionAndRotation(FromBt(back.getOrigin()), FromBt(back.getRotation()));
    b.pose.Take(*b.object);
    return;
  }
  if (b.kinematic && forStep && dt > 0) PushSpeed(b, t, dt);
  body.setWorldTransform(t);
  body.setInterpolationWorldTransform(t);
  body.activate(true);
  UpdateBroadphase(&body);
  b.lastGood = t;
  b.pose.Take(*b.object);
  Teleported(b);
}

// A kinematic body moved by game code pushes what it meets with the speed of
// that move.
void BodySync::PushSpeed(BodyRecord& b, const btTransform& to, float dt) {
  btRigidBody& body = *b.body;
  const btTransform& from = body.getWorldTransform();
  btVector3 v = (to.getOrigin() - from.getOrigin()) / dt;
  btQuaternion dq = to.getRotation() * from.getRotation().inverse();
  btVector3 w = dq.getAxis() * (dq.getAngle() / dt);
  if (dq.getAngle() > SIMD_PI) w = dq.getAxis() * ((dq.getAngle() - SIMD_2_PI) / dt);
  body.setLinearVelocity(IsFinite(v) ? v : btVector3(0, 0, 0));
  body.setAngularVelocity(IsFinite(w) ? w : btVector3(0, 0, 0));
  SpeedSet(b);
}

void BodySync::SyncStaticPose(ColliderRecord& c) {
  if (!c.pose.TakeNew(*c.object)) return;
  if (FindBody(*c.object)) {
    MarkDirty(c);  // it was put under a body
    return;
  }
  btTransform t = ToBt(c.object->Position(), c.object->Rotation()) * CentreOffset(c);
  if (!IsFinite(t)) {
    world_.Report(c.reported, kBadPose,
                  "collider on \"" + c.object->Path() +
                      "\": pose set to something that is not a finite number; the collider stays "
                      "where it was");
    return;
  }
  c.object3d->setWorldTransform(t);
  if (!c.inWorld) {
    int group = c.trigger ? kStaticTrigger : kStaticSolid;
    world_.Dynamics().addCollisionObject(c.object3d.get(), group, MaskOf(group));
    c.inWorld = true;
  }
  // Moved static geometry stays awake so that sleeping bodies it now
  // touches (or no longer touches) are looked at again.
  c.object3d->forceActivationState(ACTIVE_TAG);
  UpdateBroadphase(c.object3d.get());
}

// Moved relative to its body: a solid moves within the body's shape.
void BodySync::SyncAttachedPose(ColliderRecord& c) {
  BodyRecord& b = *c.body;
  if (!c.pose.TakeNew(*c.object, b.object)) return;
  if (FindBody(*c.object) != &b) {
    MarkDirty(c);
    return;
  }
  c.local = LocalOf(b, c);
  if (c.childIndex >= 0 && b.inWorld) {
    if (b.direct) {
      if (!IsIdentity(c.local)) MarkDirty(b);
    } else {
      b.compound->updateChildTransform(c.childIndex, c.local, true);
      UpdateBroadphase(b.body.get());
      b.body->activate(true);
    }
  }
  Teleported(b);
}

// Triggers follow their body after each step (WriteBack); here only the
// bodies game code moved.
void BodySync::FollowTeleported() {
  std::vector<BodyRecord*>& moved = teleported_.Items();
  std::sort(moved.begin(), moved.end(), ByIndex<BodyRecord>);
  for (BodyRecord* moving : moved) {
    BodyRecord& b = *moving;
    if (!b.inWorld || b.triggers.empty()) continue;
    PlaceTriggers(b);
    for (ColliderRecord* tr : b.triggers) {
      if (tr->inWorld) UpdateBroadphase(tr->object3d.get());
    }
  }
}

void BodySync::UpdateBroadphase(btCollisionObject* o) {
  auto t0 = std::chrono::steady_clock::now();
  world_.Dynamics().updateSingleAabb(o);
  broadphaseSeconds_ +=
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double BodySync::TakeBroadphaseSeconds() {
  double s = broadphaseSeconds_;
  broadphaseSeconds_ = 0;
  return s;
}

void BodySync::Teleported(BodyRecord& b) {
  teleported_.Add(b);
}

void BodySync::SpeedSet(BodyRecord& b) {
  if (b.kinematic) sped_.Add(b);
}

void BodySync::ApplyPending() {
  for (auto& owned : bodies_) {
    BodyRecord& b = *owned;
    RigidBody& rb = *b.component;
    RigidBody::Pending& p = rb.pending_;
    if (!b.inWorld) {
      p.Clear();
      continue;
    }
    btRigidBody& body = *b.body;
    b.preVelocity = body.getLinearVelocity();
    b.preAngular = body.getAngularVelocity();
    if (!p.any) continue;
    if (!b.kinematic) {
      body.applyCentralForce(ToBt(p.force));
      body.applyTorque(ToBt(p.torque));
      body.applyCentralImpulse(ToBt(p.impulse));
      body.applyTorqueImpulse(ToBt(p.angularImpulse));
      body.setLinearVelocity(body.getLinearVelocity() + ToBt(p.deltaV));
      body.setAngularVelocity(body.getAngularVelocity() + ToBt(p.deltaW) * body.getAngularFactor());
      body.activate(true);
      b.preVelocity = body.getLinearVelocity();
      b.preAngular = body.getAngularVelocity();
    }
    p.Clear();
  }
}

// --- Out, after the step ---

void BodySync::WriteBack() {
  // A body out of the world keeps its place on the list: its triggers follow it
  // once it is back.
  teleported_.RemoveIf([](const BodyRecord& b) { return b.inWorld; });
  for (auto& owned : bodies_) {
    BodyRecord& b = *owned;
    if (!b.inWorld) continue;
    btRigidBody& body = *b.body;
    if (b.kinematic || !body.isActive()) continue;
    btTransform t = body.getWorldTransform();
    if (!IsFinite(t) || !IsFinite(body.getLinearVelocity()) ||
        !IsFinite(body.getAngularVelocity())) {
      world_.Report(
          b.component->reported_, kBadSimulation,
          "RigidBody on \"" + b.object->Path() +
              "\": the simulation diverged (forces too large?); put back at its last valid "
              "pose and stopped");
      t = b.lastGood;
      body.setWorldTransform(t);
      body.setInterpolationWorldTransform(t);
      Stop(body);
      body.clearForces();
    }
    btTransform pose = t * btTransform(btQuaternion::getIdentity(), -ToBt(b.com));
    world_.Notes().WritingBack(&b);
    b.object->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    world_.Notes().WritingBack(nullptr);
    b.pose.Take(*b.object);
    b.lastGood = t;
    PlaceTriggers(b);
  }
}

}  // namespace bt::physics
