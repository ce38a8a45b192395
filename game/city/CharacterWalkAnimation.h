#pragma once

#include "engine/core/Component.h"

namespace bt {

// A pedestrian walking the pavement.
class CharacterWalkAnimation : public Component {
 public:
  static constexpr const char* kTypeName = "CharacterWalkAnimation";

  // --- shared members ---
  static inline bool PedestrianHit = false;  // request: knock a pedestrian down
};

}  // namespace bt
