// The structure pass, colliders: each one queued since the last pass is taken
// out of its body or the world and put back as what it is now (static
// geometry, a trigger following a body, or one of a body's solids).

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Object.h"
#include "engine/physics/BodySync.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace bt::physics {

namespace {

constexpr float kMinExtent = 0.001f;

Vec3 Abs(Vec3 v) {
  return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

std::string Format(Vec3 v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%g, %g, %g)", v.x, v.y, v.z);
  return buf;
}

// Makes the Bullet shape of a description at a scale (all positive). A size
// that is zero, negative or not a number is clamped to a small valid one and
// noted, with the field, for the message.
struct ShapeMaker {
  bool bad = false;
  const char* what = "size";

  float Extent(float v) {
    if (!std::isfinite(v) || v <= 0) {
      bad = true;
      return kMinExtent;
    }
    return v;
  }

  std::unique_ptr<btCollisionShape> Shape(const ShapeDesc& d, Vec3 s) {
    switch (d.kind) {
      case ColliderShape::Box: {
        Vec3 half = Scale(d.size, s) * 0.5f;
        return std::make_unique<btBoxShape>(
            btVector3(Extent(half.x), Extent(half.y), Extent(half.z)));
      }
      case ColliderShape::Sphere:
        what = "radius";
        return std::make_unique<btSphereShape>(Extent(d.radius * std::max({s.x, s.y, s.z})));
      case ColliderShape::Capsule:
        what = "radius, height or direction";
        return Capsule(d, s);
    }
    return nullptr;
  }

  std::unique_ptr<btCollisionShape> Capsule(const ShapeDesc& d, Vec3 s) {
    int axis = d.direction;
    if (axis < 0 || axis > 2) {
      axis = 1;
      bad = true;
    }
    float axial = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
    float radial = axis == 0   ? std::max(s.y, s.z)
                   : axis == 1 ? std::max(s.x, s.z)
                               : std::max(s.x, s.y);
    float r = Extent(d.radius * radial);
    float h = d.height * axial;
    if (!std::isfinite(h) || h < 0) {
      bad = true;
      h = 0;
    }
    // A capsule shorter than its two caps is a sphere.
    float cylinder = std::max(0.0f, h - 2 * r);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    return std::make_unique<btCapsuleShape>(r, cylinder);
  }
};

}  // namespace

btTransform CentreOffset(const ColliderRecord& c) {
  return btTransform(btQuaternion::getIdentity(),
                     ToBt(Scale(FiniteOrZero(c.desc.center), c.scale)));
}

// --- Colliders ---

void BodySync::Detach(ColliderRecord& c) {
  BodyRecord* b = c.body;
  if (!b) return;
  auto solid = std::find(b->solids.begin(), b->solids.end(), &c);
  if (solid != b->solids.end()) {
    // The compound shape points at this collider's shape: take it out of the
    // world and out of the compound before the shape can go.
    if (b->inWorld) {
      world_.Vehicles().DropVehicle(*b);
      world_.Dynamics().removeRigidBody(b->body.get());
      b->inWorld = false;
    }
    if (b->compound && c.shape) b->compound->removeChildShape(c.shape.get());
    b->solids.erase(solid);
    MarkDirty(*b);
  } else {
    EraseValue(b->triggers, &c);
  }
  c.body = nullptr;
  c.childIndex = -1;
  world_.Notes().StructureChanged();
}

void BodySync::DropObject(ColliderRecord& c) {
  if (c.inWorld) world_.Dynamics().removeCollisionObject(c.object3d.get());
  c.inWorld = false;
  c.object3d.reset();
}

void BodySync::BuildShape(ColliderRecord& c) {
  ShapeDesc d = c.collider->Describe();
  Vec3 scale = c.object->Scale();
  c.desc = d;
  c.scale = scale;
  c.trigger = c.collider->isTrigger;
  c.friction = c.collider->friction;
  c.bounciness = c.collider->bounciness;
  ShapeMaker make;
  Vec3 s = Abs(scale);
  if (!s.IsFinite()) {
    s = Vec3::One();
    make.bad = true;
  }
  c.shape = make.Shape(d, s);
  if (!d.center.IsFinite()) make.bad = true;
  if (make.bad) {
    world_.Report(c.reported, kBadShape,
                  std::string(c.collider->Type().name) + " on \"" + c.object->Path() +
                      "\": " + make.what + " or centre is zero, negative or not a number (scale " +
                      Format(scale) + "); clamped to a small valid shape");
  }
}

btTransform BodySync::BodyTransformFromObject(const BodyRecord& b) const {
  btTransform t = ToBt(b.object->Position(), b.object->Rotation());
  return t * btTransform(btQuaternion::getIdentity(), ToBt(b.com));
}

btTransform BodySync::LocalOf(const BodyRecord& b, const ColliderRecord& c) const {
  btTransform offset = CentreOffset(c);
  btTransform com(btQuaternion::getIdentity(), ToBt(b.com));
  if (c.object == b.object) return com.inverse() * offset;
  btTransform bodyPose = ToBt(b.object->Position(), b.object->Rotation());
  btTransform colPose = ToBt(c.object->Position(), c.object->Rotation());
  return com.inverse() * bodyPose.inverse() * colPose * offset;
}

void BodySync::ResolveCollider(ColliderRecord& c) {
  BodyRecord* body = c.live ? FindBody(*c.object) : nullptr;
  Detach(c);
  DropObject(c);
  if (!c.live) return;
  BuildShape(c);
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(c.shape.get());
  object->setUserPointer(&c);
  object->setFriction(c.friction);
  object->setRestitution(c.bounciness);
  if (body) {
    JoinBody(c, *body, std::move(object));
  } else {
    MakeStatic(c, std::move(object));
  }
}

void BodySync::JoinBody(ColliderRecord& c, BodyRecord& body,
                        std::unique_ptr<btCollisionObject> object) {
  c.body = &body;
  world_.Notes().StructureChanged();
  c.pose.Take(*c.object, body.object);
  if (!c.trigger) {
    body.solids.push_back(&c);
    MarkDirty(body);
    return;
  }
  // A trigger cannot be a child of the body's compound (Bullet would push
  // against it), so it is an object of its own that follows the body.
  object->setUserIndex(int(Owner::BodyTrigger));
  object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                            btCollisionObject::CF_KINEMATIC_OBJECT);
  object->setActivationState(DISABLE_DEACTIVATION);
  c.object3d = std::move(object);
  body.triggers.push_back(&c);
  c.local = LocalOf(body, c);
  if (body.inWorld) {
    c.object3d->setWorldTransform(body.body->getWorldTransform() * c.local);
    world_.Dynamics().addCollisionObject(c.object3d.get(), kBodyTrigger, MaskOf(kBodyTrigger));
    c.inWorld = true;
  }
}

void BodySync::MakeStatic(ColliderRecord& c, std::unique_ptr<btCollisionObject> object) {
  object->setUserIndex(int(Owner::Static));
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  object->setCollisionFlags(flags);
  btTransform pose = ToBt(c.object->Position(), c.object->Rotation());
  btTransform t = pose * CentreOffset(c);
  if (!IsFinite(t)) {
    world_.Report(c.reported, kBadPose,
                  "collider on \"" + c.object->Path() +
                      "\" has a pose that is not a finite number; "
                      "it stays out of the world until it gets a valid one");
    t = btTransform::getIdentity();
  }
  object->setWorldTransform(t);
  // Static geometry sleeps like Bullet's own static bodies: a box resting on the
  // road then costs nothing until something wakes it.
  object->setActivationState(ISLAND_SLEEPING);
  c.object3d = std::move(object);
  c.pose.Take(*c.object);
  if (IsFinite(pose)) staticsToAdd_.push_back(&c);
}

// Bullet's broadphase tree puts each new leaf beside the nearest one and only
// rebalances a little per step, so static geometry added in the order it stands
// (a street of 10,000 boxes in one line) grows a tree as deep as the street:
// every insertion, and the step that later moves them all to the static tree,
// walks it, and the first frames cost the square of the count. Added in a
// scrambled order the tree stays about log2(n) deep. The order is a fixed
// shuffle, not the game's random numbers, so runs repeat.
void BodySync::AddStaticsSpread() {
  uint32_t state = 0x9e3779b9u;
  for (size_t i = staticsToAdd_.size(); i > 1; --i) {
    state = state * 1664525u + 1013904223u;
    std::swap(staticsToAdd_[i - 1], staticsToAdd_[(state >> 8) % i]);
  }
  for (ColliderRecord* c : staticsToAdd_) {
    int group = c->trigger ? kStaticTrigger : kStaticSolid;
    world_.Dynamics().addCollisionObject(c->object3d.get(), group, MaskOf(group));
    c->inWorld = true;
  }
  staticsToAdd_.clear();
}

}  // namespace bt::physics
