#pragma once

#include "engine/core/Math.h"

namespace bt {

enum class ColliderShape { Box, Sphere, Capsule };

// What the physics world needs to know about a collider's shape, in the
// collider object's own axes and before its scale.
struct ShapeDesc {
  ColliderShape kind = ColliderShape::Box;
  Vec3 center;
  Vec3 size = Vec3::One();  // box
  float radius = 0.5f;      // sphere, capsule
  float height = 2.0f;      // capsule, caps included
  int direction = 1;        // capsule axis: 0 x, 1 y, 2 z
};

}  // namespace bt
