#pragma once

#include <cstddef>
#include <memory>

#include "engine/core/Scene.h"

namespace bt {

namespace physics {
class BulletWorld;
}

// The physics world of one scene (scene.Extension<PhysicsWorld>()). Components
// join it by themselves; InstallPhysics steps it.
class PhysicsWorld : public SceneExtension {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;

  // One physics step of `dt` seconds: game-code poses and settings in, the
  // simulation, poses out, then the trigger and contact reports.
  void Step(float dt);

  // Where the time of the last step went, seconds: the adapter's own work
  // (pose sync, settings, pair tracking, dispatch) and Bullet's.
  struct StepTimes {
    double sync = 0;       // before the simulation
    double moves = 0;      // of which Bullet's broadphase following what game code moved
    double simulate = 0;   // Bullet's step, raycast vehicles included
    double vehicles = 0;   // of which the raycast vehicles
    double writeBack = 0;  // poses and wheel states out
    double pairs = 0;      // pair tracking
    double dispatch = 0;   // notifications into game code
    double Adapter() const { return sync - moves + writeBack + pairs + dispatch; }
    double Bullet() const { return simulate + moves; }
  };
  const StepTimes& LastStepTimes() const;
  // The same, summed over every step since the world was made, and how many.
  const StepTimes& TotalStepTimes() const;
  long Steps() const;
  // Trigger and contact pairs being tracked.
  size_t TrackedPairs() const;
  // Levels of the broadphase's deepest tree (the moving and the static one):
  // about log2 of the collider count while the world stays quick to query.
  int BroadphaseDepth() const;
  // From now on nothing is reported (the scene is going away).
  void SetClosing();

  physics::BulletWorld& Internals() { return *impl_; }

 private:
  std::unique_ptr<physics::BulletWorld> impl_;
};

}  // namespace bt
