#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Math.h"

namespace bt {

class Collider;
class Object;
class RigidBody;
class Runtime;
class Scene;

struct RaycastHit {
  Collider* collider = nullptr;
  Object* object = nullptr;  // the collider's object (its tag and layer are the hit's)
  RigidBody* rigidBody = nullptr;
  Vec3 point;
  Vec3 normal;
  float distance = 0;
};

// Scene queries and the world's settings.
class Physics {
 public:
  // The first collider along the ray within maxDistance whose object's layer is in
  // layerMask. Triggers count only with hitTriggers; colliders of `ignore` (and
  // of everything attached to it) never count. A ray that starts inside a
  // collider does not hit that collider. Colliders added, removed or switched
  // since the last physics step count; moves count from the next step on (or
  // after SyncTransforms). An infinite maxDistance reaches 10 km, far past the city.
  static bool Raycast(Scene& scene, Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                      uint32_t layerMask = Layers::kAll, bool hitTriggers = false,
                      const RigidBody* ignore = nullptr);

  // Raycast for a sphere of `radius` moving from `origin`: the first collider it
  // would touch, with `distance` how far its centre gets, `point` where it touches
  // and `normal` the surface's there. A collider the sphere touches at the start
  // does not count (as a ray starting inside one).
  static bool SphereCast(Scene& scene, Vec3 origin, float radius, Vec3 direction, float maxDistance,
                         RaycastHit& hit, uint32_t layerMask = Layers::kAll,
                         bool hitTriggers = false, const RigidBody* ignore = nullptr);
  // The colliders that reach within `radius` of `center`, triggers only with
  // hitTriggers, in the world as of the last physics step or cast (colliders
  // added or switched since count from then on): looking changes nothing.
  static void OverlapSphere(Scene& scene, Vec3 center, float radius, std::vector<Collider*>& out,
                            uint32_t layerMask = Layers::kAll, bool hitTriggers = false);

  // Brings the scene's poses and collider settings into the physics world now,
  // for a ray cast right after a teleport.
  static void SyncTransforms(Scene& scene);

  // One gravity for every scene and every game: the city's rules (jump heights,
  // falls, the helicopter's lift) are tuned to it, so nothing changes it.
  static constexpr Vec3 Gravity() { return {0.0f, -9.81f, 0.0f}; }
};

// Steps the current scene's physics world after the components' physics step,
// and reports triggers and contacts.
void InstallPhysics(Runtime& rt);
// Lets scene files name RigidBody, BoxCollider, SphereCollider, CapsuleCollider
// and WheelCollider.
void RegisterPhysicsComponents();

}  // namespace bt
