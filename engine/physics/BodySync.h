#pragma once

// Private to engine/physics: rigid bodies and colliders, kept in step with
// their components (structure, settings and poses in; poses out). One class in
// a file for each thing it does: the components' life (BodySync.cpp), the
// Bullet objects made again when their structure changes (BodySyncColliders.cpp,
// BodySyncBodies.cpp), the settings game code changed (BodySyncSettings.cpp),
// and the poses in before the step and out after it (BodySyncPoses.cpp).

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
  bool HasDirtyColliders() const { return !dirtyColliders_.Empty(); }
  bool HasDirtyBodies() const { return !dirtyBodies_.Empty(); }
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
  // Life (BodySync.cpp).
  void DetachAll(BodyRecord& b);
  void ReleaseBody(BodyRecord& b);
  void ReleaseCollider(ColliderRecord& c);

  // Colliders (BodySyncColliders.cpp): out of their body or the world, then in
  // again as static geometry, a trigger following a body or a body's solid.
  void ResolveCollider(ColliderRecord& c);
  void Detach(ColliderRecord& c);
  void DropObject(ColliderRecord& c);
  void BuildShape(ColliderRecord& c);
  void JoinBody(ColliderRecord& c, BodyRecord& body, std::unique_ptr<btCollisionObject> object);
  void MakeStatic(ColliderRecord& c, std::unique_ptr<btCollisionObject> object);
  void AddStaticsSpread();
  // Where the collider's shape sits in its body's centre-of-mass frame.
  btTransform LocalOf(const BodyRecord& b, const ColliderRecord& c) const;

  // Bodies (BodySyncBodies.cpp): taken out of the world and made again.
  void RebuildBody(BodyRecord& b, float dt);
  void TakeOutOfWorld(BodyRecord& b);
  btCollisionShape& BuildBodyShape(BodyRecord& b);
  void MakeRigidBody(BodyRecord& b, btCollisionShape& shape);
  btTransform PlaceBody(BodyRecord& b);
  void StartMoving(BodyRecord& b, const btCollisionShape& shape, const btVector3& velocity,
                   const btVector3& angular);
  void AddToWorld(BodyRecord& b, const btTransform& pose);
  void UpdateLocals(BodyRecord& b);
  void PlaceTriggers(BodyRecord& b);

  // Settings (BodySyncSettings.cpp), each one as its component has it.
  void ApplyBodySettings(BodyRecord& b, float dt);
  void TakeMass(BodyRecord& b);
  void TakeDrag(BodyRecord& b, float dt);
  void ApplyDamping(BodyRecord& b);
  btVector3 GravityOf(const BodyRecord& b) const;
  void DiffBody(BodyRecord& b, float dt);
  void DiffCollider(ColliderRecord& c);

  // Poses (BodySyncPoses.cpp).
  void StopSpedKinematics();
  void SyncBodyPose(BodyRecord& b, bool forStep, float dt);
  void PushSpeed(BodyRecord& b, const btTransform& to, float dt);
  void SyncStaticPose(ColliderRecord& c);
  void SyncAttachedPose(ColliderRecord& c);
  void FollowTeleported();
  void Teleported(BodyRecord& b);
  // Bullet's broadphase learns an object's new place, timed.
  void UpdateBroadphase(btCollisionObject* o);

  BulletWorld& world_;
  std::vector<std::unique_ptr<BodyRecord>> bodies_;
  std::vector<std::unique_ptr<ColliderRecord>> colliders_;
  WorkList<ColliderRecord> dirtyColliders_{kRebuild};
  WorkList<BodyRecord> dirtyBodies_{kRebuild};
  // Static colliders made by one pass over the dirty list, added to the world
  // together (AddStaticsSpread).
  std::vector<ColliderRecord*> staticsToAdd_;
  // Bodies moved by game code since the last write-back (their triggers follow).
  WorkList<BodyRecord> teleported_{kTeleported};
  // Kinematic bodies with a speed that lasts one step.
  WorkList<BodyRecord> sped_{kSped};
  double broadphaseSeconds_ = 0;
};

}  // namespace physics
}  // namespace bt
