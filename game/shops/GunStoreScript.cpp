/*
 * Plugs the gun store's shared members and wired objects into the entrance steps of StoreEntrance.
 */
#include "game/shops/GunStoreScript.h"

namespace bt {

const StoreEntrance::Twin& GunStoreScript::Table() const {
  // With contentsFirst false, the player is moved inside before GunObjects is switched on.
  static const Twin twin{&GunStoreEnterPointV3,
                         &GunStoreTextTime,
                         &EnteredGunStore,
                         &ShowGunStoreText,
                         "Get out of the car to enter the gun store.",
                         /*contentsFirst=*/false};
  return twin;
}

StoreEntrance::Parts GunStoreScript::Wired() const {
  return {Player.Get(), GunObjects.Get(), GunStoreEnterPoint.Get(), GunStoreText.Get()};
}

}  // namespace bt
