#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace bt {

// Spawns traffic cars out of the player's sight and gives them a waypoint route.
class CarSpawnScript : public Component {
 public:
  static constexpr const char* kTypeName = "CarSpawnScript";

  // --- shared members ---
  static inline Ref<Object> Player;     // "PlayerTransform", looked up at scene start
  static inline bool SpawnCar = false;  // a traffic spawn is due
  static inline int TotalCars = 0;      // traffic cars counted alive
};

}  // namespace bt
