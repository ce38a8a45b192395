#pragma once

// Private to engine/physics: ray and sphere casts, for game code and for the wheels.

#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Records.h"

namespace bt {

struct RaycastHit;
class Collider;
class RigidBody;

namespace physics {

class BulletWorld;

// Exact tests against one collider shape (box, sphere or capsule) placed at
// `pose`, beside RayShape (Records.h): where a sphere of `radius` moving from→to
// first touches it (the fraction of the segment for its centre, and the world
// normal there), false when it starts touching it already; and whether a sphere
// of `radius` at `point` reaches into it.
bool SweepShape(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                const btVector3& to, btScalar radius, btScalar& fraction, btVector3& normal);
bool ShapeWithin(const btCollisionShape& shape, const btTransform& pose, const btVector3& point,
                 btScalar radius);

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

class Queries {
 public:
  explicit Queries(BulletWorld& world) : world_(world) {}

  // The nearest collider the filter accepts on the segment from→to.
  bool CastRay(const btVector3& from, const btVector3& to, const RayFilter& filter, RayHit& hit);
  // The first collider the filter accepts that a sphere of `radius` meets moving
  // from→to; `fraction` is where its centre is then.
  bool CastSphere(const btVector3& from, const btVector3& to, btScalar radius,
                  const RayFilter& filter, RayHit& hit);
  // What the broadphase has within the box lo..hi (a car's wheel rays together).
  void Overlapping(const btVector3& lo, const btVector3& hi, std::vector<btBroadphaseProxy*>& out);
  // CastRay among candidates found before (Overlapping round the segment); of
  // two colliders hit at the same distance, the one with the lower pair id.
  bool CastRayAmong(const std::vector<btBroadphaseProxy*>& candidates, const btVector3& from,
                    const btVector3& to, const RayFilter& filter, RayHit& hit);
  // Physics::Raycast.
  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, uint32_t layerMask,
               bool hitTriggers, const RigidBody* ignore);
  // Physics::SphereCast and Physics::OverlapSphere.
  bool SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, RaycastHit& hit,
                  uint32_t layerMask, bool hitTriggers, const RigidBody* ignore);
  void OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, uint32_t layerMask,
                     bool hitTriggers);

 private:
  bool Nearest(const std::vector<btBroadphaseProxy*>& candidates, const btVector3& from,
               const btVector3& to, btScalar radius, const RayFilter& filter, bool tieById,
               RayHit& hit);
  // Raycast and SphereCast: a ray is a sphere of radius 0.
  bool Cast(Vec3 origin, float radius, Vec3 direction, float maxDistance, RaycastHit& hit,
            uint32_t layerMask, bool hitTriggers, const RigidBody* ignore);

  BulletWorld& world_;
  std::vector<btBroadphaseProxy*> candidates_;
};

}  // namespace physics
}  // namespace bt
