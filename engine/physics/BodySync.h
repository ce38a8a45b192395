#pragma once

// Private to engine/physics: rigid bodies and colliders, kept in step with
// their components (structure, settings and poses in; poses out).

#include <memory>
#include <vector>

#include "engine/physics/Records.h"

namespace bt {

class Collider;
class Object;
class RigidBody;

namespace physics {

class BulletWorld;

class BodySync {
 public:
  explicit BodySync(BulletWorld& world) : world_(world) {}
  ~BodySync();
  BodySync(const BodySync&) = delete;
  BodySync& operator=(const BodySync&) = delete;

  // --- Life of the components ---
  void AddCollider(Collider& c);
  void ColliderLiveChanged(Collider& c);
  void RemoveCollider(Collider& c);
  void AddBody(RigidBody& b);
  void BodyLiveChanged(RigidBody& b);
  void RemoveBody(RigidBody& b);
  // The world is going: out of Bullet, and no component points here any more.
  void Leave();

  // --- Structure (BulletWorld::ProcessDirty runs these in turn) ---
  bool HasDirtyColliders() const { return !dirtyColliders_.empty(); }
  bool HasDirtyBodies() const { return !dirtyBodies_.empty(); }
  void ResolveDirtyColliders();
  void RebuildDirtyBodies(float dt);
  void MarkDirty(ColliderRecord& c);
  void MarkDirty(BodyRecord& b);
  // The live body a collider or wheel on this object belongs to.
  BodyRecord* FindBody(Object& o) const;
  btTransform BodyTransformFromObject(const BodyRecord& b) const;

  // --- The step ---
  // Settings changed by game code since the last step.
  void DiffSettings(float dt);
  // Poses set by game code since the last step, of the records whose objects
  // moved (the wheels' are VehicleSync's).
  void SyncPoses(bool forStep, float dt, std::vector<BodyRecord*>& moved,
                 std::vector<ColliderRecord*>& movedColliders);
  // Game code gave the body a velocity (RigidBody::SetVelocity).
  void SpeedSet(BodyRecord& b);
  // Seconds SyncPoses spent in Bullet's broadphase, bringing it up to what
  // game code moved (Bullet's work, asked for by the sync), since the last call.
  double TakeBroadphaseSeconds();
  // Forces and velocity changes asked for since the last step.
  void ApplyPending();
  // The simulated poses back into the scene.
  void WriteBack();

 private:
  void ResolveCollider(ColliderRecord& c);
  void AddStaticsSpread();
  void Detach(ColliderRecord& c);
  void DropObject(ColliderRecord& c);
  void RebuildBody(BodyRecord& b, float dt);
  void ApplyBodySettings(BodyRecord& b, float dt);
  void UpdateLocals(BodyRecord& b);
  btTransform LocalOf(const BodyRecord& b, const ColliderRecord& c) const;
  void PlaceTriggers(BodyRecord& b);
  bool BuildShape(ColliderRecord& c);
  void DetachAll(BodyRecord& b);
  void ReleaseBody(BodyRecord& b);
  void ReleaseCollider(ColliderRecord& c);
  void Teleported(BodyRecord& b);
  // Bullet's broadphase learns an object's new place, timed.
  void UpdateBroadphase(btCollisionObject* o);

  BulletWorld& world_;
  std::vector<std::unique_ptr<BodyRecord>> bodies_;
  std::vector<std::unique_ptr<ColliderRecord>> colliders_;
  std::vector<ColliderRecord*> dirtyColliders_;
  std::vector<BodyRecord*> dirtyBodies_;
  // Static colliders made by one pass over the dirty list, added to the world
  // together (AddStaticsSpread).
  std::vector<ColliderRecord*> staticsToAdd_;
  std::vector<ColliderRecord*> resolving_;  // the dirty lists as taken, kept
  std::vector<BodyRecord*> rebuilding_;
  // Bodies moved by game code since the last write-back (their triggers follow).
  std::vector<BodyRecord*> teleported_;
  // Kinematic bodies with a speed that lasts one step.
  std::vector<BodyRecord*> sped_;
  double broadphaseSeconds_ = 0;
};

}  // namespace physics
}  // namespace bt
