#include "engine/kits/camera/CameraClearance.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"

namespace bt {

namespace {

constexpr float kShortest = 1e-4f;  // metres: a camera this near its look point is left alone

}  // namespace

void CameraClearance::Keep(Object& camera, Vec3 lookPoint, const Object* followed, float dt) {
  moved_ = false;
  const Vec3 wanted = camera.Position();
  const Vec3 span = wanted - lookPoint;
  const float full = span.Length();
  if (!(full > kShortest) || !lookPoint.IsFinite()) {
    distance_ = kOut;
    return;
  }
  const Camera* view = camera.GetComponent<Camera>();
  const float radius = view ? NearPlaneReach(*view) : kFallbackReach;
  const RigidBody* own = followed ? followed->GetComponentInParent<RigidBody>() : nullptr;
  float allowed = full;
  RaycastHit hit;
  if (Physics::SphereCast(camera.GetScene(), lookPoint, radius, span, full, hit, Layers::kAll,
                          false, own))
    allowed = std::max(hit.distance - kSkin, 0.0f);
  if (allowed < distance_) {
    distance_ = allowed;  // in at once: the near plane never enters
  } else {
    const float step = std::max(kEaseSpeed, (allowed - distance_) * kEaseRate) * std::max(dt, 0.0f);
    distance_ = std::min(allowed, distance_ + step);
  }
  // A collider the sphere already touched at the look point (a passer-by
  // pressed against the player) is not met by the cast: where the camera would
  // stand in it, it goes out at once to where the cast found the way clear.
  if (distance_ < allowed &&
      Blocker(camera.GetScene(), lookPoint + span * (distance_ / full), radius, {own}))
    distance_ = allowed;
  if (distance_ >= full) {
    distance_ = kOut;
    return;
  }
  rulePosition_ = wanted;
  placed_ = lookPoint + span * (distance_ / full);
  camera.SetPosition(placed_);
  moved_ = true;
}

Vec3 CameraClearance::RulePosition(const Object& camera) const {
  const Vec3 now = camera.Position();
  return moved_ && (now - placed_).SqrLength() < 1e-10f ? rulePosition_ : now;
}

float CameraClearance::NearPlaneReach(const Camera& camera) {
  const float nearClip = std::max(camera.nearClip, 0.0f);
  const float halfHeight = camera.orthographic
                               ? camera.orthographicSize
                               : nearClip * std::tan(camera.fieldOfView * 0.5f * kDeg2Rad);
  const float halfWidth = halfHeight * camera.Aspect();
  return std::sqrt(nearClip * nearClip + halfHeight * halfHeight + halfWidth * halfWidth);
}

Collider* CameraClearance::NearPlaneBlocker(const Camera& camera,
                                            std::initializer_list<const RigidBody*> ignore) {
  const Object& o = camera.GetObject();
  return Blocker(o.GetScene(), o.Position(), NearPlaneReach(camera), ignore);
}

Collider* CameraClearance::Blocker(Scene& scene, Vec3 center, float radius,
                                   std::initializer_list<const RigidBody*> ignore) {
  static thread_local std::vector<Collider*> found;
  Physics::OverlapSphere(scene, center, radius, found);
  for (Collider* c : found) {
    const RigidBody* body = c->AttachedRigidBody();
    if (!body || std::find(ignore.begin(), ignore.end(), body) == ignore.end()) return c;
  }
  return nullptr;
}

}  // namespace bt
