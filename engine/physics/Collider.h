#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/ShapeDesc.h"
#include "engine/physics/WorldLink.h"

namespace bt {

class RigidBody;
namespace physics {
struct ColliderRecord;
class BodySync;
}  // namespace physics

// A solid or trigger volume. On an object with a rigid body, or below one, it is
// part of that body; otherwise it is static world geometry (roads, buildings,
// marker volumes) that may still be moved by setting its object's pose.
// The object's Scale() sizes it. Changes to the fields take effect at the next
// physics step (or ray cast).
class Collider : public Component {
 public:
  // What a field of type Ref<Collider> names in messages (any shape is accepted).
  static constexpr const char* kTypeName = "Collider";
  bool isTrigger = false;
  Vec3 center;
  // Surface material; two surfaces combine to the average of their frictions.
  float friction = 0.6f;
  float bounciness = 0.0f;

  // The body this collider belongs to (its own object's or the nearest
  // ancestor's), as of the last physics step; nullptr for static geometry.
  RigidBody* AttachedRigidBody() const;

  virtual ShapeDesc Describe() const = 0;

  void OnCreate() override;

 protected:
  void OnEnabledChanged() override;
  void OnActiveInHierarchyChanged() override;
  void OnRemove() override;

 private:
  friend class physics::BodySync;
  physics::WorldLink<physics::ColliderRecord> link_;
};

}  // namespace bt
