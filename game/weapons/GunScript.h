#pragma once

#include "engine/core/Component.h"

namespace bt {

// The three guns: aiming pose, hand IK, cadence and ammunition.
class GunScript : public Component {
 public:
  static constexpr const char* kTypeName = "GunScript";

  // --- shared members ---
  static inline bool IsAiming = false;  // the aim pose is on
  // Right-hand IK may be applied / is to be dropped.
  static inline bool StartPistolIK = false;
  static inline bool ResetPistolIK = false;
  static inline bool StartAimTimer = false;   // the aim-hold timer runs
  static inline float PistolFireRate = 0.3f;  // seconds left on the pistol's cadence timer
  static inline float RifleFireRate = 0.14f;  // seconds left on the rifles' cadence timer
  // Cadence timers running / may fire.
  static inline bool PistolStartFireRateTimer = false;
  static inline bool PistolCanFireBullet = false;
  static inline bool RifleStartFireRateTimer = false;
  static inline bool RifleCanFireBullet = false;
  static inline int PistolAmmoCount = 10;  // cartridges in the pistol's clip
  static inline int PistolClipCount = 1;   // spare pistol clips
  static inline int AKAmmoCount = 30;      // cartridges in the AK's clip
  static inline int AKClipCount = 1;       // spare AK clips
  static inline int M4AmmoCount = 30;      // cartridges in the M4's clip
  static inline int M4ClipCount = 1;       // spare M4 clips
  // A rifle ran dry; a finished rewarded video pays ammunition.
  static inline bool AmmoWatchVideo = false;
  // Some weapon / that weapon is in hand.
  static inline bool PlayerArmed = false;
  static inline bool PistolArmed = false;
  static inline bool AKArmed = false;
  static inline bool M4Armed = false;
  // Requests: put that weapon in hand.
  static inline bool StartPistol = false;
  static inline bool StartAK = false;
  static inline bool StartM4 = false;
};

}  // namespace bt
