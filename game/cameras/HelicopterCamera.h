#pragma once

#include "engine/core/Component.h"

namespace bt {

// The helicopter's orbit camera.
class HelicopterCamera : public Component {
 public:
  static constexpr const char* kTypeName = "HelicopterCamera";

  // --- shared members ---
  // Orbit heading and pitch, degrees.
  static inline float x = 0.0f;
  static inline float y = 0.0f;
};

}  // namespace bt
