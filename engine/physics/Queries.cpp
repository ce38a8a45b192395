// Ray and sphere casts for game code and the wheels: candidates from Bullet's
// broadphase, the exact shapes tested here (RayShapes.cpp).

#include "engine/physics/Queries.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Physics.h"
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
    return !ignore || BodyOf(&o) != ignore;
  }
  bool Accepts(const ColliderRecord& c) const override {
    int layer = c.object->Layer();
    return layer >= 0 && layer < Layers::kCount && ((layerMask >> layer) & 1u);
  }
  uint32_t layerMask;
  bool hitTriggers;
  const BodyRecord* ignore;
};

// Collects what the broadphase finds along the ray.
struct Candidates : btBroadphaseRayCallback {
  Candidates(const btVector3& from, const btVector3& to, std::vector<btBroadphaseProxy*>& out)
      : found(out) {
    btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i)
      m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
    m_signs[0] = m_rayDirectionInverse[0] < 0;
    m_signs[1] = m_rayDirectionInverse[1] < 0;
    m_signs[2] = m_rayDirectionInverse[2] < 0;
    m_lambda_max = dir.dot(to - from);
    found.clear();
  }
  bool process(const btBroadphaseProxy* proxy) override {
    found.push_back(const_cast<btBroadphaseProxy*>(proxy));
    return true;
  }
  std::vector<btBroadphaseProxy*>& found;
};

// Collects what the broadphase has in a box.
struct InBox : btBroadphaseAabbCallback {
  explicit InBox(std::vector<btBroadphaseProxy*>& out) : found(out) { found.clear(); }
  bool process(const btBroadphaseProxy* proxy) override {
    found.push_back(const_cast<btBroadphaseProxy*>(proxy));
    return true;
  }
  std::vector<btBroadphaseProxy*>& found;
};

// Calls test(collider, its world pose, its collision object) for every collider
// of the candidates whose collision object the filter accepts.
template <typename Test>
void EachCollider(const std::vector<btBroadphaseProxy*>& candidates, const RayFilter& filter,
                  Test&& test) {
  for (btBroadphaseProxy* proxy : candidates) {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!filter.Accepts(*o, proxy->m_collisionFilterGroup)) continue;
    switch (static_cast<Owner>(o->getUserIndex())) {
      case Owner::Static:
      case Owner::BodyTrigger:
        test(*static_cast<ColliderRecord*>(o->getUserPointer()), o->getWorldTransform(), *o);
        break;
      case Owner::Body: {
        BodyRecord& b = *static_cast<BodyRecord*>(o->getUserPointer());
        const btTransform& pose = o->getWorldTransform();
        for (ColliderRecord* s : b.solids) test(*s, b.direct ? pose : pose * s->local, *o);
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace

bool Queries::CastRay(const btVector3& from, const btVector3& to, const RayFilter& filter,
                      RayHit& hit) {
  Candidates candidates(from, to, candidates_);
  world_.Dynamics().getBroadphase()->rayTest(from, to, candidates);
  return Nearest(candidates_, from, to, 0, filter, false, hit);
}

bool Queries::CastSphere(const btVector3& from, const btVector3& to, btScalar radius,
                         const RayFilter& filter, RayHit& hit) {
  Candidates candidates(from, to, candidates_);
  // The broadphase walks the ray with each node's box grown by the sphere's.
  const btVector3 reach(radius, radius, radius);
  world_.Dynamics().getBroadphase()->rayTest(from, to, candidates, -reach, reach);
  return Nearest(candidates_, from, to, radius, filter, false, hit);
}

void Queries::Overlapping(const btVector3& lo, const btVector3& hi,
                          std::vector<btBroadphaseProxy*>& out) {
  InBox box(out);
  world_.Dynamics().getBroadphase()->aabbTest(lo, hi, box);
}

bool Queries::CastRayAmong(const std::vector<btBroadphaseProxy*>& candidates, const btVector3& from,
                           const btVector3& to, const RayFilter& filter, RayHit& hit) {
  return Nearest(candidates, from, to, 0, filter, true, hit);
}

// The box query finds the candidates in another order than the ray's walk of
// the tree, so there a tie goes to the lower id, which the order cannot change.
bool Queries::Nearest(const std::vector<btBroadphaseProxy*>& candidates, const btVector3& from,
                      const btVector3& to, btScalar radius, const RayFilter& filter, bool tieById,
                      RayHit& hit) {
  hit = RayHit();
  hit.fraction = 2;
  auto test = [&](ColliderRecord& c, const btTransform& pose, const btCollisionObject& o) {
    if (!c.live || !c.shape || !filter.Accepts(c)) return;
    btScalar t;
    btVector3 n;
    if (!SweepShape(*c.shape, pose, from, to, radius, t, n)) return;
    if (t < hit.fraction || (tieById && t == hit.fraction && c.id < hit.collider->id)) {
      hit.fraction = t;
      hit.normal = n;
      hit.collider = &c;
      hit.object = &o;
    }
  };
  EachCollider(candidates, filter, test);
  return hit.collider != nullptr;
}

bool Queries::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                      uint32_t layerMask, bool hitTriggers, const RigidBody* ignore) {
  return Cast(origin, 0, direction, maxDistance, hit, layerMask, hitTriggers, ignore);
}

bool Queries::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                         RaycastHit& hit, uint32_t layerMask, bool hitTriggers,
                         const RigidBody* ignore) {
  hit = RaycastHit();
  if (!std::isfinite(radius) || radius < 0) return false;
  return Cast(origin, radius, direction, maxDistance, hit, layerMask, hitTriggers, ignore);
}

bool Queries::Cast(Vec3 origin, float radius, Vec3 direction, float maxDistance, RaycastHit& hit,
                   uint32_t layerMask, bool hitTriggers, const RigidBody* ignore) {
  hit = RaycastHit();
  float length = direction.Length();
  if (!origin.IsFinite() || !std::isfinite(length) || length < 1e-12f || std::isnan(maxDistance) ||
      maxDistance <= 0)
    return false;
  // Colliders added, removed, switched on or off since the last step count at
  // once; poses are those of the last step (Physics::SyncTransforms for more),
  // which keeps a ray cast from costing a walk over the whole scene.
  world_.ProcessDirty(world_.Rt().time.fixedDeltaTime);
  float distance = std::min(maxDistance, kLongestRay);
  Vec3 dir = direction / length;
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * distance);
  const BodyRecord* skip = ignore ? ignore->link_.record : nullptr;
  const GameFilter filter(layerMask, hitTriggers, skip);
  RayHit found;
  if (!(radius > 0 ? CastSphere(from, to, radius, filter, found)
                   : CastRay(from, to, filter, found)))
    return false;
  ColliderRecord& c = *found.collider;
  hit.collider = c.collider;
  hit.object = c.object;
  hit.rigidBody = c.body ? c.body->component : nullptr;
  hit.normal = FromBt(found.normal);
  hit.point = FromBt(from.lerp(to, found.fraction)) - hit.normal * radius;
  hit.distance = found.fraction * distance;
  return true;
}

void Queries::OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out,
                            uint32_t layerMask, bool hitTriggers) {
  out.clear();
  if (!center.IsFinite() || !std::isfinite(radius) || radius <= 0) return;
  // The world as it stands, without bringing in what changed since: a look
  // that changes nothing, so a watch on a run does not change the run.
  const btVector3 c = ToBt(center), reach(radius, radius, radius);
  Overlapping(c - reach, c + reach, candidates_);
  const GameFilter filter(layerMask, hitTriggers, nullptr);
  auto test = [&](ColliderRecord& r, const btTransform& pose, const btCollisionObject&) {
    if (r.live && r.shape && filter.Accepts(r) && ShapeWithin(*r.shape, pose, c, radius))
      out.push_back(r.collider);
  };
  EachCollider(candidates_, filter, test);
}

}  // namespace bt::physics

namespace bt {

bool Physics::Raycast(Scene& scene, Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                      uint32_t layerMask, bool hitTriggers, const RigidBody* ignore) {
  return scene.Extension<PhysicsWorld>().Internals().Rays().Raycast(
      origin, direction, maxDistance, hit, layerMask, hitTriggers, ignore);
}

bool Physics::SphereCast(Scene& scene, Vec3 origin, float radius, Vec3 direction, float maxDistance,
                         RaycastHit& hit, uint32_t layerMask, bool hitTriggers,
                         const RigidBody* ignore) {
  return scene.Extension<PhysicsWorld>().Internals().Rays().SphereCast(
      origin, radius, direction, maxDistance, hit, layerMask, hitTriggers, ignore);
}

void Physics::OverlapSphere(Scene& scene, Vec3 center, float radius, std::vector<Collider*>& out,
                            uint32_t layerMask, bool hitTriggers) {
  scene.Extension<PhysicsWorld>().Internals().Rays().OverlapSphere(center, radius, out, layerMask,
                                                                   hitTriggers);
}

void Physics::SyncTransforms(Scene& scene) {
  physics::BulletWorld& w = scene.Extension<PhysicsWorld>().Internals();
  w.Sync(w.Rt().time.fixedDeltaTime, false);
}

}  // namespace bt
