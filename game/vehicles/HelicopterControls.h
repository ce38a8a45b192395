#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace bt {

// The helicopter's flight model, its control buttons and missile launcher.
class HelicopterControls : public Component {
 public:
  static constexpr const char* kTypeName = "HelicopterControls";

  // --- shared members ---
  static inline float rotor_Velocity = 0.0f;  // throttle, 0 to 1; only this class writes it
  static inline bool FiredMissles = false;    // request: launch a missile
  // The six control buttons' states, 12 entries; empty until the city's scene start.
  static inline std::vector<bool> ControlBools;
};

}  // namespace bt
