#include "game/state/SavedStats.h"

#include "engine/core/Runtime.h"
#include "engine/store/Prefs.h"
#include "game/missions/CompleteMissions.h"
#include "game/player/GUIControls.h"
#include "game/state/Goods.h"
#include "game/state/SaveGameScript.h"
#include "game/weapons/GunScript.h"

namespace bt {
namespace {

constexpr int kFreshStartMoney = 10000;  // dollars

// Building 2 is the one mission 2 asks the player to buy and save in.
const Building& kMissionBuilding = kBuildings[1];
constexpr int kSaveMission = 2;

struct CountKey {
  const char* key;
  int* count;
};
// In the order the save writes them.
const CountKey kAmmoKeys[] = {
    {"PistolAmmoCountInt", &GunScript::PistolAmmoCount},
    {"PistolClipCountInt", &GunScript::PistolClipCount},
    {"M4AmmoCountInt", &GunScript::M4AmmoCount},
    {"M4ClipCountInt", &GunScript::M4ClipCount},
    {"AKAmmoCountInt", &GunScript::AKAmmoCount},
    {"AKClipCountInt", &GunScript::AKClipCount},
};

// Marks the fresh start writes 0 to, after the buildings and start points.
const char* const kMissionMarks[] = {"CompletedMission1", "CompletedMission1x",
                                     "CompletedMission2", "CompletedMission3",
                                     "CompletedMission4", "CompletedMission5"};

// A stored flag: 1 sets it, 0 clears it, anything else (a value the game never
// writes) leaves it as it was. Says which of the three it was.
enum class Stored { One, Zero, Other };
Stored ReadFlag(int raw, bool& flag) {
  if (raw == 1) {
    flag = true;
    return Stored::One;
  }
  if (raw == 0) {
    flag = false;
    return Stored::Zero;
  }
  return Stored::Other;
}

// The fresh start's grant: money, and the pistol with one spare clip.
void GrantFreshStart() {
  GUIControls::TotalCoins = kFreshStartMoney;
  GunScript::PistolClipCount = 1;
  GunScript::PistolAmmoCount = 10;
  GunScript::AKClipCount = 0;
  GunScript::AKAmmoCount = 0;
  GunScript::M4ClipCount = 0;
  GunScript::M4AmmoCount = 0;
}

// The fresh start's zeros for the buildings, the start points and the mission marks.
// A start flag stored as the game never writes one (not 0 or 1, not an int, a row of
// another kind) counted as no start, but says the store holds what this game did not
// make: then the zeros go only where nothing is stored, so the saved ownership stays.
// A value the game never writes is never written over.
void ResetForFreshStart(Prefs& prefs) {
  bool startUnread = false;
  for (const Building& b : kBuildings) {
    const int raw = *b.startInt;
    const bool flag = prefs.HoldsInt(b.startKey) && (raw == 0 || raw == 1);
    startUnread = startUnread || (prefs.HasKey(b.startKey) && !flag);
  }
  auto reset = [&](const char* key) {
    if (prefs.HoldsForeign(key) || (startUnread && prefs.HasKey(key))) return;
    prefs.SetInt(key, 0);
  };
  for (const Building& b : kBuildings) reset(b.ownKey);
  for (const Building& b : kBuildings) reset(b.startKey);
  for (const char* mark : kMissionMarks) reset(mark);
}

}  // namespace

void SavedStats::StartPlay(SaveGameScript& script) {
  // Where the player starts in each building and stands after leaving a store.
  for (const Building& b : kBuildings) *b.start = (script.*b.startPosition)->Position();
  SaveGameScript::GarageExitPositionV3 = script.GarageExitPosition->Position();
  SaveGameScript::GunStoreExitPositionV3 = script.GunStoreExitPosition->Position();

  // The stored flags, raw.
  Prefs& prefs = script.Rt().Service<Prefs>();
  for (const Building& b : kBuildings) {
    *b.startInt = prefs.GetInt(b.startKey);
    *b.ownInt = prefs.GetInt(b.ownKey);
  }
  for (const CarForSale& c : kCars) *c.ownInt = prefs.GetInt(c.ownKey);
  for (const WeaponForSale& w : kWeapons) *w.ownInt = prefs.GetInt(w.ownKey);

  // Ownership; a car owned is shown, one not owned is put away.
  for (const Building& b : kBuildings) ReadFlag(*b.ownInt, *b.own);
  for (const CarForSale& c : kCars) {
    Stored taken = ReadFlag(*c.ownInt, *c.own);
    if (taken != Stored::Other) SetActiveIfThere(script.*c.car, taken == Stored::One);
  }
  for (const WeaponForSale& w : kWeapons) ReadFlag(*w.ownInt, *w.own);

  // The building last saved in; when several say so, the last one counts.
  for (const Building& b : kBuildings) {
    if (ReadFlag(*b.startInt, *b.startIn) == Stored::One) script.Player->SetPosition(*b.start);
  }

  // Markers for the cars still for sale.
  for (const CarForSale& c : kCars) {
    if (!*c.own) SetActiveIfThere(script.*c.marker, true);
  }

  // Load the saved game, keep what is in memory, or start afresh. The grant itself
  // is not written: the next save does that.
  bool savedInBuilding = false;
  for (const Building& b : kBuildings) savedInBuilding = savedInBuilding || *b.startIn;
  if (savedInBuilding) {
    GUIControls::TotalCoins = prefs.GetInt("TotalCoins");
    for (const CountKey& k : kAmmoKeys) *k.count = prefs.GetInt(k.key);
    return;
  }
  if (prefs.GetInt("DidPurchase") == 1) return;
  GrantFreshStart();
  ResetForFreshStart(prefs);
}

void SavedStats::Save(SaveGameScript& script) {
  Prefs& prefs = script.Rt().Service<Prefs>();
  for (const CountKey& k : kAmmoKeys) prefs.SetInt(k.key, *k.count);
  // Ownership is only ever written as 1: only erasing the store takes it away.
  for (const Building& b : kBuildings) {
    if (*b.own) prefs.SetInt(b.ownKey, 1);
  }
  for (const CarForSale& c : kCars) {
    if (*c.bought) prefs.SetInt(c.ownKey, 1);
  }
  for (const WeaponForSale& w : kWeapons) {
    if (*w.bought) prefs.SetInt(w.ownKey, 1);
  }
  prefs.SetInt("CurrentMissionInt", CompleteMissions::CurrentMissionInt);
}

void SavedStats::OpenRequested(SaveGameScript& script) {
  if (SaveGameScript::ShowSaveGame && !script.SaveGame->ActiveSelf()) {
    script.SaveGame->SetActive(true);
    script.HoldGame();
  }
}

void SavedStats::Answer(SaveGameScript& script, bool yes) {
  // Either answer clears every building's area flag, so at most one building is handled.
  for (const Building& b : kBuildings) {
    if (!(*b.inArea && SaveGameScript::ShowSaveGame && *b.own)) continue;
    const bool missionBuilding = &b == &kMissionBuilding;
    if (yes) {
      Prefs& prefs = script.Rt().Service<Prefs>();
      prefs.SetInt("TotalCoins", GUIControls::TotalCoins);
      for (const Building& o : kBuildings) prefs.SetInt(o.startKey, &o == &b ? 1 : 0);
      if (missionBuilding && CompleteMissions::MissionsCompleting &&
          CompleteMissions::CurrentMissionInt == kSaveMission) {
        SaveGameScript::SavedInHouse2 = true;
      }
      Save(script);
    }
    script.SaveGame->SetActive(false);
    SaveGameScript::ShowSaveGame = false;
    // Mission 2's own completion message takes the line instead.
    if (yes && !(missionBuilding && CompleteMissions::CurrentMissionInt == kSaveMission)) {
      script.MessageText->SetEnabled(true);
      script.MessageText->text = "Game Saved";
      SaveGameScript::StartTextTimer = true;
    }
    ClearAreas(kBuildings);
    script.ResumeGame();
    return;
  }
}

}  // namespace bt
