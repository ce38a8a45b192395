/*
 * A box-shaped collider; size is its only setting beyond those every collider has.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace bt {

class BoxCollider : public Collider {
 public:
  static constexpr const char* kTypeName = "BoxCollider";
  Vec3 size = Vec3::One();

  ShapeDesc Describe() const override;
};

}  // namespace bt
