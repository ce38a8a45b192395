/*
 * Enters the garage, gun store and advert components in the component registry, each with its
 * scene-wired fields, followed by its static members.
 */
#include "game/shops/RegisterGameShopComponents.h"

#include "engine/core/ComponentType.h"
#include "game/shops/AdsScript.h"
#include "game/shops/GarageScript.h"
#include "game/shops/GunStoreScript.h"

namespace bt {

void RegisterGameShopComponents() {
  ComponentRegistry& reg = ComponentRegistry::Instance();

  // All four references must be wired: Wired() passes them to StoreEntrance, whose steps use them
  // without testing for null.
  reg.Register<GarageScript>({
      BT_REQUIRED(GarageScript, Player),
      BT_REQUIRED(GarageScript, GarageCars),
      BT_REQUIRED(GarageScript, GarageEnterPoint),
      BT_REQUIRED(GarageScript, GarageText),
  });
  BT_STATIC(GarageScript, GarageEnterPointV3);
  BT_STATIC(GarageScript, GarageTextTime);
  BT_STATIC(GarageScript, EnteredGarage);
  BT_STATIC(GarageScript, ShowGarageText);

  // StoreEntrance declares no data members of its own, so the entrance's whole state is in the
  // derived class's members.
  reg.Register<GunStoreScript>({
      BT_REQUIRED(GunStoreScript, Player),
      BT_REQUIRED(GunStoreScript, GunObjects),
      BT_REQUIRED(GunStoreScript, GunStoreEnterPoint),
      BT_REQUIRED(GunStoreScript, GunStoreText),
  });
  BT_STATIC(GunStoreScript, GunStoreEnterPointV3);
  BT_STATIC(GunStoreScript, GunStoreTextTime);
  BT_STATIC(GunStoreScript, EnteredGunStore);
  BT_STATIC(GunStoreScript, ShowGunStoreText);

  reg.Register<AdsScript>({BT_REQUIRED(AdsScript, AdsText)});
  // The one handle among these members; the rest are flags and seconds.
  BT_STATIC(AdsScript, RewardedVideo);
  BT_STATIC(AdsScript, StartTextTimer);
  BT_STATIC(AdsScript, AdsTextTimer);
  BT_STATIC(AdsScript, StartAdTimer);
  BT_STATIC(AdsScript, AdTimer);
  BT_STATIC(AdsScript, CanShowAd);
  BT_STATIC(AdsScript, ShowRewardedVideo);
}

}  // namespace bt
