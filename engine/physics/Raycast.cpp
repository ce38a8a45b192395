// Ray casts for game code.

#include <algorithm>
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace bt::physics {

namespace {

// Longer rays lose Bullet's single-precision accuracy for nothing: the city is
// far smaller.
constexpr float kLongestRay = 10000.0f;

struct GameFilter : RayFilter {
  GameFilter(uint32_t mask, bool triggers, const BodyRecord* skip)
      : layerMask(mask), hitTriggers(triggers), ignore(skip) {}
  bool Accepts(const btCollisionObject& o, int group) const override {
    if (group & kNoCollide) return false;
    if (!hitTriggers && (group & (kStaticTrigger | kBodyTrigger))) return false;
    return !ignore || BulletWorld::BodyOf(&o) != ignore;
  }
  bool Accepts(const ColliderRecord& c) const override {
    int layer = c.object->Layer();
    return layer >= 0 && layer < Layers::kCount && ((layerMask >> layer) & 1u);
  }
  uint32_t layerMask;
  bool hitTriggers;
  const BodyRecord* ignore;
};

}  // namespace

bool BulletWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                          uint32_t layerMask, bool hitTriggers, const RigidBody* ignore) {
  hit = RaycastHit();
  float length = direction.Length();
  if (!origin.IsFinite() || !std::isfinite(length) || length < 1e-12f || std::isnan(maxDistance) ||
      maxDistance <= 0)
    return false;
  // Colliders added, removed, switched on or off since the last step count at
  // once; poses are those of the last step (Physics::SyncTransforms for more),
  // which keeps a ray cast from costing a walk over the whole scene.
  ProcessDirty(rt.time.fixedDeltaTime);
  float distance = std::min(maxDistance, kLongestRay);
  Vec3 dir = direction / length;
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * distance);
  const BodyRecord* skip = ignore ? ignore->link_.record : nullptr;
  RayHit found;
  if (!CastRay(from, to, GameFilter(layerMask, hitTriggers, skip), found)) return false;
  ColliderRecord& c = *found.collider;
  hit.collider = c.collider;
  hit.object = c.object;
  hit.rigidBody = c.body ? c.body->component : nullptr;
  hit.point = FromBt(from.lerp(to, found.fraction));
  hit.normal = FromBt(found.normal);
  hit.distance = found.fraction * distance;
  return true;
}

}  // namespace bt::physics

namespace bt {

bool Physics::Raycast(Scene& scene, Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                      uint32_t layerMask, bool hitTriggers, const RigidBody* ignore) {
  return scene.Extension<PhysicsWorld>().Internals().Raycast(origin, direction, maxDistance, hit,
                                                             layerMask, hitTriggers, ignore);
}

void Physics::SyncTransforms(Scene& scene) {
  physics::BulletWorld& w = scene.Extension<PhysicsWorld>().Internals();
  w.Sync(w.rt.time.fixedDeltaTime, false);
}

void Physics::SetGravity(Vec3 g) {
  if (g.IsFinite()) gravity_ = g;
}

}  // namespace bt
