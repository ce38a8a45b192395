#pragma once

#include "engine/core/Component.h"

namespace bt {

// The player's orbit camera.
class CameraOrbit : public Component {
 public:
  static constexpr const char* kTypeName = "CameraOrbit";

  float Distance = 5;  // orbit radius, metres

  // --- shared members ---
  // Orbit heading and pitch, degrees.
  static inline float x = 0.0f;
  static inline float y = 0.0f;
};

}  // namespace bt
