#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace bt {

// The garage entrance: lets the walking player in, tells a driver to get out first.
class GarageScript : public Component {
 public:
  static constexpr const char* kTypeName = "GarageScript";

  // --- shared members ---
  static inline Vec3 GarageEnterPointV3;      // world enter point, taken at scene start
  static inline float GarageTextTime = 1.5f;  // seconds left for the get-out-of-the-car message
  static inline bool EnteredGarage = false;   // the player is inside
  static inline bool ShowGarageText = false;  // the message is showing
};

}  // namespace bt
