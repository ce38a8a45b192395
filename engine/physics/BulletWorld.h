#pragma once

// Private to engine/physics: the Bullet side of the physics world. Nothing
// outside this folder includes it, so no Bullet type reaches game code.

#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/physics/BodySync.h"
#include "engine/physics/PairTracker.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PoseNotes.h"
#include "engine/physics/Queries.h"
#include "engine/physics/Records.h"
#include "engine/physics/VehicleSync.h"

namespace bt {

class Runtime;

namespace physics {

// The Bullet world of one scene and the four parts that keep it in step with
// the scene: bodies and colliders (BodySync), wheels and raycast vehicles
// (VehicleSync), touching pairs and their reports (PairTracker) and ray casts
// (Queries). Each part keeps its own state; the world owns them and runs the
// step in order.
class BulletWorld {
 public:
  explicit BulletWorld(Scene& scene);
  ~BulletWorld();
  BulletWorld(const BulletWorld&) = delete;
  BulletWorld& operator=(const BulletWorld&) = delete;

  // One physics step: the scene's changes in, the simulation, poses out, reports.
  void Step(float dt);
  // Brings Bullet up to date with the scene: structure, settings, poses.
  void Sync(float dt, bool forStep);
  // Structure only: colliders, bodies, wheels and vehicles that changed.
  void ProcessDirty(float dt);

  Scene& GetScene() { return scene_; }
  Runtime& Rt() { return rt_; }
  btDiscreteDynamicsWorld& Dynamics() { return *dynamics_; }
  const btDbvtBroadphase& Broadphase() const { return broadphase_; }
  // Says once per kind and record that game code gave the world something bad.
  void Report(uint8_t& reported, Reported kind, const std::string& text);

  PoseNotes& Notes() { return notes_; }
  BodySync& Bodies() { return bodies_; }
  VehicleSync& Vehicles() { return vehicles_; }
  PairTracker& Pairs() { return pairs_; }
  Queries& Rays() { return queries_; }

  const PhysicsWorld::StepTimes& Times() const { return times_; }
  const PhysicsWorld::StepTimes& TotalTimes() const { return totalTimes_; }
  long Steps() const { return steps_; }

 private:
  Scene& scene_;
  Runtime& rt_;

  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;

  // Declared after the Bullet world: they leave it before it goes.
  PoseNotes notes_;
  PairTracker pairs_;
  BodySync bodies_;
  VehicleSync vehicles_;
  Queries queries_;

  // The records whose objects moved, handed from the notes to the parts.
  std::vector<BodyRecord*> movedBodies_;
  std::vector<ColliderRecord*> movedColliders_;
  std::vector<WheelRecord*> movedWheels_;

  PhysicsWorld::StepTimes times_, totalTimes_;
  long steps_ = 0;
};

}  // namespace physics
}  // namespace bt
