#include "game/weapons/RegisterGameWeaponComponents.h"

#include "engine/core/ComponentType.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/GunScript.h"

namespace bt {

void RegisterGameWeaponComponents() {
  ComponentRegistry& reg = ComponentRegistry::Instance();

  reg.Register<GunScript>();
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

  reg.Register<Bullet>();
  BT_STATIC(Bullet, GunDamge);
}

}  // namespace bt
