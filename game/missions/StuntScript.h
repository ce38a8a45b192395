#pragma once

#include "engine/core/Component.h"

namespace bt {

// A stunt trigger that pays a bonus.
class StuntScript : public Component {
 public:
  static constexpr const char* kTypeName = "StuntScript";

  // --- shared members ---
  static inline bool EnteredStunts = false;  // the stunt run of mission 5 was entered
  static inline bool DidComlpete = false;    // a stunt was completed during mission 5
};

}  // namespace bt
