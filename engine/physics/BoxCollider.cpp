/*
 * Hands the box's current fields over as a plain shape description.
 */
#include "engine/physics/BoxCollider.h"

namespace bt {

ShapeDesc BoxCollider::Describe() const {
  ShapeDesc d;
  d.kind = ColliderShape::Box;
  d.center = center;
  d.size = size;
  return d;
}

}  // namespace bt
