#pragma once

#include "engine/core/Component.h"

namespace bt {

// A fired bullet: flies, hits, and damages the car it hits.
class Bullet : public Component {
 public:
  static constexpr const char* kTypeName = "Bullet";

  // --- shared members ---
  static inline int GunDamge = 10;  // damage a bullet does to a car
};

}  // namespace bt
