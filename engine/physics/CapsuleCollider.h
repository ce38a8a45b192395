#pragma once

#include "engine/physics/Collider.h"

namespace bt {

// A capsule standing along one of its object's axes; `height` includes the caps.
class CapsuleCollider : public Collider {
 public:
  static constexpr const char* kTypeName = "CapsuleCollider";
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;  // 0 x, 1 y, 2 z

  ShapeDesc Describe() const override;
};

}  // namespace bt
