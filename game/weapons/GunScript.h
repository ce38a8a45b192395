#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace bt {

class Animator;
class Label;

// The player's weapon handler: which of the three guns is in hand and which
// model shows, the animation layers and right-hand IK of the aim pose, clips and
// spare clips, the aim hold, the cadence of shots toward AimTarget, and the
// buy-ammunition prompt when the weapon in hand runs dry.
class GunScript : public Component {
 public:
  static constexpr const char* kTypeName = "GunScript";

  // --- settings, wired by the scene ---
  Ref<Object> Player;              // turned toward the aim point while aiming
  Ref<Object> RealGun;             // pistol in the aiming pose, with the pistol shot sound
  Ref<Object> Gun;                 // pistol as carried
  Ref<Object> RealAK;              // AK in the aiming pose, with the AK shot sound
  Ref<Object> AK;                  // AK as carried
  Ref<Object> RealM4;              // M4 in the aiming pose, with the M4 shot sound
  Ref<Object> M4;                  // M4 as carried
  Ref<Animator> animator;          // the controller on this object, taken at scene start
  Ref<Object> rightHandObj;        // right-hand goal while aiming the pistol
  Ref<Object> AimTarget;           // what the weapons aim at; shots go toward it
  Ref<Object> Bullet;              // template copied for every shot
  float PistolBulletSpeed = 2000;  // newtons along a pistol bullet's forward axis
  float AimTimer = 0.8f;           // seconds the aim pose is held after the fire button is let go
  float RifleBulletSpeed = 3000;   // newtons along a rifle bullet's forward axis
  float AimDirection = 0;          // last value written to the "AimUp" parameter
  Ref<Object> PistolBulletsLocation;  // muzzle markers
  Ref<Object> AKBulletsLocation;
  Ref<Object> M4BulletsLocation;
  Ref<Label> AmmoText;  // spare clips "/" cartridges of the weapon in hand

  // --- steps ---
  void OnSceneStart() override;
  void OnFrame() override;
  void OnIKPass(int layer) override;

  // --- shared members ---
  static inline bool IsAiming = false;  // the aim pose is on
  // Right-hand IK may be applied / is to be dropped at the next IK pass.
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

 private:
  // The one layer at weight 1, the other three at 0.
  void RaiseLayer(int layer);
  void SetLayer(int layer, float weight);
  // Shows one weapon model of the six (none for nullptr).
  void ShowOnly(const Ref<Object>* model);
  // Weapon 0 pistol, 1 AK, 2 M4.
  void PutInHand(int weapon);
  void UpdateAmmoText();
  void EndAim();
  void Aim();
  // A bullet from the muzzle toward AimTarget, pushed by `force` newtons for one step.
  void SpawnBullet(float force);

  Vec3 BulletLocation;  // world position of the armed weapon's muzzle
};

}  // namespace bt
