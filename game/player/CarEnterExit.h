#pragma once

#include "engine/core/Component.h"

namespace bt {

// The walking player's trigger areas: car and helicopter entries, the danger and bomb zones.
class CarEnterExit : public Component {
 public:
  static constexpr const char* kTypeName = "CarEnterExit";

  // --- shared members ---
  static inline bool ShowEnterExitButton = false;    // the HUD shows the enter/exit button
  static inline bool HelicopterAreaEntered = false;  // the player stands in the helicopter area
  // The player is inside "DangerZone" / "BombZone".
  static inline bool InDangerZone = false;
  static inline bool InBombZone = false;
  static inline bool StartTextCountdown = false;   // one-shot request: the bomb mission's hint
  static inline bool StartHelicopterText = false;  // request: show the helicopter-locked message
  static inline float HelicopterTextTimer = 3.0f;  // seconds left for the helicopter-locked message
};

}  // namespace bt
