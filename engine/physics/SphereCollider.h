/*
 * A sphere collider whose radius is measured before its object's scale.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace bt {

class SphereCollider : public Collider {
 public:
  static constexpr const char* kTypeName = "SphereCollider";
  float radius = 0.5f;

  ShapeDesc Describe() const override;
};

}  // namespace bt
