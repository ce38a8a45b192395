#pragma once

// Private to engine/physics: what the world keeps about each body, collider
// and wheel, and the Bullet helpers its parts share. Nothing outside this
// folder includes it, so no Bullet type reaches game code.

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/ShapeDesc.h"
#include "engine/physics/WorkList.h"

namespace bt {

class Collider;
class Object;
class RigidBody;
class WheelCollider;

namespace physics {

class BulletWorld;
struct BodyRecord;
struct VehicleRecord;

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

// The pose of its object a record last took in. A collider or wheel on a body
// takes its pose as seen from the body's object (`frame`): that changes only
// when something between the two moves, as the body's own moves are the body's.
// The versions count up and may wrap; only equality matters.
class SeenPose {
 public:
  void Take(const Object& o, const Object* frame = nullptr) { version_ = Of(o, frame); }
  // Takes it in; false when it had this pose already.
  bool TakeNew(const Object& o, const Object* frame = nullptr) {
    uint32_t v = Of(o, frame);
    if (v == version_) return false;
    version_ = v;
    return true;
  }
  bool Has(const Object& o) const { return Of(o, nullptr) == version_; }

 private:
  static uint32_t Of(const Object& o, const Object* frame) {
    return frame ? o.PoseVersion() - frame->PoseVersion() : o.PoseVersion();
  }
  uint32_t version_ = 0;
};

// The engine's collider classes, whose shape fields the settings check reads
// directly; another class is asked through Collider::Describe.
enum class ColliderClass : uint8_t { Box, Sphere, Capsule, Other };

struct ColliderRecord {
  BulletWorld* owner = nullptr;
  Collider* collider = nullptr;
  ColliderClass shapeClass = ColliderClass::Other;
  Object* object = nullptr;
  uint32_t id = 0;             // for pair keys; stable while the record lives
  bool live = false;           // enabled, active, not removed
  uint8_t queued = 0;          // the work lists it is on (Queue)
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
  SeenPose pose;                                   // on a body: as seen from the body's object
  btTransform local = btTransform::getIdentity();  // on a body: in its centre-of-mass frame
  // The keys of the pairs it is in (PairTracker's).
  std::vector<uint64_t> pairKeys;
  size_t index = 0;  // in BodySync's list of colliders
  uint8_t reported = 0;
};

struct WheelRecord {
  WheelCollider* wheel = nullptr;
  Object* object = nullptr;
  bool live = false;
  BodyRecord* body = nullptr;
  int vehicleIndex = -1;
  uint8_t queued = 0;  // the work lists it is on (Queue)
  // Its object's moves are noted only while it is live: a parked or traffic
  // car's wheels are off, and its moves would otherwise list four wheels each.
  bool watched = false;
  SeenPose pose;     // as seen from the body's object
  size_t index = 0;  // in VehicleSync's list of wheels
  uint8_t reported = 0;
};

struct BodyRecord {
  BulletWorld* owner = nullptr;
  RigidBody* component = nullptr;
  Object* object = nullptr;
  bool live = false;     // active in the hierarchy, not removed
  bool inWorld = false;  // Bullet has it
  uint8_t queued = 0;    // the work lists it is on (Queue)
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btCollisionShape> placeholder;  // for a body without colliders
  std::vector<ColliderRecord*> solids;
  // One solid collider centred on the body: its shape is the body's shape, as
  // Bullet sweeps only convex shapes for fast bodies (bullets, missiles).
  bool direct = false;
  std::vector<ColliderRecord*> triggers;
  // The wheels below it and their raycast vehicle (VehicleSync's), if any.
  VehicleRecord* vehicle = nullptr;

  // Settings as built.
  float mass = 1, drag = 0, angularDrag = 0;
  float builtDt = 0;
  bool useGravity = true, kinematic = false, freeze = false;
  Vec3 com;

  SeenPose pose;
  btTransform lastGood = btTransform::getIdentity();
  // Velocities before the last step, for the contacts' relative velocity.
  btVector3 preVelocity{0, 0, 0}, preAngular{0, 0, 0};
  size_t index = 0;  // in BodySync's list of bodies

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
inline bool IsIdentity(const btTransform& t) {
  return t.getOrigin().isZero() && t.getBasis() == btMatrix3x3::getIdentity();
}
// A collider's or wheel's centre as game code set it; not a number counts as none.
inline Vec3 FiniteOrZero(Vec3 v) {
  return v.IsFinite() ? v : Vec3::Zero();
}
// Where a collider's shape sits on its object: the centre, scaled with the object.
btTransform CentreOffset(const ColliderRecord& c);

// The record a Bullet collision object stands for.
BodyRecord* BodyOf(const btCollisionObject* o);
// The collider of a contact or ray hit: for a body, the solid child `childIndex`.
ColliderRecord* ColliderOf(const btCollisionObject* o, int childIndex);

// Exact ray test against one collider shape (box, sphere or capsule) placed at
// `pose`: the fraction of from→to where the ray enters it and the world normal
// there. A ray starting inside the shape does not hit it.
bool RayShape(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
              const btVector3& to, btScalar& fraction, btVector3& normal);

// Removes every `item` from a list of pointers.
template <class T>
void EraseValue(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Takes a record out of its owner's list by swapping the last one into its place.
template <class T>
void SwapRemove(std::vector<std::unique_ptr<T>>& list, T& item) {
  size_t i = item.index;
  if (i + 1 != list.size()) {
    std::swap(list[i], list.back());
    list[i]->index = i;
  }
  list.pop_back();
}

}  // namespace physics
}  // namespace bt
