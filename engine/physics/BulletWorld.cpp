#include "engine/physics/BulletWorld.h"

#include <chrono>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"

namespace bt::physics {

namespace {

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
    BodyRecord* b0 = BodyOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    BodyRecord* b1 = BodyOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    return !(b0 && b0 == b1);
  }
};

double Now() {
  using Clock = std::chrono::steady_clock;
  return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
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

BodyRecord* BodyOf(const btCollisionObject* o) {
  switch (static_cast<Owner>(o->getUserIndex())) {
    case Owner::Body:
      return static_cast<BodyRecord*>(o->getUserPointer());
    case Owner::BodyTrigger:
      return static_cast<ColliderRecord*>(o->getUserPointer())->body;
    default:
      return nullptr;
  }
}

ColliderRecord* ColliderOf(const btCollisionObject* o, int childIndex) {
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

BulletWorld::BulletWorld(Scene& s)
    : scene_(s),
      rt_(s.Rt()),
      notes_(s),
      pairs_(*this),
      bodies_(*this),
      vehicles_(*this),
      queries_(*this) {
  gCalculateCombinedFrictionCallback = &AverageFriction;
  gCalculateCombinedRestitutionCallback = &AverageRestitution;
  PairTracker::Listen();
  filter_ = std::make_unique<OverlapFilter>();
  broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
  dynamics_ = std::make_unique<SweptContactsWorld>(&dispatcher_, &broadphase_, &solver_, &config_);
  // Static geometry moves only when game code moves it, and then the sync
  // refreshes its bounds; re-checking 200 unmoved trigger volumes every step is
  // wasted time.
  dynamics_->setForceUpdateAllAabbs(false);
  dynamics_->setGravity(ToBt(Physics::Gravity()));
}

BulletWorld::~BulletWorld() {
  pairs_.SetClosing();
  bodies_.Leave();
  vehicles_.Leave();
}

void BulletWorld::Report(uint8_t& reported, Reported kind, const std::string& text) {
  if (reported & kind) return;
  reported |= kind;
  rt_.log.Warning("physics: " + text);
}

void BulletWorld::ProcessDirty(float dt) {
  // Colliders first: they decide which bodies change shape.
  while (bodies_.HasDirtyColliders() || bodies_.HasDirtyBodies() || vehicles_.HasDirtyWheels() ||
         vehicles_.HasDirtyVehicles()) {
    bodies_.ResolveDirtyColliders();
    vehicles_.ResolveDirtyWheels();
    if (bodies_.HasDirtyColliders() || vehicles_.HasDirtyWheels()) continue;
    bodies_.RebuildDirtyBodies(dt);
    if (bodies_.HasDirtyColliders() || bodies_.HasDirtyBodies() || vehicles_.HasDirtyWheels())
      continue;
    vehicles_.RebuildDirtyVehicles();
  }
}

void BulletWorld::Sync(float dt, bool forStep) {
  bodies_.DiffSettings(dt);
  ProcessDirty(dt);
  notes_.TakeMoved(movedBodies_, movedColliders_, movedWheels_);
  bodies_.SyncPoses(forStep, dt, movedBodies_, movedColliders_);
  vehicles_.SyncPoses(movedWheels_);
  ProcessDirty(dt);
}

void BulletWorld::Step(float dt) {
  if (!(dt > 0)) return;
  double t0 = Now();
  bodies_.TakeBroadphaseSeconds();  // what a ray cast's sync spent belongs to no step
  Sync(dt, true);
  double moves = bodies_.TakeBroadphaseSeconds();
  bodies_.ApplyPending();
  vehicles_.DriveWheels(dt);
  double t1 = Now();
  // The raycast vehicles are Bullet's simulation too; they run just before the
  // step (see VehicleSync::DriveWheels).
  vehicles_.UpdateVehicles(dt);
  double tv = Now();
  // One substep of exactly dt: the runtime already runs fixed steps, and Bullet
  // interpolating poses of its own would hide where bodies really are.
  dynamics_->stepSimulation(dt, 0, dt);
  double t2 = Now();
  bodies_.WriteBack();
  vehicles_.ReadWheels(dt);
  double t3 = Now();
  pairs_.TrackPairs();
  double t4 = Now();
  pairs_.Dispatch();
  double t5 = Now();
  times_.sync = t1 - t0;
  times_.moves = moves;
  times_.simulate = t2 - t1;
  times_.vehicles = tv - t1;
  times_.writeBack = t3 - t2;
  times_.pairs = t4 - t3;
  times_.dispatch = t5 - t4;
  ++steps_;
  totalTimes_.sync += times_.sync;
  totalTimes_.moves += times_.moves;
  totalTimes_.simulate += times_.simulate;
  totalTimes_.vehicles += times_.vehicles;
  totalTimes_.writeBack += times_.writeBack;
  totalTimes_.pairs += times_.pairs;
  totalTimes_.dispatch += times_.dispatch;
}

}  // namespace bt::physics
