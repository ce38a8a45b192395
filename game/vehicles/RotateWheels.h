#pragma once

#include "engine/core/Component.h"

namespace bt {

// Spins a car's four wheel models.
class RotateWheels : public Component {
 public:
  static constexpr const char* kTypeName = "RotateWheels";
};

}  // namespace bt
