#pragma once

// Private to engine/physics: the Bullet side of the physics world. Nothing
// outside this folder includes it, so no Bullet type reaches game code.

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace bt {

class RigidBody;
class WheelCollider;

namespace physics {

struct BodyRecord;
struct BulletWorld;

// Broadphase groups. Static geometry never meets static geometry and kinematic
// solids never meet static solids: neither pair can move or report anything, so
// Bullet should not even look at it.
enum Group : int {
  kStaticSolid = 1 << 0,
  kStaticTrigger = 1 << 1,
  kDynamicSolid = 1 << 2,
  kKinematicSolid = 1 << 3,
  kBodyTrigger = 1 << 4,
  kNoCollide = 1 << 5,  // a body without colliders still falls, but touches nothing
};
int MaskOf(int group);

// What a Bullet collision object stands for (its user index).
enum class Owner : int { None = 0, Static = 1, Body = 2, BodyTrigger = 3 };

// Bad-input messages already given, one bit per kind, so a script that keeps
// sending NaN fills the log with one line per object and kind.
enum Reported : uint8_t {
  kBadPose = 1 << 0,
  kBadForce = 1 << 1,
  kBadVelocity = 1 << 2,
  kBadShape = 1 << 3,
  kBadMass = 1 << 4,
  kBadSimulation = 1 << 5,
};

struct ColliderRecord {
  BulletWorld* owner = nullptr;
  Collider* collider = nullptr;
  Object* object = nullptr;
  uint32_t id = 0;             // for pair keys; stable while the record lives
  bool live = false;           // enabled, active, not removed
  bool dirty = false;          // queued for rebuild
  BodyRecord* body = nullptr;  // nullptr: static geometry
  int childIndex = -1;         // solid on a body: index in the body's compound

  // As built: the shape, the trigger flag and the scale it was made with.
  ShapeDesc desc;
  Vec3 scale;
  bool trigger = false;
  float friction = 0.6f, bounciness = 0;
  std::unique_ptr<btCollisionShape> shape;
  // Static colliders and triggers on bodies are collision objects of their own;
  // solids on bodies are children of the body's compound shape.
  std::unique_ptr<btCollisionObject> object3d;
  bool inWorld = false;
  // Static: the object's pose version. On a body: the version relative to the
  // body's object, which changes only when something between them moves.
  uint32_t poseVersion = 0;
  btTransform local = btTransform::getIdentity();  // on a body: in its centre-of-mass frame
  int pairs = 0;
  size_t index = 0;  // in BulletWorld::colliders
  uint8_t reported = 0;
};

struct WheelRecord {
  WheelCollider* wheel = nullptr;
  Object* object = nullptr;
  bool live = false;
  BodyRecord* body = nullptr;
  int vehicleIndex = -1;
  bool dirty = false;
  uint32_t poseVersion = 0;  // relative to the body's object
  size_t index = 0;
  uint8_t reported = 0;
};

class VehicleRaycaster;

struct BodyRecord {
  BodyRecord() = default;
  ~BodyRecord();
  BulletWorld* owner = nullptr;
  RigidBody* component = nullptr;
  Object* object = nullptr;
  bool live = false;
  bool dirty = false;
  bool inWorld = false;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btCollisionShape> placeholder;  // for a body without colliders
  std::vector<ColliderRecord*> solids;
  // One solid collider centred on the body: its shape is the body's shape, as
  // Bullet sweeps only convex shapes for fast bodies (bullets, missiles).
  bool direct = false;
  std::vector<ColliderRecord*> triggers;
  std::vector<WheelRecord*> wheels;
  std::unique_ptr<VehicleRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  bool wheelsDirty = false;

  // Settings as built.
  float mass = 1, drag = 0, angularDrag = 0;
  float builtDt = 0;
  bool useGravity = true, kinematic = false, freeze = false;
  Vec3 com;
  btVector3 gravity{0, 0, 0};

  uint32_t poseVersion = 0;
  btTransform lastGood = btTransform::getIdentity();
  // Velocities before the last step, for the contacts' relative velocity.
  btVector3 preVelocity{0, 0, 0}, preAngular{0, 0, 0};
  bool teleported = false;
  size_t index = 0;

  bool Dynamic() const { return !kinematic; }
};

// Converts between the game's and Bullet's math types.
inline btVector3 ToBt(Vec3 v) {
  return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(Quat q) {
  return {q.x, q.y, q.z, q.w};
}
inline Vec3 FromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline Quat FromBt(const btQuaternion& q) {
  return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform ToBt(Vec3 p, Quat q) {
  return btTransform(ToBt(q), ToBt(p));
}
bool IsFinite(const btTransform& t);
bool IsFinite(const btVector3& v);

// Exact ray test against one collider shape (box, sphere or capsule) placed at
// `pose`: the fraction of from→to where the ray enters it and the world normal
// there. A ray starting inside the shape does not hit it.
bool RayShape(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
              const btVector3& to, btScalar& fraction, btVector3& normal);

// What a ray cast may hit: whole collision objects first (by their broadphase
// group), then single colliders.
struct RayFilter {
  virtual ~RayFilter() = default;
  virtual bool Accepts(const btCollisionObject& object, int group) const = 0;
  virtual bool Accepts(const ColliderRecord& collider) const = 0;
};
struct RayHit {
  ColliderRecord* collider = nullptr;
  const btCollisionObject* object = nullptr;
  btScalar fraction = 0;
  btVector3 normal{0, 1, 0};
};

// Bullet's own vehicle raycaster stops at the first thing the ray meets: the
// car's own body, or a trigger volume over the road, and then the wheel hangs in
// the air. This one looks only at solid geometry of other bodies, and notes which
// collider each wheel stands on (Vehicles.cpp).
class VehicleRaycaster : public btVehicleRaycaster {
 public:
  VehicleRaycaster(BulletWorld& world, BodyRecord& body) : world_(world), body_(body) {}
  void Begin(size_t wheels);
  ColliderRecord* HitOf(size_t wheel) const;
  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override;

 private:
  BulletWorld& world_;
  BodyRecord& body_;
  std::vector<ColliderRecord*> hits_;
  size_t next_ = 0;
};

struct PendingLeave {
  ColliderRecord* a;
  ColliderRecord* b;
};

struct BulletWorld {
  explicit BulletWorld(Scene& scene);
  ~BulletWorld();

  Scene& scene;
  Runtime& rt;

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  std::unique_ptr<btOverlapFilterCallback> filter;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  Vec3 gravity;

  std::vector<std::unique_ptr<BodyRecord>> bodies;
  std::vector<std::unique_ptr<ColliderRecord>> colliders;
  std::vector<std::unique_ptr<WheelRecord>> wheels;
  std::vector<ColliderRecord*> byId;  // id -> record (nullptr when free)
  std::vector<uint32_t> freeIds;
  std::vector<ColliderRecord*> dirtyColliders;
  // Static colliders made by one pass over the dirty list, added to the world
  // together (AddStaticsSpread).
  std::vector<ColliderRecord*> staticsToAdd;
  std::vector<BodyRecord*> dirtyBodies;
  std::vector<WheelRecord*> dirtyWheels;
  std::vector<BodyRecord*> dirtyVehicles;

  // --- Pair tracking (ContactReports.cpp) ---
  // One entry per pair of colliders that touch (or overlap, for triggers).
  struct PairState {
    uint32_t a = 0, b = 0;  // collider ids, a < b
    int manifolds = 0;      // Bullet manifolds with points that count for the pair
    bool trigger = false;
    int event = -1;          // the collision event gathering its points...
    uint32_t eventStep = 0;  // ...in this step
  };
  std::unordered_map<uint64_t, PairState> pairs;
  // Bullet's contact manifolds that have points, and the pair each counts for.
  struct ManifoldState {
    uint64_t key = 0;
    uint32_t serial = 0;
    bool counted = false;
  };
  std::unordered_map<const btPersistentManifold*, ManifoldState> manifolds;
  // Started manifolds not yet counting for a pair (the serial guards against a
  // manifold freed and another made at the same address).
  std::vector<std::pair<const btPersistentManifold*, uint32_t>> waiting;
  // Pairs whose manifold count fell to zero during the step.
  std::vector<uint64_t> maybeEnded;
  uint32_t nextSerial = 1;
  std::vector<PendingLeave> pendingLeaves;
  uint32_t stepCount = 0;
  bool closing = false;

  static void OnManifoldStarted(btPersistentManifold* const& m);
  static void OnManifoldEnded(btPersistentManifold* const& m);
  static BulletWorld* WorldOf(const btPersistentManifold* m);
  void ManifoldStarted(const btPersistentManifold* m);
  void ManifoldEnded(const btPersistentManifold* m);

  PhysicsWorld::StepTimes times;

  // --- Life of the components (BulletWorld.cpp) ---
  void AddCollider(Collider& c);
  void ColliderLiveChanged(Collider& c);
  void RemoveCollider(Collider& c);
  void AddBody(RigidBody& b);
  void BodyLiveChanged(RigidBody& b);
  void RemoveBody(RigidBody& b);
  void AddWheel(WheelCollider& w);
  void WheelLiveChanged(WheelCollider& w);
  void RemoveWheel(WheelCollider& w);

  // --- The step ---
  void Step(float dt);
  // Brings Bullet up to date with the scene: structure, settings, poses.
  void Sync(float dt, bool forStep);
  void ApplyPending(float dt);
  void WriteBack(float dt);

  // --- Structure (BulletWorld.cpp) ---
  void MarkDirty(ColliderRecord& c);
  void MarkDirty(BodyRecord& b);
  void MarkDirty(WheelRecord& w);
  void MarkVehicleDirty(BodyRecord& b);
  void ProcessDirty(float dt);
  void ResolveWheel(WheelRecord& w);
  void ReleaseWheel(WheelRecord& w);
  // The live body a collider or wheel on this object belongs to.
  BodyRecord* FindBody(Object& o) const;
  void ResolveCollider(ColliderRecord& c);
  void AddStaticsSpread();
  void Detach(ColliderRecord& c);
  void DropObject(ColliderRecord& c);
  void RebuildBody(BodyRecord& b, float dt);
  void ApplyBodySettings(BodyRecord& b, float dt);
  void UpdateLocals(BodyRecord& b);
  btTransform LocalOf(const BodyRecord& b, const ColliderRecord& c) const;
  btTransform BodyTransformFromObject(const BodyRecord& b) const;
  void PlaceTriggers(BodyRecord& b);
  bool BuildShape(ColliderRecord& c);
  void DiffSettings(float dt);
  void SyncPoses(bool forStep, float dt);
  void DetachAll(BodyRecord& b);
  void ReleaseBody(BodyRecord& b);
  void ReleaseCollider(ColliderRecord& c);
  ColliderRecord* ColliderOf(const btCollisionObject* o, int childIndex) const;
  static BodyRecord* BodyOf(const btCollisionObject* o);

  // --- Vehicles (Vehicles.cpp) ---
  void RebuildVehicle(BodyRecord& b);
  void DropVehicle(BodyRecord& b);
  void DriveWheels(BodyRecord& b, float dt);
  void ReadWheels(BodyRecord& b, float dt);
  btVector3 WheelHardPoint(const BodyRecord& b, const WheelRecord& w) const;

  // --- Reports (ContactReports.cpp) ---
  struct Event {
    enum Kind { Enter, Leave, Collide } kind;
    ColliderRecord* a;
    ColliderRecord* b;
    int collision = -1;              // index in collisionPoints
    uint64_t first = 0, second = 0;  // sort keys
  };
  struct GatheredPoint {
    btVector3 onA, onB, normalOnB;
    float distance;
  };
  std::vector<Event> events;
  std::vector<std::vector<GatheredPoint>> collisionPoints;
  void TrackPairs();
  void Gather(PairState& state, const ColliderRecord& c0, const btManifoldPoint& pt);
  void Dispatch();
  void DeliverTrigger(bool enter, ColliderRecord& self, ColliderRecord& other);
  void DeliverCollision(ColliderRecord& self, ColliderRecord& other,
                        const std::vector<GatheredPoint>& points, bool selfIsA);
  // A collider is leaving the world: its trigger pairs end. With `now`, the
  // leaves are delivered at once (the collider is about to be destroyed).
  void EndPairsOf(ColliderRecord& c, bool now);
  void FlushLeaves();
  void DeliverLeavesNow(std::vector<PendingLeave> leaves);

  // --- Queries (Raycast.cpp, RayShapes.cpp) ---
  bool CastRay(const btVector3& from, const btVector3& to, const RayFilter& filter, RayHit& hit);
  std::vector<btBroadphaseProxy*> rayCandidates;
  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, uint32_t layerMask,
               bool hitTriggers, const RigidBody* ignore);

  void Report(uint8_t& reported, Reported kind, const std::string& text);
};

}  // namespace physics
}  // namespace bt
