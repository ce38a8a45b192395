#pragma once

#include "engine/core/Component.h"

namespace bt {

// Spins a traffic car's four wheel models while its waypoint driver moves it.
class RotateWheels : public Component {
 public:
  static constexpr const char* kTypeName = "RotateWheels";
};

}  // namespace bt
