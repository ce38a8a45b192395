#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace bt {

// A car's health, explosion and engine sound, and the removal of wrecks.
class CarScript : public Component {
 public:
  static constexpr const char* kTypeName = "CarScript";

  float CarTotals = 100;         // health; bullets and missiles lower it, 0 or below explodes
  bool StartDriveTimer = false;  // restart request from the car's waypoint driver
  float DriveTimer = 0;          // seconds to the restart check

  // --- shared members ---
  // The player's position marker "PlayerPos", looked up by every car.
  static inline Ref<Object> Player;
};

}  // namespace bt
