#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/state/SaveGameScript.h"
#include "game/weapons/GunScript.h"

namespace bt {

// The buildings, cars and weapons the player buys and the save remembers: one
// row each, the only place their numbers appear. The saved stats and the
// purchase dialogs both work over these rows.

// The five buildings: save points once owned.
struct Building {
  const char* area;  // name of the purchase area's trigger
  int price;         // dollars
  const char* question;
  const char* ownKey;
  const char* startKey;
  Ref<Object> SaveGameScript::*startPosition;
  Vec3* start;
  int* ownInt;
  int* startInt;
  bool* own;
  bool* startIn;
  bool* inArea;
};
inline constexpr Building kBuildings[] = {
    {"House 1", 50000, "Buy this building\nfor $50000?", "OwnHouse1", "StartInHouse1",
     &SaveGameScript::House1StartPosition, &SaveGameScript::House1Start,
     &SaveGameScript::OwnHouse1Int, &SaveGameScript::StartInHouse1Int, &SaveGameScript::OwnHouse1,
     &SaveGameScript::StartInHouse1, &SaveGameScript::InHouse1Area},
    {"House 2", 10000, "Buy this building\nfor $10000?", "OwnHouse2", "StartInHouse2",
     &SaveGameScript::House2StartPosition, &SaveGameScript::House2Start,
     &SaveGameScript::OwnHouse2Int, &SaveGameScript::StartInHouse2Int, &SaveGameScript::OwnHouse2,
     &SaveGameScript::StartInHouse2, &SaveGameScript::InHouse2Area},
    {"House 3", 50000, "Buy this building\nfor $50000?", "OwnHouse3", "StartInHouse3",
     &SaveGameScript::House3StartPosition, &SaveGameScript::House3Start,
     &SaveGameScript::OwnHouse3Int, &SaveGameScript::StartInHouse3Int, &SaveGameScript::OwnHouse3,
     &SaveGameScript::StartInHouse3, &SaveGameScript::InHouse3Area},
    {"House 4", 100000, "Buy this building\nfor $100000?", "OwnHouse4", "StartInHouse4",
     &SaveGameScript::House4StartPosition, &SaveGameScript::House4Start,
     &SaveGameScript::OwnHouse4Int, &SaveGameScript::StartInHouse4Int, &SaveGameScript::OwnHouse4,
     &SaveGameScript::StartInHouse4, &SaveGameScript::InHouse4Area},
    {"House 5", 100000, "Buy this building\nfor $100000?", "OwnHouse5", "StartInHouse5",
     &SaveGameScript::House5StartPosition, &SaveGameScript::House5Start,
     &SaveGameScript::OwnHouse5Int, &SaveGameScript::StartInHouse5Int, &SaveGameScript::OwnHouse5,
     &SaveGameScript::StartInHouse5, &SaveGameScript::InHouse5Area},
};

// The three cars for sale in the garage.
struct CarForSale {
  const char* area;
  int price;  // dollars
  const char* question;
  const char* ownKey;
  Ref<Object> SaveGameScript::*car;
  Ref<Object> SaveGameScript::*marker;
  int* ownInt;
  bool* own;
  bool* bought;
  bool* inArea;
};
inline constexpr CarForSale kCars[] = {
    {"BuyCar1", 5000, "Buy this car\nfor $5000?", "OwnCar1", &SaveGameScript::Car1,
     &SaveGameScript::BuyCar1Pointred, &SaveGameScript::OwnCar1Int, &SaveGameScript::OwnCar1,
     &SaveGameScript::BoughtCar1, &SaveGameScript::InCar1Area},
    {"BuyCar2", 50000, "Buy this car\nfor $50000?", "OwnCar2", &SaveGameScript::Car2,
     &SaveGameScript::BuyCar2Pointred, &SaveGameScript::OwnCar2Int, &SaveGameScript::OwnCar2,
     &SaveGameScript::BoughtCar2, &SaveGameScript::InCar2Area},
    {"BuyCar3", 100000, "Buy this car\nfor $100000?", "OwnCar3", &SaveGameScript::Car3,
     &SaveGameScript::BuyCar3Pointred, &SaveGameScript::OwnCar3Int, &SaveGameScript::OwnCar3,
     &SaveGameScript::BoughtCar3, &SaveGameScript::InCar3Area},
};

// The three weapons for sale in the gun store: 1 pistol, 2 AK, 3 M4.
struct WeaponForSale {
  const char* area;
  int price;  // dollars
  const char* question;
  const char* ownKey;
  int* ownInt;
  bool* own;
  bool* bought;
  bool* show;
  bool* inArea;
  int* ammo;     // cartridges in the clip
  int* clips;    // spare clips
  int ammoGain;  // cartridges that come with it
};
inline constexpr WeaponForSale kWeapons[] = {
    {"BuyGun1", 5000, "Buy this weapon\nfor $5000?", "OwnGun1", &SaveGameScript::OwnGun1Int,
     &SaveGameScript::OwnGun1, &SaveGameScript::BoughtGun1, &SaveGameScript::ShowGun1,
     &SaveGameScript::InGun1Area, &GunScript::PistolAmmoCount, &GunScript::PistolClipCount, 10},
    {"BuyGun2", 10000, "Buy this weapon\nfor $10000?", "OwnGun2", &SaveGameScript::OwnGun2Int,
     &SaveGameScript::OwnGun2, &SaveGameScript::BoughtGun2, &SaveGameScript::ShowGun2,
     &SaveGameScript::InGun2Area, &GunScript::AKAmmoCount, &GunScript::AKClipCount, 30},
    {"BuyGun3", 10000, "Buy this weapon\nfor $10000?", "OwnGun3", &SaveGameScript::OwnGun3Int,
     &SaveGameScript::OwnGun3, &SaveGameScript::BoughtGun3, &SaveGameScript::ShowGun3,
     &SaveGameScript::InGun3Area, &GunScript::M4AmmoCount, &GunScript::M4ClipCount, 30},
};

// A car that was bought and then wrecked is gone from the scene: its handle reads
// empty, and there is nothing left to show.
inline void SetActiveIfThere(const Ref<Object>& object, bool active) {
  if (Object* o = object.Get()) o->SetActive(active);
}

template <class Rows>
void ClearAreas(const Rows& rows) {
  for (const auto& row : rows) *row.inArea = false;
}

}  // namespace bt
