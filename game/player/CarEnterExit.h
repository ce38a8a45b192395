#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace bt {

class Label;

// The walking player's trigger areas: car and helicopter entries, the danger and bomb zones.
class CarEnterExit : public Component {
 public:
  static constexpr const char* kTypeName = "CarEnterExit";

  Ref<Object> Camera;         // carries the chase camera that follows the car beside the player
  Ref<Label> HelicopterText;  // the helicopter-locked message

  void OnSceneStart() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerLeave(Collider& other) override;
  // Runs the helicopter-locked message.
  void OnFrame() override;

  // --- shared members ---
  static inline bool ShowEnterExitButton = false;    // the HUD shows the enter/exit button
  static inline bool HelicopterAreaEntered = false;  // the player stands in the helicopter area
  // The player is inside "DangerZone" / "BombZone".
  static inline bool InDangerZone = false;
  static inline bool InBombZone = false;
  static inline bool StartTextCountdown = false;   // one-shot request: the bomb mission's hint
  static inline bool StartHelicopterText = false;  // request: show the helicopter-locked message
  static inline float HelicopterTextTimer = 3.0f;  // seconds left for the helicopter-locked message

 private:
  Ref<Object> CurrentPlayer;  // the car whose entry area holds the player
};

}  // namespace bt
