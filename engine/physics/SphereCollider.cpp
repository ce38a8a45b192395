/*
 * Copies centre and radius unscaled; the other fields keep their defaults.
 */
#include "engine/physics/SphereCollider.h"

namespace bt {

ShapeDesc SphereCollider::Describe() const {
  ShapeDesc d;
  d.kind = ColliderShape::Sphere;
  d.center = center;
  d.radius = radius;
  return d;
}

}  // namespace bt
