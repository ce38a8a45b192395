#pragma once

#include <initializer_list>
#include <limits>

#include "engine/core/Math.h"

namespace bt {

class Camera;
class Collider;
class Object;
class RigidBody;
class Scene;

// Keeps one camera rig's camera out of the world. The rig first puts the camera
// where its own rules want it, then calls Keep with the point the camera looks
// at: when a sphere holding the near plane, swept from that point to the camera,
// meets a solid collider (never a trigger, nor the followed thing's own body),
// the camera moves in along the line to just before it, at once; when the way
// clears it eases back out, and once out the rig's pose stands exactly. Where
// nothing is ever in the way, Keep moves nothing.
class CameraClearance {
 public:
  // `followed` is what the rig follows: its rigid body (its own or its nearest
  // ancestor's) does not block. `dt` is the time since the last call, for the
  // easing out.
  void Keep(Object& camera, Vec3 lookPoint, const Object* followed, float dt);

  // Where the rig's rules put the camera last: its own position, unless Keep
  // moved it in since and nothing else moved it after. Rigs that smooth from
  // the camera's last pose smooth from this one.
  Vec3 RulePosition(const Object& camera) const;

  // The radius round the camera's position of the sphere that holds its near
  // plane (the centre to a corner of it).
  static float NearPlaneReach(const Camera& camera);
  // A solid collider that reaches into that sphere, nullptr when none does; the
  // colliders of the `ignore` bodies do not count.
  static Collider* NearPlaneBlocker(const Camera& camera,
                                    std::initializer_list<const RigidBody*> ignore);

  static constexpr float kSkin = 0.02f;          // metres kept between the sphere and what it met
  static constexpr float kEaseRate = 3;          // of the way out per second
  static constexpr float kEaseSpeed = 1.5f;      // metres per second, at least, on the way out
  static constexpr float kFallbackReach = 0.3f;  // metres, for a rig without a camera

 private:
  static Collider* Blocker(Scene& scene, Vec3 center, float radius,
                           std::initializer_list<const RigidBody*> ignore);

  static constexpr float kOut = std::numeric_limits<float>::infinity();
  float distance_ = kOut;  // from the look point while pulled in; kOut while at the rig's pose
  bool moved_ = false;
  Vec3 rulePosition_;
  Vec3 placed_;
};

}  // namespace bt
