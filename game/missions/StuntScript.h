#pragma once

#include "engine/core/Component.h"

namespace bt {

// A stunt trigger: the way into the stunt area ("StuntsEnter"), the stunt of
// mission 5 ("Stunt"), or a bonus ("+100", "+200", "+300") the HUD shows and pays.
// It tells them apart by its own object's name.
class StuntScript : public Component {
 public:
  static constexpr const char* kTypeName = "StuntScript";

  // --- steps ---
  void OnTriggerEnter(Collider& other) override;

  // --- shared members ---
  static inline bool EnteredStunts = false;  // the stunt run of mission 5 was entered
  static inline bool DidComlpete = false;    // a stunt was completed during mission 5
};

}  // namespace bt
