/*
 * Hands the shared entrance steps of StoreEntrance the garage's own flags, message and scene
 * objects.
 */
#include "game/shops/GarageScript.h"

namespace bt {

const StoreEntrance::Twin& GarageScript::Table() const {
  // The table holds addresses of static members, so every instance works on the same state.
  static const Twin twin{&GarageEnterPointV3,
                         &GarageTextTime,
                         &EnteredGarage,
                         &ShowGarageText,
                         "Get out of the car to enter the garage.",
                         /*contentsFirst=*/true};
  return twin;
}

StoreEntrance::Parts GarageScript::Wired() const {
  return {Player.Get(), GarageCars.Get(), GarageEnterPoint.Get(), GarageText.Get()};
}

}  // namespace bt
