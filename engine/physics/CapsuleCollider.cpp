/*
 * Copies the capsule's fields as they stand, so height still includes both caps.
 */
#include "engine/physics/CapsuleCollider.h"

namespace bt {

ShapeDesc CapsuleCollider::Describe() const {
  ShapeDesc d;
  d.kind = ColliderShape::Capsule;
  d.center = center;
  d.radius = radius;
  d.height = height;
  d.direction = direction;
  return d;
}

}  // namespace bt
