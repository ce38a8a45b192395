#include "game/state/SaveGameScript.h"

#include "engine/core/Runtime.h"
#include "engine/store/Prefs.h"
#include "game/missions/CompleteMissions.h"
#include "game/weapons/GunScript.h"

namespace bt {
namespace {

struct CountKey {
  const char* key;
  int* count;
};
// In the order the save writes them.
const CountKey kAmmoKeys[] = {
    {"PistolAmmoCountInt", &GunScript::PistolAmmoCount}, {"PistolClipCountInt", &GunScript::PistolClipCount},
    {"M4AmmoCountInt", &GunScript::M4AmmoCount},         {"M4ClipCountInt", &GunScript::M4ClipCount},
    {"AKAmmoCountInt", &GunScript::AKAmmoCount},         {"AKClipCountInt", &GunScript::AKClipCount},
};

struct FlagKey {
  const char* key;
  bool* flag;
};
// Ownership keys and the flag each is saved from: owned buildings, and the cars
// and weapons bought in this run of the program.
const FlagKey kOwnershipKeys[] = {
    {"OwnHouse1", &SaveGameScript::OwnHouse1}, {"OwnHouse2", &SaveGameScript::OwnHouse2},
    {"OwnHouse3", &SaveGameScript::OwnHouse3}, {"OwnHouse4", &SaveGameScript::OwnHouse4},
    {"OwnHouse5", &SaveGameScript::OwnHouse5}, {"OwnCar1", &SaveGameScript::BoughtCar1},
    {"OwnCar2", &SaveGameScript::BoughtCar2},  {"OwnCar3", &SaveGameScript::BoughtCar3},
    {"OwnGun1", &SaveGameScript::BoughtGun1},  {"OwnGun2", &SaveGameScript::BoughtGun2},
    {"OwnGun3", &SaveGameScript::BoughtGun3},
};

}  // namespace

void SaveGameScript::SaveGameStats() {
  Prefs& prefs = Rt().Service<Prefs>();
  for (const CountKey& k : kAmmoKeys) prefs.SetInt(k.key, *k.count);
  // Ownership is only ever written as 1: only erasing the store takes it away.
  for (const FlagKey& k : kOwnershipKeys) {
    if (*k.flag) prefs.SetInt(k.key, 1);
  }
  prefs.SetInt("CurrentMissionInt", CompleteMissions::CurrentMissionInt);
}

}  // namespace bt
