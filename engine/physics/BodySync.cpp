// Rigid bodies and colliders: records made and dropped with their components,
// Bullet objects rebuilt when their structure changes, settings and poses
// brought in before each step and the simulated poses written back after it.

#include "engine/physics/BodySync.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"

namespace bt::physics {

namespace {

constexpr float kMinExtent = 0.001f;

Vec3 Abs(Vec3 v) {
  return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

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

ColliderClass ClassOf(const Collider& c) {
  const ComponentType& t = c.Type();
  if (&t == &TypeOf<BoxCollider>()) return ColliderClass::Box;
  if (&t == &TypeOf<SphereCollider>()) return ColliderClass::Sphere;
  if (&t == &TypeOf<CapsuleCollider>()) return ColliderClass::Capsule;
  return ColliderClass::Other;
}

std::string Format(Vec3 v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%g, %g, %g)", v.x, v.y, v.z);
  return buf;
}

// Bullet's damping takes the fraction of speed lost per second as (1 - d)^dt;
// drag takes it as 1 / (1 + drag * dt) per step. Same loss per step at the fixed
// step length.
btScalar DampingFor(float drag, float dt) {
  if (drag <= 0 || dt <= 0) return 0;
  double keep = std::pow(1.0 + double(drag) * dt, -1.0 / dt);
  return btScalar(std::clamp(1.0 - keep, 0.0, 1.0));
}

template <class Record>
bool ByIndex(const Record* a, const Record* b) {
  return a->index < b->index;
}

bool IsIdentity(const btTransform& t) {
  return t.getOrigin().isZero() && t.getBasis() == btMatrix3x3::getIdentity();
}

}  // namespace

BodySync::~BodySync() = default;

void BodySync::Leave() {
  for (auto& b : bodies_) {
    if (b->inWorld) world_.Dynamics().removeRigidBody(b->body.get());
    b->inWorld = false;
    if (b->component) b->component->link_.record = nullptr;
  }
  for (auto& c : colliders_) {
    if (c->inWorld) world_.Dynamics().removeCollisionObject(c->object3d.get());
    c->inWorld = false;
    if (c->collider) c->collider->link_.record = nullptr;
  }
}

// --- Life of the components ---

void BodySync::AddCollider(Collider& c) {
  if (c.link_.record) return;
  auto rec = std::make_unique<ColliderRecord>();
  rec->owner = &world_;
  rec->collider = &c;
  rec->object = &c.GetObject();
  rec->shapeClass = ClassOf(c);
  world_.Pairs().Join(*rec);
  // Room for the pairs a collider usually has, so meeting them allocates nothing.
  rec->pairKeys.reserve(8);
  rec->live = c.IsActiveAndEnabled();
  rec->index = colliders_.size();
  c.link_.record = rec.get();
  world_.Notes().Watch(*rec);
  colliders_.push_back(std::move(rec));
  MarkDirty(*colliders_.back());
}

void BodySync::ColliderLiveChanged(Collider& c) {
  ColliderRecord* rec = c.link_.record;
  if (!rec) return;
  bool now = c.IsActiveAndEnabled();
  if (now == rec->live) return;
  rec->live = now;
  // The collider left the world: its trigger pairs end; the leaves are reported
  // with the next step's reports, when both colliders still exist.
  if (!now) world_.Pairs().EndPairsOf(*rec, false);
  MarkDirty(*rec);
}

void BodySync::RemoveCollider(Collider& c) {
  ColliderRecord* rec = c.link_.record;
  if (!rec) return;
  rec->live = false;
  // The collider is about to be destroyed: whoever shares a trigger with it
  // hears the leave now, while it can still be named.
  world_.Pairs().EndPairsOf(*rec, true);
  Detach(*rec);
  DropObject(*rec);
  ReleaseCollider(*rec);
  c.link_.record = nullptr;
}

void BodySync::ReleaseCollider(ColliderRecord& c) {
  world_.Notes().Unwatch(c);
  if (c.dirty) EraseValue(dirtyColliders_, &c);
  world_.Pairs().Leave(c);
  SwapRemove(colliders_, c);
}

void BodySync::AddBody(RigidBody& b) {
  if (b.link_.record) return;
  auto rec = std::make_unique<BodyRecord>();
  rec->owner = &world_;
  rec->component = &b;
  rec->object = &b.GetObject();
  rec->live = rec->object->ActiveInHierarchy();
  rec->index = bodies_.size();
  b.link_.record = rec.get();
  world_.Notes().Watch(*rec);
  bodies_.push_back(std::move(rec));
  BodyRecord& body = *bodies_.back();
  MarkDirty(body);
  // Colliders and wheels below may have belonged to another body (or to none).
  for (Collider* c : body.object->GetComponentsInChildren<Collider>(true)) {
    if (c->link_.record) MarkDirty(*c->link_.record);
  }
  for (WheelCollider* w : body.object->GetComponentsInChildren<WheelCollider>(true))
    world_.Vehicles().MarkDirty(*w);
}

void BodySync::BodyLiveChanged(RigidBody& b) {
  BodyRecord* rec = b.link_.record;
  if (!rec) return;
  bool now = rec->object->ActiveInHierarchy();
  if (now == rec->live) return;
  rec->live = now;
  MarkDirty(*rec);
}

void BodySync::RemoveBody(RigidBody& b) {
  BodyRecord* rec = b.link_.record;
  if (!rec) return;
  rec->live = false;
  DetachAll(*rec);
  ReleaseBody(*rec);
  b.link_.record = nullptr;
}

void BodySync::DetachAll(BodyRecord& b) {
  // Colliders and wheels that stay in the scene find their new body (or become
  // static geometry) at the next sync.
  std::vector<ColliderRecord*> attached = b.solids;
  attached.insert(attached.end(), b.triggers.begin(), b.triggers.end());
  for (ColliderRecord* c : attached) {
    Detach(*c);
    DropObject(*c);
    if (c->live) MarkDirty(*c);
  }
  world_.Vehicles().DetachWheels(b);
}

void BodySync::ReleaseBody(BodyRecord& b) {
  world_.Notes().Unwatch(b);
  if (b.teleported) EraseValue(teleported_, &b);
  if (b.sped) EraseValue(sped_, &b);
  world_.Vehicles().ForgetBody(b);
  if (b.inWorld) world_.Dynamics().removeRigidBody(b.body.get());
  b.inWorld = false;
  if (b.dirty) EraseValue(dirtyBodies_, &b);
  SwapRemove(bodies_, b);
}

// --- Structure ---

void BodySync::ResolveDirtyColliders() {
  std::vector<ColliderRecord*>& cs = resolving_;
  cs.clear();
  cs.swap(dirtyColliders_);
  for (ColliderRecord* c : cs) {
    c->dirty = false;
    ResolveCollider(*c);
  }
  AddStaticsSpread();
}

void BodySync::RebuildDirtyBodies(float dt) {
  std::vector<BodyRecord*>& bs = rebuilding_;
  bs.clear();
  bs.swap(dirtyBodies_);
  for (BodyRecord* b : bs) {
    b->dirty = false;
    RebuildBody(*b, dt);
  }
}

void BodySync::MarkDirty(ColliderRecord& c) {
  if (c.dirty) return;
  c.dirty = true;
  dirtyColliders_.push_back(&c);
}

void BodySync::MarkDirty(BodyRecord& b) {
  if (b.dirty) return;
  b.dirty = true;
  dirtyBodies_.push_back(&b);
}

BodyRecord* BodySync::FindBody(Object& o) const {
  for (Object* p = &o; p; p = p->Parent()) {
    if (RigidBody* rb = p->GetComponent<RigidBody>()) {
      BodyRecord* rec = rb->link_.record;
      return rec && rec->live ? rec : nullptr;
    }
  }
  return nullptr;
}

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

bool BodySync::BuildShape(ColliderRecord& c) {
  ShapeDesc d = c.collider->Describe();
  Vec3 scale = c.object->Scale();
  c.desc = d;
  c.scale = scale;
  c.trigger = c.collider->isTrigger;
  c.friction = c.collider->friction;
  c.bounciness = c.collider->bounciness;
  bool bad = false;
  Vec3 s = Abs(scale);
  if (!s.IsFinite()) {
    s = Vec3::One();
    bad = true;
  }
  auto extent = [&](float v) {
    if (!std::isfinite(v) || v <= 0) {
      bad = true;
      return kMinExtent;
    }
    return v;
  };
  const char* what = "size";
  switch (d.kind) {
    case ColliderShape::Box: {
      Vec3 half = Scale(d.size, s) * 0.5f;
      c.shape =
          std::make_unique<btBoxShape>(btVector3(extent(half.x), extent(half.y), extent(half.z)));
      break;
    }
    case ColliderShape::Sphere: {
      what = "radius";
      float r = extent(d.radius * std::max({s.x, s.y, s.z}));
      c.shape = std::make_unique<btSphereShape>(r);
      break;
    }
    case ColliderShape::Capsule: {
      what = "radius, height or direction";
      int axis = d.direction;
      if (axis < 0 || axis > 2) {
        axis = 1;
        bad = true;
      }
      float axial = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
      float radial = axis == 0   ? std::max(s.y, s.z)
                     : axis == 1 ? std::max(s.x, s.z)
                                 : std::max(s.x, s.y);
      float r = extent(d.radius * radial);
      float h = d.height * axial;
      if (!std::isfinite(h) || h < 0) {
        bad = true;
        h = 0;
      }
      // A capsule shorter than its two caps is a sphere.
      float cylinder = std::max(0.0f, h - 2 * r);
      if (axis == 0) c.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
      if (axis == 1) c.shape = std::make_unique<btCapsuleShape>(r, cylinder);
      if (axis == 2) c.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
      break;
    }
  }
  if (!d.center.IsFinite()) bad = true;
  if (bad) {
    world_.Report(c.reported, kBadShape,
                  std::string(c.collider->Type().name) + " on \"" + c.object->Path() +
                      "\": " + what + " or centre is zero, negative or not a number (scale " +
                      Format(scale) + "); clamped to a small valid shape");
  }
  return true;
}

btTransform BodySync::BodyTransformFromObject(const BodyRecord& b) const {
  btTransform t = ToBt(b.object->Position(), b.object->Rotation());
  return t * btTransform(btQuaternion::getIdentity(), ToBt(b.com));
}

btTransform BodySync::LocalOf(const BodyRecord& b, const ColliderRecord& c) const {
  Vec3 center = c.desc.center.IsFinite() ? c.desc.center : Vec3::Zero();
  btTransform offset(btQuaternion::getIdentity(), ToBt(Scale(center, c.scale)));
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
    c.body = body;
    world_.Notes().StructureChanged();
    c.poseVersion = c.object->PoseVersion() - body->object->PoseVersion();
    if (c.trigger) {
      // A trigger cannot be a child of the body's compound (Bullet would push
      // against it), so it is an object of its own that follows the body.
      object->setUserIndex(int(Owner::BodyTrigger));
      object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                btCollisionObject::CF_KINEMATIC_OBJECT);
      object->setActivationState(DISABLE_DEACTIVATION);
      c.object3d = std::move(object);
      body->triggers.push_back(&c);
      c.local = LocalOf(*body, c);
      if (body->inWorld) {
        c.object3d->setWorldTransform(body->body->getWorldTransform() * c.local);
        world_.Dynamics().addCollisionObject(c.object3d.get(), kBodyTrigger, MaskOf(kBodyTrigger));
        c.inWorld = true;
      }
    } else {
      body->solids.push_back(&c);
      MarkDirty(*body);
    }
    return;
  }
  object->setUserIndex(int(Owner::Static));
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  object->setCollisionFlags(flags);
  btTransform pose = ToBt(c.object->Position(), c.object->Rotation());
  Vec3 center = c.desc.center.IsFinite() ? c.desc.center : Vec3::Zero();
  btTransform t = pose * btTransform(btQuaternion::getIdentity(), ToBt(Scale(center, c.scale)));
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
  c.poseVersion = c.object->PoseVersion();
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

void BodySync::ApplyBodySettings(BodyRecord& b, float dt) {
  RigidBody& rb = *b.component;
  b.kinematic = rb.isKinematic;
  b.useGravity = rb.useGravity;
  b.freeze = rb.freezeRotation;
  // The message is made only when there is something to say.
  auto name = [&] { return "RigidBody on \"" + b.object->Path() + "\": "; };
  b.mass = rb.mass;
  if (!std::isfinite(b.mass) || b.mass <= 0) {
    world_.Report(rb.reported_, kBadMass, name() + "mass must be a positive number; using 0.001");
    b.mass = 0.001f;
  }
  b.drag = std::isfinite(rb.drag) ? std::max(0.0f, rb.drag) : 0.0f;
  b.angularDrag = std::isfinite(rb.angularDrag) ? std::max(0.0f, rb.angularDrag) : 0.0f;
  b.com = rb.centerOfMass;
  if (!b.com.IsFinite()) {
    world_.Report(rb.reported_, kBadMass,
                  name() + "centre of mass is not a finite number; using zero");
    b.com = Vec3::Zero();
  }
  b.builtDt = dt;
}

void BodySync::RebuildBody(BodyRecord& b, float dt) {
  btVector3 velocity(0, 0, 0), angular(0, 0, 0);
  if (b.body) {
    velocity = b.body->getLinearVelocity();
    angular = b.body->getAngularVelocity();
  } else {
    velocity = ToBt(b.component->velocity_);
    angular = ToBt(b.component->angularVelocity_);
  }
  if (b.inWorld) {
    world_.Vehicles().DropVehicle(b);
    world_.Dynamics().removeRigidBody(b.body.get());
    b.inWorld = false;
  }
  for (ColliderRecord* t : b.triggers) {
    if (t->inWorld) world_.Dynamics().removeCollisionObject(t->object3d.get());
    t->inWorld = false;
  }
  if (!b.live) return;

  ApplyBodySettings(b, dt);
  if (!b.compound) b.compound = std::make_unique<btCompoundShape>();
  while (b.compound->getNumChildShapes() > 0)
    b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
  for (size_t i = 0; i < b.solids.size(); ++i) {
    ColliderRecord& s = *b.solids[i];
    s.childIndex = int(i);
    s.local = LocalOf(b, s);
  }
  b.direct = b.solids.size() == 1 && IsIdentity(b.solids[0]->local);
  btCollisionShape* shape = b.compound.get();
  if (b.direct) {
    shape = b.solids[0]->shape.get();
  } else {
    for (ColliderRecord* s : b.solids) b.compound->addChildShape(s->local, s->shape.get());
  }
  if (b.solids.empty()) {
    if (!b.placeholder) b.placeholder = std::make_unique<btSphereShape>(0.5f);
    shape = b.placeholder.get();
  }

  btScalar mass = b.kinematic ? 0 : b.mass;
  btVector3 inertia(0, 0, 0);
  if (!b.kinematic) shape->calculateLocalInertia(mass, inertia);
  if (!b.body) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(int(Owner::Body));
    b.body->setUserPointer(&b);
  } else {
    b.body->setCollisionShape(shape);
    b.body->setMassProps(mass, inertia);
  }
  btRigidBody& body = *b.body;
  int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  // Gravity is ours to set per body (useGravity), not the world's to overwrite.
  body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b.gravity = b.useGravity && !b.kinematic ? ToBt(Physics::Gravity()) : btVector3(0, 0, 0);
  body.setGravity(b.gravity);
  body.setDamping(DampingFor(b.drag, dt), DampingFor(b.angularDrag, dt));
  body.setAngularFactor(b.freeze ? 0 : 1);
  if (!b.solids.empty()) {
    body.setFriction(b.solids[0]->friction);
    body.setRestitution(b.solids[0]->bounciness);
  }
  body.updateInertiaTensor();

  btTransform t = BodyTransformFromObject(b);
  if (!IsFinite(t)) {
    world_.Report(b.component->reported_, kBadPose,
                  "RigidBody on \"" + b.object->Path() +
                      "\": pose is not a finite number; kept at its last valid pose");
    t = b.lastGood;
  }
  body.setWorldTransform(t);
  body.setInterpolationWorldTransform(t);
  b.lastGood = t;

  if (b.kinematic) {
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    body.setLinearVelocity(velocity);
    body.setAngularVelocity(b.freeze ? btVector3(0, 0, 0) : angular);
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0);
    // Small fast bodies (bullets, missiles) would pass through a car in one
    // step; Bullet sweeps a sphere for them when they move more than half
    // their size in a step.
    if (!b.solids.empty()) {
      btVector3 lo, hi;
      shape->getAabb(btTransform::getIdentity(), lo, hi);
      btVector3 size = hi - lo;
      btScalar smallest = std::min({size.x(), size.y(), size.z()});
      body.setCcdMotionThreshold(smallest * btScalar(0.5));
      body.setCcdSweptSphereRadius(smallest * btScalar(0.4));
    }
  }
  int group = b.solids.empty() ? kNoCollide : b.kinematic ? kKinematicSolid : kDynamicSolid;
  world_.Dynamics().addRigidBody(&body, group, MaskOf(group));
  b.inWorld = true;
  b.poseVersion = b.object->PoseVersion();
  for (ColliderRecord* tr : b.triggers) {
    tr->local = LocalOf(b, *tr);
    tr->object3d->setWorldTransform(t * tr->local);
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

// --- The step ---

void BodySync::DiffSettings(float dt) {
  for (auto& owned : bodies_) {
    BodyRecord& b = *owned;
    if (!b.live || !b.inWorld || b.dirty) continue;
    RigidBody& rb = *b.component;
    if (rb.isKinematic != b.kinematic) {
      MarkDirty(b);
      continue;
    }
    btRigidBody& body = *b.body;
    if (rb.mass != b.mass || !(rb.centerOfMass == b.com)) {
      float oldMass = b.mass;
      Vec3 oldCom = b.com;
      ApplyBodySettings(b, dt);
      if (b.mass != oldMass || !(b.com == oldCom)) UpdateLocals(b);
    }
    if (rb.drag != b.drag || rb.angularDrag != b.angularDrag || dt != b.builtDt) {
      b.drag = std::isfinite(rb.drag) ? std::max(0.0f, rb.drag) : 0.0f;
      b.angularDrag = std::isfinite(rb.angularDrag) ? std::max(0.0f, rb.angularDrag) : 0.0f;
      b.builtDt = dt;
      body.setDamping(DampingFor(b.drag, dt), DampingFor(b.angularDrag, dt));
    }
    btVector3 g = rb.useGravity && !b.kinematic ? ToBt(Physics::Gravity()) : btVector3(0, 0, 0);
    if (rb.useGravity != b.useGravity || g != b.gravity) {
      b.useGravity = rb.useGravity;
      b.gravity = g;
      body.setGravity(g);
      body.activate(true);
    }
    if (rb.freezeRotation != b.freeze) {
      b.freeze = rb.freezeRotation;
      body.setAngularFactor(b.freeze ? 0 : 1);
      if (b.freeze) body.setAngularVelocity(btVector3(0, 0, 0));
      body.activate(true);
    }
  }
  for (auto& owned : colliders_) {
    ColliderRecord& c = *owned;
    if (!c.live || c.dirty) continue;
    Collider& col = *c.collider;
    if (col.isTrigger != c.trigger || !(c.object->Scale() == c.scale) ||
        !SameShape(col, c.shapeClass, c.desc)) {
      MarkDirty(c);
      continue;
    }
    if (col.friction != c.friction || col.bounciness != c.bounciness) {
      c.friction = col.friction;
      c.bounciness = col.bounciness;
      if (c.object3d) {
        c.object3d->setFriction(c.friction);
        c.object3d->setRestitution(c.bounciness);
      } else if (c.body && c.body->body && !c.body->solids.empty() && c.body->solids[0] == &c) {
        c.body->body->setFriction(c.friction);
        c.body->body->setRestitution(c.bounciness);
      }
    }
  }
}

void BodySync::SyncPoses(bool forStep, float dt, std::vector<BodyRecord*>& moved,
                         std::vector<ColliderRecord*>& movedColliders) {
  // In the order of the lists, so Bullet hears of the changes in a repeatable order.
  std::sort(moved.begin(), moved.end(), ByIndex<BodyRecord>);
  std::sort(movedColliders.begin(), movedColliders.end(), ByIndex<ColliderRecord>);
  if (forStep) {
    // A kinematic body given a speed (by its last move, or by game code) stands
    // still in a step it is not moved in.
    for (BodyRecord* b : sped_) {
      b->sped = false;
      if (b->inWorld && b->kinematic && b->object->PoseVersion() == b->poseVersion) {
        b->body->setLinearVelocity(btVector3(0, 0, 0));
        b->body->setAngularVelocity(btVector3(0, 0, 0));
      }
    }
    sped_.clear();
  }
  for (BodyRecord* moving : moved) {
    BodyRecord& b = *moving;
    if (!b.inWorld) continue;
    btRigidBody& body = *b.body;
    uint32_t version = b.object->PoseVersion();
    if (version == b.poseVersion) {
      if (b.kinematic && forStep) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
      }
      continue;
    }
    btTransform t = BodyTransformFromObject(b);
    if (!IsFinite(t)) {
      world_.Report(b.component->reported_, kBadPose,
                    "RigidBody on \"" + b.object->Path() +
                        "\": pose set to something that is not a finite number; kept at its last "
                        "valid pose");
      btTransform back = b.lastGood * btTransform(btQuaternion::getIdentity(), -ToBt(b.com));
      b.object->SetPositionAndRotation(FromBt(back.getOrigin()), FromBt(back.getRotation()));
      b.poseVersion = b.object->PoseVersion();
      continue;
    }
    if (b.kinematic && forStep && dt > 0) {
      // A kinematic body moved by game code pushes what it meets with the speed
      // of that move.
      btVector3 v = (t.getOrigin() - body.getWorldTransform().getOrigin()) / dt;
      btQuaternion dq = t.getRotation() * body.getWorldTransform().getRotation().inverse();
      btVector3 w = dq.getAxis() * (dq.getAngle() / dt);
      if (dq.getAngle() > SIMD_PI) w = dq.getAxis() * ((dq.getAngle() - SIMD_2_PI) / dt);
      body.setLinearVelocity(IsFinite(v) ? v : btVector3(0, 0, 0));
      body.setAngularVelocity(IsFinite(w) ? w : btVector3(0, 0, 0));
      SpeedSet(b);
    }
    body.setWorldTransform(t);
    body.setInterpolationWorldTransform(t);
    body.activate(true);
    UpdateBroadphase(&body);
    b.lastGood = t;
    b.poseVersion = version;
    Teleported(b);
  }
  for (ColliderRecord* movedCollider : movedColliders) {
    ColliderRecord& c = *movedCollider;
    if (!c.live || c.dirty) continue;
    if (!c.body) {
      uint32_t version = c.object->PoseVersion();
      if (version == c.poseVersion) continue;
      c.poseVersion = version;
      if (FindBody(*c.object)) {
        MarkDirty(c);  // it was put under a body
        continue;
      }
      btTransform pose = ToBt(c.object->Position(), c.object->Rotation());
      Vec3 center = c.desc.center.IsFinite() ? c.desc.center : Vec3::Zero();
      btTransform t = pose * btTransform(btQuaternion::getIdentity(), ToBt(Scale(center, c.scale)));
      if (!IsFinite(t)) {
        world_.Report(
            c.reported, kBadPose,
            "collider on \"" + c.object->Path() +
                "\": pose set to something that is not a finite number; the collider stays "
                "where it was");
        continue;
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
    } else {
      uint32_t relative = c.object->PoseVersion() - c.body->object->PoseVersion();
      if (relative == c.poseVersion) continue;
      c.poseVersion = relative;
      if (FindBody(*c.object) != c.body) {
        MarkDirty(c);
        continue;
      }
      c.local = LocalOf(*c.body, c);
      if (c.childIndex >= 0 && c.body->inWorld) {
        if (c.body->direct) {
          if (!IsIdentity(c.local)) MarkDirty(*c.body);
        } else {
          c.body->compound->updateChildTransform(c.childIndex, c.local, true);
          UpdateBroadphase(c.body->body.get());
          c.body->body->activate(true);
        }
      }
      Teleported(*c.body);
    }
  }
  // Triggers follow their body after each step (WriteBack); here only the
  // bodies game code moved.
  std::sort(teleported_.begin(), teleported_.end(), ByIndex<BodyRecord>);
  for (BodyRecord* moving : teleported_) {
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
  if (b.teleported) return;
  b.teleported = true;
  teleported_.push_back(&b);
}

void BodySync::SpeedSet(BodyRecord& b) {
  if (b.sped || !b.kinematic) return;
  b.sped = true;
  sped_.push_back(&b);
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

void BodySync::WriteBack() {
  std::erase_if(teleported_, [](BodyRecord* b) {
    if (!b->inWorld) return false;
    b->teleported = false;
    return true;
  });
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
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
      body.clearForces();
    }
    btTransform pose = t * btTransform(btQuaternion::getIdentity(), -ToBt(b.com));
    world_.Notes().WritingBack(&b);
    b.object->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    world_.Notes().WritingBack(nullptr);
    b.poseVersion = b.object->PoseVersion();
    b.lastGood = t;
    PlaceTriggers(b);
  }
}

}  // namespace bt::physics
