#pragma once

#include <climits>
#include <string>

#include "engine/store/Prefs.h"
#include "game/weapons/GunScript.h"

namespace bt {

// Adds to a count without leaving the int range: a stored value the game never
// writes (a huge ammunition count, money near the limit) stops at the limit
// instead of wrapping round to a negative number.
inline int AddCapped(int count, int add) {
  if (add > 0 && count > INT_MAX - add) return INT_MAX;
  if (add < 0 && count < INT_MIN - add) return INT_MIN;
  return count + add;
}

// Reads a stored counter ("TotalCars", "TotalAds"...), adds one and writes it back.
inline void CountOneMore(Prefs& prefs, const std::string& key) {
  prefs.SetInt(key, AddCapped(prefs.GetInt(key), 1));
}

// The ammunition refill, paid for with money or by a finished ammunition video:
// two spare clips for every weapon, the pistol's and the M4's clip filled, 30
// cartridges added to the AK's clip.
inline void RefillAmmunition() {
  GunScript::PistolClipCount = AddCapped(GunScript::PistolClipCount, 2);
  GunScript::PistolAmmoCount = 10;
  GunScript::AKClipCount = AddCapped(GunScript::AKClipCount, 2);
  GunScript::AKAmmoCount = AddCapped(GunScript::AKAmmoCount, 30);
  GunScript::M4ClipCount = AddCapped(GunScript::M4ClipCount, 2);
  GunScript::M4AmmoCount = 30;
}

}  // namespace bt
