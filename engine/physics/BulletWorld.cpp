#include "engine/physics/BulletWorld.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"

namespace bt::physics {

namespace {

constexpr float kMinExtent = 0.001f;

// Bullet keeps the contacts it predicted for fast (swept) bodies after a step
// and releases them when the next step begins, reading both of their bodies and
// telling the contact-ended callback. A body or collider taken out of the world
// in between (a bullet removed at its hit, the wall it was heading for) would
// leave those contacts pointing at freed memory, so it takes its own with it.
class SweptContactsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  void removeRigidBody(btRigidBody* body) override {
    ReleasePredictedContactsOf(body);
    btDiscreteDynamicsWorld::removeRigidBody(body);
  }
  void removeCollisionObject(btCollisionObject* object) override {
    ReleasePredictedContactsOf(object);
    btDiscreteDynamicsWorld::removeCollisionObject(object);
  }

 private:
  void ReleasePredictedContactsOf(const btCollisionObject* object) {
    for (int i = m_predictiveManifolds.size() - 1; i >= 0; --i) {
      btPersistentManifold* m = m_predictiveManifolds[i];
      if (m->getBody0() != object && m->getBody1() != object) continue;
      m_predictiveManifolds.swap(i, m_predictiveManifolds.size() - 1);
      m_predictiveManifolds.pop_back();
      m_dispatcher1->releaseManifold(m);
    }
  }
};

// Bullet multiplies the two surfaces' friction and bounciness; the game's
// materials were tuned for the average of the two, which also lets a bouncy ball
// bounce on a dead floor.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

// Decides which broadphase pairs Bullet looks at: the group masks, and never two
// parts of one body (a car's entry trigger against its own chassis).
struct OverlapFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    BodyRecord* b0 = BulletWorld::BodyOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    BodyRecord* b1 = BulletWorld::BodyOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    return !(b0 && b0 == b1);
  }
};

double Now() {
  using Clock = std::chrono::steady_clock;
  return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

Vec3 Abs(Vec3 v) {
  return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

bool SameDesc(const ShapeDesc& a, const ShapeDesc& b) {
  return a.kind == b.kind && a.center == b.center && a.size == b.size && a.radius == b.radius &&
         a.height == b.height && a.direction == b.direction;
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

bool IsIdentity(const btTransform& t) {
  return t.getOrigin().isZero() && t.getBasis() == btMatrix3x3::getIdentity();
}

template <class T>
void SwapRemove(std::vector<std::unique_ptr<T>>& list, T& item) {
  size_t i = item.index;
  if (i + 1 != list.size()) {
    std::swap(list[i], list.back());
    list[i]->index = i;
  }
  list.pop_back();
}

template <class T>
void EraseValue(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

int MaskOf(int group) {
  switch (group) {
    case kStaticSolid:
      return kDynamicSolid | kBodyTrigger;
    case kStaticTrigger:
      return kDynamicSolid | kKinematicSolid | kBodyTrigger;
    case kDynamicSolid:
      return kStaticSolid | kStaticTrigger | kDynamicSolid | kKinematicSolid | kBodyTrigger;
    case kKinematicSolid:
      return kStaticTrigger | kDynamicSolid | kBodyTrigger;
    case kBodyTrigger:
      return kStaticSolid | kStaticTrigger | kDynamicSolid | kKinematicSolid | kBodyTrigger;
    default:
      return 0;
  }
}

bool IsFinite(const btVector3& v) {
  return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

bool IsFinite(const btTransform& t) {
  const btMatrix3x3& m = t.getBasis();
  return IsFinite(t.getOrigin()) && IsFinite(m[0]) && IsFinite(m[1]) && IsFinite(m[2]);
}

BulletWorld::BulletWorld(Scene& s) : scene(s), rt(s.Rt()) {
  gCalculateCombinedFrictionCallback = &AverageFriction;
  gCalculateCombinedRestitutionCallback = &AverageRestitution;
  gContactStartedCallback = &BulletWorld::OnManifoldStarted;
  gContactEndedCallback = &BulletWorld::OnManifoldEnded;
  filter = std::make_unique<OverlapFilter>();
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
  world = std::make_unique<SweptContactsWorld>(&dispatcher, &broadphase, &solver, &config);
  // Static geometry moves only when game code moves it, and then the sync
  // refreshes its bounds; re-checking 200 unmoved trigger volumes every step is
  // wasted time.
  world->setForceUpdateAllAabbs(false);
  gravity = Physics::Gravity();
  world->setGravity(ToBt(gravity));
  byId.push_back(nullptr);  // id 0 is "none"
}

BulletWorld::~BulletWorld() {
  closing = true;
  for (auto& b : bodies) {
    if (b->inWorld) world->removeRigidBody(b->body.get());
    b->inWorld = false;
    if (b->component) b->component->link_.record = nullptr;
  }
  for (auto& c : colliders) {
    if (c->inWorld) world->removeCollisionObject(c->object3d.get());
    c->inWorld = false;
    if (c->collider) c->collider->link_.record = nullptr;
  }
  for (auto& w : wheels) {
    if (w->wheel) w->wheel->link_.record = nullptr;
  }
}

void BulletWorld::Report(uint8_t& reported, Reported kind, const std::string& text) {
  if (reported & kind) return;
  reported |= kind;
  rt.log.Warning("physics: " + text);
}

BodyRecord* BulletWorld::BodyOf(const btCollisionObject* o) {
  switch (static_cast<Owner>(o->getUserIndex())) {
    case Owner::Body:
      return static_cast<BodyRecord*>(o->getUserPointer());
    case Owner::BodyTrigger:
      return static_cast<ColliderRecord*>(o->getUserPointer())->body;
    default:
      return nullptr;
  }
}

ColliderRecord* BulletWorld::ColliderOf(const btCollisionObject* o, int childIndex) const {
  switch (static_cast<Owner>(o->getUserIndex())) {
    case Owner::Static:
    case Owner::BodyTrigger:
      return static_cast<ColliderRecord*>(o->getUserPointer());
    case Owner::Body: {
      auto* b = static_cast<BodyRecord*>(o->getUserPointer());
      if (b->solids.empty()) return nullptr;
      if (childIndex >= 0 && childIndex < int(b->solids.size())) return b->solids[childIndex];
      return b->solids[0];
    }
    default:
      return nullptr;
  }
}

// --- Life of the components ---

void BulletWorld::AddCollider(Collider& c) {
  if (c.link_.record) return;
  auto rec = std::make_unique<ColliderRecord>();
  rec->owner = this;
  rec->collider = &c;
  rec->object = &c.GetObject();
  if (freeIds.empty()) {
    rec->id = uint32_t(byId.size());
    byId.push_back(rec.get());
  } else {
    rec->id = freeIds.back();
    freeIds.pop_back();
    byId[rec->id] = rec.get();
  }
  rec->live = c.IsActiveAndEnabled();
  rec->index = colliders.size();
  c.link_.record = rec.get();
  colliders.push_back(std::move(rec));
  MarkDirty(*colliders.back());
}

void BulletWorld::ColliderLiveChanged(Collider& c) {
  ColliderRecord* rec = c.link_.record;
  if (!rec) return;
  bool now = c.IsActiveAndEnabled();
  if (now == rec->live) return;
  rec->live = now;
  // The collider left the world: its trigger pairs end; the leaves are reported
  // with the next step's reports, when both colliders still exist.
  if (!now) EndPairsOf(*rec, false);
  MarkDirty(*rec);
}

void BulletWorld::RemoveCollider(Collider& c) {
  ColliderRecord* rec = c.link_.record;
  if (!rec) return;
  rec->live = false;
  // The collider is about to be destroyed: whoever shares a trigger with it
  // hears the leave now, while it can still be named.
  EndPairsOf(*rec, true);
  Detach(*rec);
  DropObject(*rec);
  ReleaseCollider(*rec);
  c.link_.record = nullptr;
}

void BulletWorld::ReleaseCollider(ColliderRecord& c) {
  if (c.dirty) EraseValue(dirtyColliders, &c);
  byId[c.id] = nullptr;
  freeIds.push_back(c.id);
  SwapRemove(colliders, c);
}

void BulletWorld::AddBody(RigidBody& b) {
  if (b.link_.record) return;
  auto rec = std::make_unique<BodyRecord>();
  rec->owner = this;
  rec->component = &b;
  rec->object = &b.GetObject();
  rec->live = rec->object->ActiveInHierarchy();
  rec->index = bodies.size();
  b.link_.record = rec.get();
  bodies.push_back(std::move(rec));
  BodyRecord& body = *bodies.back();
  MarkDirty(body);
  // Colliders and wheels below may have belonged to another body (or to none).
  for (Collider* c : body.object->GetComponentsInChildren<Collider>(true)) {
    if (c->link_.record) MarkDirty(*c->link_.record);
  }
  for (WheelCollider* w : body.object->GetComponentsInChildren<WheelCollider>(true)) {
    if (w->link_.record) MarkDirty(*w->link_.record);
  }
}

void BulletWorld::BodyLiveChanged(RigidBody& b) {
  BodyRecord* rec = b.link_.record;
  if (!rec) return;
  bool now = rec->object->ActiveInHierarchy();
  if (now == rec->live) return;
  rec->live = now;
  MarkDirty(*rec);
}

void BulletWorld::RemoveBody(RigidBody& b) {
  BodyRecord* rec = b.link_.record;
  if (!rec) return;
  rec->live = false;
  DetachAll(*rec);
  ReleaseBody(*rec);
  b.link_.record = nullptr;
}

void BulletWorld::DetachAll(BodyRecord& b) {
  // Colliders and wheels that stay in the scene find their new body (or become
  // static geometry) at the next sync.
  std::vector<ColliderRecord*> attached = b.solids;
  attached.insert(attached.end(), b.triggers.begin(), b.triggers.end());
  for (ColliderRecord* c : attached) {
    Detach(*c);
    DropObject(*c);
    if (c->live) MarkDirty(*c);
  }
  for (WheelRecord* w : b.wheels) {
    w->body = nullptr;
    w->vehicleIndex = -1;
    if (w->live) MarkDirty(*w);
  }
  b.wheels.clear();
}

void BulletWorld::ReleaseBody(BodyRecord& b) {
  DropVehicle(b);
  if (b.inWorld) world->removeRigidBody(b.body.get());
  b.inWorld = false;
  if (b.dirty) EraseValue(dirtyBodies, &b);
  if (b.wheelsDirty) EraseValue(dirtyVehicles, &b);
  SwapRemove(bodies, b);
}

void BulletWorld::AddWheel(WheelCollider& w) {
  if (w.link_.record) return;
  auto rec = std::make_unique<WheelRecord>();
  rec->wheel = &w;
  rec->object = &w.GetObject();
  rec->live = w.IsActiveAndEnabled();
  rec->index = wheels.size();
  w.link_.record = rec.get();
  wheels.push_back(std::move(rec));
  MarkDirty(*wheels.back());
}

void BulletWorld::WheelLiveChanged(WheelCollider& w) {
  WheelRecord* rec = w.link_.record;
  if (!rec) return;
  bool now = w.IsActiveAndEnabled();
  if (now == rec->live) return;
  rec->live = now;
  MarkDirty(*rec);
}

void BulletWorld::RemoveWheel(WheelCollider& w) {
  WheelRecord* rec = w.link_.record;
  if (!rec) return;
  if (rec->body) {
    EraseValue(rec->body->wheels, rec);
    MarkVehicleDirty(*rec->body);
    // The vehicle still counts this wheel until it is rebuilt; rebuild now so it
    // never reads a wheel that is gone.
    RebuildVehicle(*rec->body);
  }
  ReleaseWheel(*rec);
  w.link_.record = nullptr;
}

void BulletWorld::ReleaseWheel(WheelRecord& w) {
  if (w.dirty) EraseValue(dirtyWheels, &w);
  SwapRemove(wheels, w);
}

// --- Structure ---

void BulletWorld::MarkDirty(ColliderRecord& c) {
  if (c.dirty) return;
  c.dirty = true;
  dirtyColliders.push_back(&c);
}

void BulletWorld::MarkDirty(BodyRecord& b) {
  if (b.dirty) return;
  b.dirty = true;
  dirtyBodies.push_back(&b);
}

void BulletWorld::MarkDirty(WheelRecord& w) {
  if (w.dirty) return;
  w.dirty = true;
  dirtyWheels.push_back(&w);
}

void BulletWorld::MarkVehicleDirty(BodyRecord& b) {
  if (b.wheelsDirty) return;
  b.wheelsDirty = true;
  dirtyVehicles.push_back(&b);
}

BodyRecord* BulletWorld::FindBody(Object& o) const {
  for (Object* p = &o; p; p = p->Parent()) {
    if (RigidBody* rb = p->GetComponent<RigidBody>()) {
      BodyRecord* rec = rb->link_.record;
      return rec && rec->live ? rec : nullptr;
    }
  }
  return nullptr;
}

void BulletWorld::Detach(ColliderRecord& c) {
  BodyRecord* b = c.body;
  if (!b) return;
  auto solid = std::find(b->solids.begin(), b->solids.end(), &c);
  if (solid != b->solids.end()) {
    // The compound shape points at this collider's shape: take it out of the
    // world and out of the compound before the shape can go.
    if (b->inWorld) {
      DropVehicle(*b);
      world->removeRigidBody(b->body.get());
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
}

void BulletWorld::DropObject(ColliderRecord& c) {
  if (c.inWorld) world->removeCollisionObject(c.object3d.get());
  c.inWorld = false;
  c.object3d.reset();
}

bool BulletWorld::BuildShape(ColliderRecord& c) {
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
    Report(c.reported, kBadShape,
           std::string(c.collider->Type().name) + " on \"" + c.object->Path() + "\": " + what +
               " or centre is zero, negative or not a number (scale " + Format(scale) +
               "); clamped to a small valid shape");
  }
  return true;
}

btTransform BulletWorld::BodyTransformFromObject(const BodyRecord& b) const {
  btTransform t = ToBt(b.object->Position(), b.object->Rotation());
  return t * btTransform(btQuaternion::getIdentity(), ToBt(b.com));
}

btTransform BulletWorld::LocalOf(const BodyRecord& b, const ColliderRecord& c) const {
  Vec3 center = c.desc.center.IsFinite() ? c.desc.center : Vec3::Zero();
  btTransform offset(btQuaternion::getIdentity(), ToBt(Scale(center, c.scale)));
  btTransform com(btQuaternion::getIdentity(), ToBt(b.com));
  if (c.object == b.object) return com.inverse() * offset;
  btTransform bodyPose = ToBt(b.object->Position(), b.object->Rotation());
  btTransform colPose = ToBt(c.object->Position(), c.object->Rotation());
  return com.inverse() * bodyPose.inverse() * colPose * offset;
}

void BulletWorld::ResolveCollider(ColliderRecord& c) {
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
        world->addCollisionObject(c.object3d.get(), kBodyTrigger, MaskOf(kBodyTrigger));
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
    Report(c.reported, kBadPose,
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
  if (IsFinite(pose)) staticsToAdd.push_back(&c);
}

// Bullet's broadphase tree puts each new leaf beside the nearest one and only
// rebalances a little per step, so static geometry added in the order it stands
// (a street of 10,000 boxes in one line) grows a tree as deep as the street:
// every insertion, and the step that later moves them all to the static tree,
// walks it, and the first frames cost the square of the count. Added in a
// scrambled order the tree stays about log2(n) deep. The order is a fixed
// shuffle, not the game's random numbers, so runs repeat.
void BulletWorld::AddStaticsSpread() {
  uint32_t state = 0x9e3779b9u;
  for (size_t i = staticsToAdd.size(); i > 1; --i) {
    state = state * 1664525u + 1013904223u;
    std::swap(staticsToAdd[i - 1], staticsToAdd[(state >> 8) % i]);
  }
  for (ColliderRecord* c : staticsToAdd) {
    int group = c->trigger ? kStaticTrigger : kStaticSolid;
    world->addCollisionObject(c->object3d.get(), group, MaskOf(group));
    c->inWorld = true;
  }
  staticsToAdd.clear();
}

void BulletWorld::ApplyBodySettings(BodyRecord& b, float dt) {
  RigidBody& rb = *b.component;
  b.kinematic = rb.isKinematic;
  b.useGravity = rb.useGravity;
  b.freeze = rb.freezeRotation;
  std::string name = "RigidBody on \"" + b.object->Path() + "\": ";
  b.mass = rb.mass;
  if (!std::isfinite(b.mass) || b.mass <= 0) {
    Report(rb.reported_, kBadMass, name + "mass must be a positive number; using 0.001");
    b.mass = 0.001f;
  }
  b.drag = std::isfinite(rb.drag) ? std::max(0.0f, rb.drag) : 0.0f;
  b.angularDrag = std::isfinite(rb.angularDrag) ? std::max(0.0f, rb.angularDrag) : 0.0f;
  b.com = rb.centerOfMass;
  if (!b.com.IsFinite()) {
    Report(rb.reported_, kBadMass, name + "centre of mass is not a finite number; using zero");
    b.com = Vec3::Zero();
  }
  b.builtDt = dt;
}

void BulletWorld::RebuildBody(BodyRecord& b, float dt) {
  btVector3 velocity(0, 0, 0), angular(0, 0, 0);
  if (b.body) {
    velocity = b.body->getLinearVelocity();
    angular = b.body->getAngularVelocity();
  } else {
    velocity = ToBt(b.component->velocity_);
    angular = ToBt(b.component->angularVelocity_);
  }
  if (b.inWorld) {
    DropVehicle(b);
    world->removeRigidBody(b.body.get());
    b.inWorld = false;
  }
  for (ColliderRecord* t : b.triggers) {
    if (t->inWorld) world->removeCollisionObject(t->object3d.get());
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
  b.gravity = b.useGravity && !b.kinematic ? ToBt(gravity) : btVector3(0, 0, 0);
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
    Report(b.component->reported_, kBadPose,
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
  world->addRigidBody(&body, group, MaskOf(group));
  b.inWorld = true;
  b.poseVersion = b.object->PoseVersion();
  for (ColliderRecord* tr : b.triggers) {
    tr->local = LocalOf(b, *tr);
    tr->object3d->setWorldTransform(t * tr->local);
    world->addCollisionObject(tr->object3d.get(), kBodyTrigger, MaskOf(kBodyTrigger));
    tr->inWorld = true;
  }
  MarkVehicleDirty(b);
}

// New centre of mass or mass without leaving the world: the contacts stay.
void BulletWorld::UpdateLocals(BodyRecord& b) {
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
  world->updateSingleAabb(&body);
  body.activate(true);
  if (b.vehicle) MarkVehicleDirty(b);
}

void BulletWorld::PlaceTriggers(BodyRecord& b) {
  const btTransform& t = b.body->getWorldTransform();
  for (ColliderRecord* tr : b.triggers) {
    if (tr->inWorld) tr->object3d->setWorldTransform(t * tr->local);
  }
}

void BulletWorld::ResolveWheel(WheelRecord& w) {
  BodyRecord* body = w.live && w.object->Parent() ? FindBody(*w.object) : nullptr;
  if (body != w.body) {
    if (w.body) {
      EraseValue(w.body->wheels, &w);
      MarkVehicleDirty(*w.body);
    }
    w.body = body;
    if (body) body->wheels.push_back(&w);
  }
  w.vehicleIndex = -1;
  if (body) {
    w.poseVersion = w.object->PoseVersion() - body->object->PoseVersion();
    MarkVehicleDirty(*body);
  }
}

void BulletWorld::ProcessDirty(float dt) {
  // Colliders first: they decide which bodies change shape.
  while (!dirtyColliders.empty() || !dirtyBodies.empty() || !dirtyWheels.empty() ||
         !dirtyVehicles.empty()) {
    std::vector<ColliderRecord*> cs;
    cs.swap(dirtyColliders);
    for (ColliderRecord* c : cs) {
      c->dirty = false;
      ResolveCollider(*c);
    }
    AddStaticsSpread();
    std::vector<WheelRecord*> ws;
    ws.swap(dirtyWheels);
    for (WheelRecord* w : ws) {
      w->dirty = false;
      ResolveWheel(*w);
    }
    if (!dirtyColliders.empty() || !dirtyWheels.empty()) continue;
    std::vector<BodyRecord*> bs;
    bs.swap(dirtyBodies);
    for (BodyRecord* b : bs) {
      b->dirty = false;
      RebuildBody(*b, dt);
    }
    if (!dirtyColliders.empty() || !dirtyBodies.empty() || !dirtyWheels.empty()) continue;
    std::vector<BodyRecord*> vs;
    vs.swap(dirtyVehicles);
    for (BodyRecord* b : vs) {
      b->wheelsDirty = false;
      RebuildVehicle(*b);
    }
  }
}

void BulletWorld::DiffSettings(float dt) {
  for (auto& owned : bodies) {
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
    btVector3 g = rb.useGravity && !b.kinematic ? ToBt(gravity) : btVector3(0, 0, 0);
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
  for (auto& owned : colliders) {
    ColliderRecord& c = *owned;
    if (!c.live || c.dirty) continue;
    Collider& col = *c.collider;
    if (col.isTrigger != c.trigger || !(c.object->Scale() == c.scale) ||
        !SameDesc(col.Describe(), c.desc)) {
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

void BulletWorld::SyncPoses(bool forStep, float dt) {
  for (auto& owned : bodies) {
    BodyRecord& b = *owned;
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
      Report(b.component->reported_, kBadPose,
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
    }
    body.setWorldTransform(t);
    body.setInterpolationWorldTransform(t);
    body.activate(true);
    world->updateSingleAabb(&body);
    b.lastGood = t;
    b.poseVersion = version;
    b.teleported = true;
  }
  for (auto& owned : colliders) {
    ColliderRecord& c = *owned;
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
        Report(c.reported, kBadPose,
               "collider on \"" + c.object->Path() +
                   "\": pose set to something that is not a finite number; the collider stays "
                   "where it was");
        continue;
      }
      c.object3d->setWorldTransform(t);
      if (!c.inWorld) {
        int group = c.trigger ? kStaticTrigger : kStaticSolid;
        world->addCollisionObject(c.object3d.get(), group, MaskOf(group));
        c.inWorld = true;
      }
      // Moved static geometry stays awake so that sleeping bodies it now
      // touches (or no longer touches) are looked at again.
      c.object3d->forceActivationState(ACTIVE_TAG);
      world->updateSingleAabb(c.object3d.get());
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
          world->updateSingleAabb(c.body->body.get());
          c.body->body->activate(true);
        }
      }
      c.body->teleported = true;
    }
  }
  for (auto& owned : bodies) {
    BodyRecord& b = *owned;
    if (!b.inWorld || b.triggers.empty()) continue;
    // Triggers follow their body after each step (WriteBack); here only the
    // bodies game code moved.
    if (b.teleported) {
      PlaceTriggers(b);
      for (ColliderRecord* tr : b.triggers) {
        if (tr->inWorld) world->updateSingleAabb(tr->object3d.get());
      }
    }
  }
  for (auto& owned : wheels) {
    WheelRecord& w = *owned;
    if (!w.body || !w.live || w.dirty) continue;
    uint32_t relative = w.object->PoseVersion() - w.body->object->PoseVersion();
    if (relative == w.poseVersion) continue;
    w.poseVersion = relative;
    if (FindBody(*w.object) != w.body)
      MarkDirty(w);
    else
      MarkVehicleDirty(*w.body);
  }
}

void BulletWorld::Sync(float dt, bool forStep) {
  Vec3 g = Physics::Gravity();
  if (!(g == gravity)) {
    if (g.IsFinite()) {
      gravity = g;
      world->setGravity(ToBt(g));
    }
  }
  DiffSettings(dt);
  ProcessDirty(dt);
  SyncPoses(forStep, dt);
  ProcessDirty(dt);
}

void BulletWorld::ApplyPending(float dt) {
  (void)dt;
  for (auto& owned : bodies) {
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

void BulletWorld::WriteBack(float dt) {
  for (auto& owned : bodies) {
    BodyRecord& b = *owned;
    if (!b.inWorld) continue;
    btRigidBody& body = *b.body;
    b.teleported = false;
    if (b.kinematic || !body.isActive()) continue;
    btTransform t = body.getWorldTransform();
    if (!IsFinite(t) || !IsFinite(body.getLinearVelocity()) ||
        !IsFinite(body.getAngularVelocity())) {
      Report(b.component->reported_, kBadSimulation,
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
    b.object->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    b.poseVersion = b.object->PoseVersion();
    b.lastGood = t;
    PlaceTriggers(b);
  }
  for (auto& owned : bodies) {
    if (owned->vehicle) ReadWheels(*owned, dt);
  }
}

void BulletWorld::Step(float dt) {
  if (!(dt > 0)) return;
  double t0 = Now();
  Sync(dt, true);
  ApplyPending(dt);
  for (auto& owned : bodies) {
    if (owned->vehicle) DriveWheels(*owned, dt);
  }
  double t1 = Now();
  // The raycast vehicles are Bullet's simulation too; they run just before the
  // step (see DriveWheels).
  for (auto& owned : bodies) {
    if (owned->vehicle) owned->vehicle->updateVehicle(dt);
  }
  double tv = Now();
  // One substep of exactly dt: the runtime already runs fixed steps, and Bullet
  // interpolating poses of its own would hide where bodies really are.
  world->stepSimulation(dt, 0, dt);
  double t2 = Now();
  WriteBack(dt);
  double t3 = Now();
  TrackPairs();
  double t4 = Now();
  Dispatch();
  double t5 = Now();
  times.sync = t1 - t0;
  times.simulate = t2 - t1;
  times.vehicles = tv - t1;
  times.writeBack = t3 - t2;
  times.pairs = t4 - t3;
  times.dispatch = t5 - t4;
}

}  // namespace bt::physics
