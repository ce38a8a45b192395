// Settings: what game code set on a body or collider, taken in when it is made
// and, before each step, whatever changed since, without making it again where
// Bullet lets a setting change in place.

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Object.h"
#include "engine/physics/BodySync.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace bt::physics {

namespace {

bool SameDesc(const ShapeDesc& a, const ShapeDesc& b) {
  return a.kind == b.kind && a.center == b.center && a.size == b.size && a.radius == b.radius &&
         a.height == b.height && a.direction == b.direction;
}

// SameDesc(c.Describe(), built) without building a description: the settings
// check runs over every collider every step. Describe() fills only its own
// kind's fields, so comparing those is the same test.
bool SameShape(const Collider& c, ColliderClass kind, const ShapeDesc& built) {
  switch (kind) {
    case ColliderClass::Box:
      return c.center == built.center && static_cast<const BoxCollider&>(c).size == built.size;
    case ColliderClass::Sphere:
      return c.center == built.center &&
             static_cast<const SphereCollider&>(c).radius == built.radius;
    case ColliderClass::Capsule: {
      const auto& capsule = static_cast<const CapsuleCollider&>(c);
      return c.center == built.center && capsule.radius == built.radius &&
             capsule.height == built.height && capsule.direction == built.direction;
    }
    case ColliderClass::Other:
      break;
  }
  return SameDesc(c.Describe(), built);
}

// Negative drag, or drag that is not a number, is none.
float ValidDrag(float drag) {
  return std::isfinite(drag) ? std::max(0.0f, drag) : 0.0f;
}

// Bullet's damping takes the fraction of speed lost per second as (1 - d)^dt;
// drag takes it as 1 / (1 + drag * dt) per step. Same loss per step at the fixed
// step length.
btScalar DampingFor(float drag, float dt) {
  if (drag <= 0 || dt <= 0) return 0;
  double keep = std::pow(1.0 + double(drag) * dt, -1.0 / dt);
  return btScalar(std::clamp(1.0 - keep, 0.0, 1.0));
}

}  // namespace

// --- As made ---

void BodySync::ApplyBodySettings(BodyRecord& b, float dt) {
  RigidBody& rb = *b.component;
  b.kinematic = rb.isKinematic;
  b.useGravity = rb.useGravity;
  b.freeze = rb.freezeRotation;
  TakeMass(b);
  TakeDrag(b, dt);
}

void BodySync::TakeMass(BodyRecord& b) {
  RigidBody& rb = *b.component;
  // The message is made only when there is something to say.
  auto name = [&] { return "RigidBody on \"" + b.object->Path() + "\": "; };
  b.mass = rb.mass;
  if (!std::isfinite(b.mass) || b.mass <= 0) {
    world_.Report(rb.reported_, kBadMass, name() + "mass must be a positive number; using 0.001");
    b.mass = 0.001f;
  }
  b.com = rb.centerOfMass;
  if (!b.com.IsFinite()) {
    world_.Report(rb.reported_, kBadMass,
                  name() + "centre of mass is not a finite number; using zero");
    b.com = Vec3::Zero();
  }
}

void BodySync::TakeDrag(BodyRecord& b, float dt) {
  b.drag = ValidDrag(b.component->drag);
  b.angularDrag = ValidDrag(b.component->angularDrag);
  b.builtDt = dt;
}

void BodySync::ApplyDamping(BodyRecord& b) {
  b.body->setDamping(DampingFor(b.drag, b.builtDt), DampingFor(b.angularDrag, b.builtDt));
}

btVector3 BodySync::GravityOf(const BodyRecord& b) const {
  return b.useGravity && !b.kinematic ? ToBt(Physics::Gravity()) : btVector3(0, 0, 0);
}

// --- Changed since ---

void BodySync::DiffSettings(float dt) {
  for (auto& owned : bodies_) {
    BodyRecord& b = *owned;
    if (b.live && b.inWorld && !dirtyBodies_.Has(b)) DiffBody(b, dt);
  }
  for (auto& owned : colliders_) {
    ColliderRecord& c = *owned;
    if (c.live && !dirtyColliders_.Has(c)) DiffCollider(c);
  }
}

void BodySync::DiffBody(BodyRecord& b, float dt) {
  RigidBody& rb = *b.component;
  if (rb.isKinematic != b.kinematic) {
    MarkDirty(b);
    return;
  }
  btRigidBody& body = *b.body;
  if (rb.mass != b.mass || !(rb.centerOfMass == b.com)) {
    float oldMass = b.mass;
    Vec3 oldCom = b.com;
    TakeMass(b);
    if (b.mass != oldMass || !(b.com == oldCom)) UpdateLocals(b);
  }
  if (rb.drag != b.drag || rb.angularDrag != b.angularDrag || dt != b.builtDt) {
    TakeDrag(b, dt);
    ApplyDamping(b);
  }
  if (rb.useGravity != b.useGravity) {
    b.useGravity = rb.useGravity;
    // A kinematic body has no gravity either way.
    if (!b.kinematic) {
      body.setGravity(GravityOf(b));
      body.activate(true);
    }
  }
  if (rb.freezeRotation != b.freeze) {
    b.freeze = rb.freezeRotation;
    body.setAngularFactor(b.freeze ? 0 : 1);
    if (b.freeze) body.setAngularVelocity(btVector3(0, 0, 0));
    body.activate(true);
  }
}

void BodySync::DiffCollider(ColliderRecord& c) {
  Collider& col = *c.collider;
  if (col.isTrigger != c.trigger || !(c.object->Scale() == c.scale) ||
      !SameShape(col, c.shapeClass, c.desc)) {
    MarkDirty(c);
    return;
  }
  if (col.friction == c.friction && col.bounciness == c.bounciness) return;
  c.friction = col.friction;
  c.bounciness = col.bounciness;
  if (c.object3d) {
    c.object3d->setFriction(c.friction);
    c.object3d->setRestitution(c.bounciness);
  } else if (c.body && c.body->body && !c.body->solids.empty() && c.body->solids[0] == &c) {
    // The body takes its first solid's surface.
    c.body->body->setFriction(c.friction);
    c.body->body->setRestitution(c.bounciness);
  }
}

}  // namespace bt::physics
