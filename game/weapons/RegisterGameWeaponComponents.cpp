/*
 * Makes the weapon components known to the component registry, so that scene data can fill their
 * fields and their shared values can be reached by name. For each class with such values, the
 * per-object fields go into the list passed with its registration, and the static ones follow as
 * separate entries. A member added to one of these classes stays unknown here until it gets its
 * own entry.
 */
#include "game/weapons/RegisterGameWeaponComponents.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentType.h"
#include "engine/ui/Label.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/GunButton.h"
#include "game/weapons/GunFire.h"
#include "game/weapons/GunScript.h"

namespace bt {

void RegisterGameWeaponComponents() {
  // The registry is one shared instance, taken by reference so that the registrations below land
  // in it and not in a copy.
  ComponentRegistry& reg = ComponentRegistry::Instance();

  // animator is taken from the player's own object at scene start.
  reg.Register<GunScript>({
      BT_REQUIRED(GunScript, Player),
      BT_REQUIRED(GunScript, RealGun),
      BT_REQUIRED(GunScript, Gun),
      BT_REQUIRED(GunScript, RealAK),
      BT_REQUIRED(GunScript, AK),
      BT_REQUIRED(GunScript, RealM4),
      BT_REQUIRED(GunScript, M4),
      BT_FIELD(GunScript, animator),
      BT_REQUIRED(GunScript, rightHandObj),
      BT_REQUIRED(GunScript, AimTarget),
      BT_REQUIRED(GunScript, Bullet),
      BT_FIELD(GunScript, PistolBulletSpeed),
      BT_FIELD(GunScript, AimTimer),
      BT_FIELD(GunScript, RifleBulletSpeed),
      BT_FIELD(GunScript, AimDirection),
      BT_REQUIRED(GunScript, PistolBulletsLocation),
      BT_REQUIRED(GunScript, AKBulletsLocation),
      BT_REQUIRED(GunScript, M4BulletsLocation),
      BT_REQUIRED(GunScript, AmmoText),
  });
  // Statics hold one value for the whole program, not one per object, so they stand outside the
  // field list above. The private BulletLocation has no entry.
  BT_STATIC(GunScript, IsAiming);
  BT_STATIC(GunScript, StartPistolIK);
  BT_STATIC(GunScript, ResetPistolIK);
  BT_STATIC(GunScript, StartAimTimer);
  BT_STATIC(GunScript, PistolFireRate);
  BT_STATIC(GunScript, RifleFireRate);
  BT_STATIC(GunScript, PistolStartFireRateTimer);
  BT_STATIC(GunScript, PistolCanFireBullet);
  BT_STATIC(GunScript, RifleStartFireRateTimer);
  BT_STATIC(GunScript, RifleCanFireBullet);
  BT_STATIC(GunScript, PistolAmmoCount);
  BT_STATIC(GunScript, PistolClipCount);
  BT_STATIC(GunScript, AKAmmoCount);
  BT_STATIC(GunScript, AKClipCount);
  BT_STATIC(GunScript, M4AmmoCount);
  BT_STATIC(GunScript, M4ClipCount);
  BT_STATIC(GunScript, AmmoWatchVideo);
  BT_STATIC(GunScript, PlayerArmed);
  BT_STATIC(GunScript, PistolArmed);
  BT_STATIC(GunScript, AKArmed);
  BT_STATIC(GunScript, M4Armed);
  BT_STATIC(GunScript, StartPistol);
  BT_STATIC(GunScript, StartAK);
  BT_STATIC(GunScript, StartM4);

  // Registered by type alone, with no field list.
  reg.Register<GunButton>();

  reg.Register<Bullet>({BT_FIELD(Bullet, BulletSound)});
  BT_STATIC(Bullet, GunDamge);

  reg.Register<GunFire>({
      BT_REQUIRED(GunFire, Bullet),
      BT_REQUIRED(GunFire, BulletsLocation),
      BT_FIELD(GunFire, BulletSpeed),
  });
}

}  // namespace bt
