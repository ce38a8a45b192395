#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace bt {

// The HUD: money, weapon box and aim, the on-foot / driving / flying switch, pause and settings.
class GUIControls : public Component {
 public:
  static constexpr const char* kTypeName = "GUIControls";

  // --- shared members ---
  static inline Ref<Object> CurrentPlayer;  // the car whose entry area the player entered last
  static inline bool PlayerOnly = true;     // the player is on foot
  // The player sits in that mission's car while the mission runs.
  static inline bool DrivingMission1Car = false;
  static inline bool DrivingMission4Car = false;
  static inline bool DrivingMission6Car = false;
  static inline bool DrivingMission9Car = false;
  static inline bool FlyingHelicopter = false;    // the player is in the helicopter
  static inline bool PlayerControlling = false;   // the on-foot character has control
  static inline bool VehicleControlling = false;  // a car or the helicopter has control
  static inline bool ShowWatchVideo = false;      // request: open the watch-video prompt
  static inline bool ShowStuntsText = false;      // request: show and pay the pending stunt reward
  static inline int StuntReward = 0;              // dollars, the pending stunt reward
  static inline bool GamePaused = false;          // the pause menu is open
  static inline int CameraInt = 0;                // camera-distance preset, 1 to 3 once chosen
  static inline int TotalCoins = 0;               // dollars, the player's money
  static inline bool GunClicked = false;          // the fire button is held
  // Aim requests to the weapons.
  static inline bool IsAiming = false;
  static inline bool StartAimTimer = false;
  static inline bool ResetAimTimer = false;
  static inline bool WithNoWeapon = false;  // no weapon has a cartridge or a spare clip left
};

}  // namespace bt
