#include "game/state/SaveGameScript.h"

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/store/Prefs.h"
#include "game/missions/CompleteMissions.h"
#include "game/player/GUIControls.h"
#include "game/shops/GarageScript.h"
#include "game/shops/GunStoreScript.h"
#include "game/state/Counts.h"
#include "game/weapons/GunScript.h"

namespace bt {
namespace {

using Script = SaveGameScript;

constexpr char kBoughtCarLine[] = "You bought this car.\nYou can now find it outside";
constexpr char kBoughtWeaponLine[] = "Weapon bought.";
constexpr int kAmmoPrice = 5000;         // dollars
constexpr int kFreshStartMoney = 10000;  // dollars
constexpr float kMessageSeconds = 1.5f;
constexpr float kBoughtLineSeconds = 3.0f;

// The five buildings: save points once owned.
struct Building {
  const char* area;  // name of the purchase area's trigger
  int price;         // dollars
  const char* question;
  const char* ownKey;
  const char* startKey;
  Ref<Object> Script::*startPosition;
  Vec3* start;
  int* ownInt;
  int* startInt;
  bool* own;
  bool* startIn;
  bool* inArea;
};
const Building kBuildings[] = {
    {"House 1", 50000, "Buy this building\nfor $50000?", "OwnHouse1", "StartInHouse1",
     &Script::House1StartPosition, &Script::House1Start, &Script::OwnHouse1Int,
     &Script::StartInHouse1Int, &Script::OwnHouse1, &Script::StartInHouse1, &Script::InHouse1Area},
    {"House 2", 10000, "Buy this building\nfor $10000?", "OwnHouse2", "StartInHouse2",
     &Script::House2StartPosition, &Script::House2Start, &Script::OwnHouse2Int,
     &Script::StartInHouse2Int, &Script::OwnHouse2, &Script::StartInHouse2, &Script::InHouse2Area},
    {"House 3", 50000, "Buy this building\nfor $50000?", "OwnHouse3", "StartInHouse3",
     &Script::House3StartPosition, &Script::House3Start, &Script::OwnHouse3Int,
     &Script::StartInHouse3Int, &Script::OwnHouse3, &Script::StartInHouse3, &Script::InHouse3Area},
    {"House 4", 100000, "Buy this building\nfor $100000?", "OwnHouse4", "StartInHouse4",
     &Script::House4StartPosition, &Script::House4Start, &Script::OwnHouse4Int,
     &Script::StartInHouse4Int, &Script::OwnHouse4, &Script::StartInHouse4, &Script::InHouse4Area},
    {"House 5", 100000, "Buy this building\nfor $100000?", "OwnHouse5", "StartInHouse5",
     &Script::House5StartPosition, &Script::House5Start, &Script::OwnHouse5Int,
     &Script::StartInHouse5Int, &Script::OwnHouse5, &Script::StartInHouse5, &Script::InHouse5Area},
};
// Building 2 is the one mission 2 asks the player to buy and save in.
const Building& kMissionBuilding = kBuildings[1];
constexpr int kSaveMission = 2;

// The three cars for sale in the garage.
struct CarForSale {
  const char* area;
  int price;  // dollars
  const char* question;
  const char* ownKey;
  Ref<Object> Script::*car;
  Ref<Object> Script::*marker;
  int* ownInt;
  bool* own;
  bool* bought;
  bool* inArea;
};
const CarForSale kCars[] = {
    {"BuyCar1", 5000, "Buy this car\nfor $5000?", "OwnCar1", &Script::Car1,
     &Script::BuyCar1Pointred, &Script::OwnCar1Int, &Script::OwnCar1, &Script::BoughtCar1,
     &Script::InCar1Area},
    {"BuyCar2", 50000, "Buy this car\nfor $50000?", "OwnCar2", &Script::Car2,
     &Script::BuyCar2Pointred, &Script::OwnCar2Int, &Script::OwnCar2, &Script::BoughtCar2,
     &Script::InCar2Area},
    {"BuyCar3", 100000, "Buy this car\nfor $100000?", "OwnCar3", &Script::Car3,
     &Script::BuyCar3Pointred, &Script::OwnCar3Int, &Script::OwnCar3, &Script::BoughtCar3,
     &Script::InCar3Area},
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
const WeaponForSale kWeapons[] = {
    {"BuyGun1", 5000, "Buy this weapon\nfor $5000?", "OwnGun1", &Script::OwnGun1Int,
     &Script::OwnGun1, &Script::BoughtGun1, &Script::ShowGun1, &Script::InGun1Area,
     &GunScript::PistolAmmoCount, &GunScript::PistolClipCount, 10},
    {"BuyGun2", 10000, "Buy this weapon\nfor $10000?", "OwnGun2", &Script::OwnGun2Int,
     &Script::OwnGun2, &Script::BoughtGun2, &Script::ShowGun2, &Script::InGun2Area,
     &GunScript::AKAmmoCount, &GunScript::AKClipCount, 30},
    {"BuyGun3", 10000, "Buy this weapon\nfor $10000?", "OwnGun3", &Script::OwnGun3Int,
     &Script::OwnGun3, &Script::BoughtGun3, &Script::ShowGun3, &Script::InGun3Area,
     &GunScript::M4AmmoCount, &GunScript::M4ClipCount, 30},
};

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

// A car that was bought and then wrecked is gone from the scene: its handle reads
// empty, and there is nothing left to show.
void SetActive(const Ref<Object>& object, bool active) {
  if (Object* o = object.Get()) o->SetActive(active);
}

void SetText(const Ref<Label>& label, const char* text) {
  if (Label* l = label.Get(); l && l->text != text) l->text = text;
}

// "Yes" when the money covers the price, else "Get Coins" (the video offer).
void SetYesLabel(const Ref<Label>& label, int price) {
  SetText(label, GUIControls::TotalCoins >= price ? "Yes" : "Get Coins");
}

// The caption among the children of a Yes button.
Label* CaptionOf(const Button& yes) {
  for (Object* child : yes.GetObject().Children()) {
    if (Label* l = child->GetComponent<Label>()) return l;
  }
  return nullptr;
}

template <class Rows>
void ClearAreas(const Rows& rows) {
  for (const auto& row : rows) *row.inArea = false;
}

// Entering an area: its flag set, the other flags of the same kind cleared.
template <class Rows, class Row>
void EnterArea(const Rows& rows, const Row& entered) {
  for (const auto& row : rows) *row.inArea = &row == &entered;
}

}  // namespace

void SaveGameScript::HoldGame() {
  Rt().time.timeScale = 0;
  Rt().Service<AudioSystem>().SetListenerPaused(true);
}

void SaveGameScript::ResumeGame() {
  Rt().time.timeScale = 1;
  Rt().Service<AudioSystem>().SetListenerPaused(false);
}

void SaveGameScript::OnSceneStart() {
  // The Yes captions say whether the money suffices; a dialog without one is
  // a mistake in the scene, said once.
  struct Caption {
    const Ref<Button>& yes;
    Ref<Label>& label;
  };
  const Caption captions[] = {{BuyBuildingYes, buildingYesLabel_},
                              {BuyCarYes, carYesLabel_},
                              {BuyWeaponYes, weaponYesLabel_},
                              {BuyAmmoYes, ammoYesLabel_}};
  for (const Caption& c : captions) {
    Label* label = c.yes ? CaptionOf(*c.yes) : nullptr;
    if (!label) {
      Rt().log.Error(GetObject().Path() + ": SaveGameScript: the Yes button " +
                     (c.yes ? c.yes->GetObject().Path() : std::string("(unset)")) +
                     " has no caption label among its children; purchases are off");
      SetEnabled(false);
      switchedOff_ = true;
      return;
    }
    c.label = label;
  }

  // 1. The dialog buttons. A handle, so a button that outlives this component
  // calls nothing.
  Ref<SaveGameScript> self(this);
  auto bind = [&self](const Ref<Button>& button, void (SaveGameScript::*handler)()) {
    button->AddListener([self, handler] {
      if (SaveGameScript* s = self.Get()) (s->*handler)();
    });
  };
  bind(BuyBuildingYes, &SaveGameScript::OnBuyBuildingYesClick);
  bind(BuyBuildingNo, &SaveGameScript::OnBuyBuildingNoClick);
  bind(BuyCarYes, &SaveGameScript::OnBuyCarYesClick);
  bind(BuyCarNo, &SaveGameScript::OnBuyCarNoClick);
  bind(BuyWeaponYes, &SaveGameScript::OnBuyWeaponYesClick);
  bind(BuyWeaponNo, &SaveGameScript::OnBuyWeaponNoClick);
  bind(BuyAmmoYes, &SaveGameScript::OnBuyAmmoYesClick);
  bind(BuyAmmoNo, &SaveGameScript::OnBuyAmmoNoClick);
  bind(SaveGameYes, &SaveGameScript::OnSaveGameYesClick);
  bind(SaveGameNo, &SaveGameScript::OnSaveGameNoClick);

  // 2. Where the player starts in each building and stands after leaving a store.
  for (const Building& b : kBuildings) *b.start = (this->*b.startPosition)->Position();
  GarageExitPositionV3 = GarageExitPosition->Position();
  GunStoreExitPositionV3 = GunStoreExitPosition->Position();

  // 3. The stored flags, raw.
  Prefs& prefs = Rt().Service<Prefs>();
  for (const Building& b : kBuildings) {
    *b.startInt = prefs.GetInt(b.startKey);
    *b.ownInt = prefs.GetInt(b.ownKey);
  }
  for (const CarForSale& c : kCars) *c.ownInt = prefs.GetInt(c.ownKey);
  for (const WeaponForSale& w : kWeapons) *w.ownInt = prefs.GetInt(w.ownKey);

  // 4, 5. Message lines hidden, no dialog asked for, normal speed, no area entered.
  MessageText->SetEnabled(false);
  BoughtCarText->SetEnabled(false);
  BoughtCarText->text = kBoughtCarLine;
  ShowBuyHouse = ShowSaveGame = ShowBuyCar = ShowBuyGun = false;
  Rt().time.timeScale = 1;
  ClearAreas(kBuildings);
  ClearAreas(kCars);
  ClearAreas(kWeapons);

  // 6-8. Ownership; a car owned is shown, one not owned is put away.
  for (const Building& b : kBuildings) ReadFlag(*b.ownInt, *b.own);
  for (const CarForSale& c : kCars) {
    Stored taken = ReadFlag(*c.ownInt, *c.own);
    if (taken != Stored::Other) SetActive(this->*c.car, taken == Stored::One);
  }
  for (const WeaponForSale& w : kWeapons) ReadFlag(*w.ownInt, *w.own);

  // 9. The building last saved in; when several say so, the last one counts.
  for (const Building& b : kBuildings) {
    if (ReadFlag(*b.startInt, *b.startIn) == Stored::One) Player->SetPosition(*b.start);
  }

  // 10. Markers for the cars still for sale.
  for (const CarForSale& c : kCars) {
    if (!*c.own) SetActive(this->*c.marker, true);
  }

  // 11. Load the saved game, keep what is in memory, or start afresh.
  bool savedInBuilding = false;
  for (const Building& b : kBuildings) savedInBuilding = savedInBuilding || *b.startIn;
  if (savedInBuilding) {
    GUIControls::TotalCoins = prefs.GetInt("TotalCoins");
    for (const CountKey& k : kAmmoKeys) *k.count = prefs.GetInt(k.key);
    return;
  }
  if (prefs.GetInt("DidPurchase") == 1) return;
  GUIControls::TotalCoins = kFreshStartMoney;
  GunScript::PistolClipCount = 1;
  GunScript::PistolAmmoCount = 10;
  GunScript::AKClipCount = 0;
  GunScript::AKAmmoCount = 0;
  GunScript::M4ClipCount = 0;
  GunScript::M4AmmoCount = 0;
  // The grant itself is not written: the next save does that. A start flag stored as
  // the game never writes one (not 0 or 1, not an int, a row of another kind) counted as
  // no start above, but says the store holds what this game did not make: then the
  // zeros go only where nothing is stored, so the saved ownership stays. A value the
  // game never writes is never written over.
  bool startUnread = false;
  for (const Building& b : kBuildings) {
    const bool flag = prefs.HoldsInt(b.startKey) && (*b.startInt == 0 || *b.startInt == 1);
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

void SaveGameScript::OnTriggerEnter(Collider& other) {
  // Notifications reach a disabled component too: switched off for a broken
  // scene, it stays out of play.
  if (switchedOff_) return;
  const std::string& name = other.GetObject().Name();
  for (const Building& b : kBuildings) {
    if (name != b.area) continue;
    EnterArea(kBuildings, b);
    BuyBuildingText->text = b.question;
    if (!*b.own) {
      SetYesLabel(buildingYesLabel_, b.price);
      ShowBuyHouse = true;
      ShowSaveGame = false;
    } else {
      ShowSaveGame = true;
      ShowBuyHouse = false;
    }
    return;
  }
  for (const CarForSale& c : kCars) {
    if (name != c.area) continue;
    EnterArea(kCars, c);
    ShowBuyCar = true;
    BuyCarText->text = c.question;
    SetYesLabel(carYesLabel_, c.price);
    return;
  }
  if (name == "GarageExit") {
    PlayerG->SetPosition(GarageExitPositionV3);
    GarageScript::EnteredGarage = false;
    return;
  }
  for (const WeaponForSale& w : kWeapons) {
    if (name != w.area) continue;
    EnterArea(kWeapons, w);
    ShowBuyGun = true;
    BuyWeaponText->text = w.question;
    SetYesLabel(weaponYesLabel_, w.price);
    return;
  }
  if (name == "GunStoreExit") {
    PlayerG->SetPosition(GunStoreExitPositionV3);
    GunStoreScript::EnteredGunStore = false;
  }
}

void SaveGameScript::OnFrame() {
  // 1. The Yes captions follow the money (a finished video may have paid).
  for (const Building& b : kBuildings) {
    if (*b.inArea) SetYesLabel(buildingYesLabel_, b.price);
  }
  for (const CarForSale& c : kCars) {
    if (*c.inArea) SetYesLabel(carYesLabel_, c.price);
  }
  for (const WeaponForSale& w : kWeapons) {
    if (*w.inArea) SetYesLabel(weaponYesLabel_, w.price);
  }
  if (ShowBuyAmmo) SetYesLabel(ammoYesLabel_, kAmmoPrice);

  // 2, 3. The message lines count down in game time, so not while a dialog is open.
  const float dt = Rt().time.deltaTime;
  if (StartTextTimer) MessageTime -= dt;
  if (MessageTime <= 0) {
    MessageText->SetEnabled(false);
    StartTextTimer = false;
    MessageTime = kMessageSeconds;
  }
  if (StartBoughtCarTextTimer) {
    BoughtCarText->SetEnabled(true);
    BoughtCarTextTime -= dt;
  }
  if (BoughtCarTextTime <= 0) {
    BoughtCarText->SetEnabled(false);
    StartBoughtCarTextTimer = false;
    BoughtCarTextTime = kBoughtLineSeconds;
  }

  // 4. Open the dialogs asked for.
  if (ShowBuyAmmo && !BuyAmmo->ActiveSelf()) {
    BuyAmmo->SetActive(true);
    HoldGame();
    SetYesLabel(ammoYesLabel_, kAmmoPrice);
    // The dialog takes the fire press that opened it: a finger still down on the
    // fire button would open it again the moment it is answered.
    GUIControls::GunClicked = false;
  }
  if (ShowBuyHouse && !BuyBuilding->ActiveSelf()) {
    BuyBuilding->SetActive(true);
    ShowSaveGame = false;
    HoldGame();
  }
  if (ShowBuyCar && !BuyCar->ActiveSelf()) {
    BuyCar->SetActive(true);
    HoldGame();
  }
  if (ShowBuyGun && !BuyWeapon->ActiveSelf()) {
    BuyWeapon->SetActive(true);
    HoldGame();
  }
  if (ShowSaveGame && !SaveGame->ActiveSelf()) {
    SaveGame->SetActive(true);
    HoldGame();
  }
}

void SaveGameScript::SaveGameStats() {
  Prefs& prefs = Rt().Service<Prefs>();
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

// Both save handlers clear every building's area flag, so at most one building is handled.
void SaveGameScript::OnSaveGameYesClick() {
  for (const Building& b : kBuildings) {
    if (!(*b.inArea && ShowSaveGame && *b.own)) continue;
    Prefs& prefs = Rt().Service<Prefs>();
    prefs.SetInt("TotalCoins", GUIControls::TotalCoins);
    for (const Building& o : kBuildings) prefs.SetInt(o.startKey, &o == &b ? 1 : 0);
    const bool missionBuilding = &b == &kMissionBuilding;
    if (missionBuilding && CompleteMissions::MissionsCompleting &&
        CompleteMissions::CurrentMissionInt == kSaveMission) {
      SavedInHouse2 = true;
    }
    SaveGameStats();
    SaveGame->SetActive(false);
    ShowSaveGame = false;
    // Mission 2's own completion message takes the line instead.
    if (!(missionBuilding && CompleteMissions::CurrentMissionInt == kSaveMission)) {
      MessageText->SetEnabled(true);
      MessageText->text = "Game Saved";
      StartTextTimer = true;
    }
    ClearAreas(kBuildings);
    ResumeGame();
    return;
  }
}

void SaveGameScript::OnSaveGameNoClick() {
  for (const Building& b : kBuildings) {
    if (!(*b.inArea && ShowSaveGame && *b.own)) continue;
    SaveGame->SetActive(false);
    ShowSaveGame = false;
    ClearAreas(kBuildings);
    ResumeGame();
    return;
  }
}

void SaveGameScript::OnBuyBuildingYesClick() {
  for (const Building& b : kBuildings) {
    if (!(*b.inArea && ShowBuyHouse && !*b.own)) continue;
    if (GUIControls::TotalCoins < b.price) {
      GUIControls::ShowWatchVideo = true;
      continue;
    }
    GUIControls::TotalCoins -= b.price;
    *b.own = true;
    // The save dialog opens next frame; the game stays held until it is answered.
    ShowSaveGame = true;
    BuyBuilding->SetActive(false);
    ShowBuyHouse = false;
  }
}

void SaveGameScript::OnBuyBuildingNoClick() {
  for (const Building& b : kBuildings) {
    if (!(*b.inArea && ShowBuyHouse && !*b.own)) continue;
    BuyBuilding->SetActive(false);
    ShowBuyHouse = false;
    ClearAreas(kBuildings);
    ResumeGame();
  }
}

void SaveGameScript::OnBuyCarYesClick() {
  Prefs& prefs = Rt().Service<Prefs>();
  for (const CarForSale& c : kCars) {
    if (!(*c.inArea && ShowBuyCar && !*c.own)) continue;
    if (GUIControls::TotalCoins < c.price) {
      GUIControls::ShowWatchVideo = true;
      continue;
    }
    *c.bought = true;
    BuyCar->SetActive(false);
    ResumeGame();
    SetActive(this->*c.marker, false);
    ShowBuyCar = false;
    StartBoughtCarTextTimer = true;
    // A car bought before and wrecked since is gone: the purchase goes through
    // all the same, with nothing to show.
    SetActive(this->*c.car, true);
    BoughtCarText->text = kBoughtCarLine;
    GUIControls::TotalCoins -= c.price;
    CountOneMore(prefs, "TotalCars");
  }
}

void SaveGameScript::OnBuyCarNoClick() {
  // No closes the dialog and nothing more: a car already paid for stays bought.
  for (const CarForSale& c : kCars) {
    if (!(*c.inArea && ShowBuyCar)) continue;
    BuyCar->SetActive(false);
    ResumeGame();
    ShowBuyCar = false;
  }
}

void SaveGameScript::OnBuyWeaponYesClick() {
  Prefs& prefs = Rt().Service<Prefs>();
  for (const WeaponForSale& w : kWeapons) {
    if (!(*w.inArea && ShowBuyGun)) continue;
    if (GUIControls::TotalCoins < w.price) {
      GUIControls::ShowWatchVideo = true;
      continue;
    }
    *w.bought = true;
    BuyWeapon->SetActive(false);
    ResumeGame();
    ShowBuyGun = false;
    StartBoughtCarTextTimer = true;
    BoughtCarText->text = kBoughtWeaponLine;
    *w.show = true;
    GUIControls::TotalCoins -= w.price;
    *w.ammo = AddCapped(*w.ammo, w.ammoGain);
    *w.clips = AddCapped(*w.clips, 1);
    CountOneMore(prefs, "TotalGuns");
  }
}

void SaveGameScript::OnBuyWeaponNoClick() {
  // No closes the dialog and nothing more: a weapon already paid for stays bought.
  for (const WeaponForSale& w : kWeapons) {
    if (!(*w.inArea && ShowBuyGun)) continue;
    BuyWeapon->SetActive(false);
    ResumeGame();
    ShowBuyGun = false;
  }
}

void SaveGameScript::OnBuyAmmoYesClick() {
  if (GUIControls::TotalCoins < kAmmoPrice) {
    GUIControls::ShowWatchVideo = true;
    return;
  }
  GUIControls::TotalCoins -= kAmmoPrice;
  RefillAmmunition();
  // The dialog is answered: the next video the player watches pays money again.
  GunScript::AmmoWatchVideo = false;
  ShowBuyAmmo = false;
  BuyAmmo->SetActive(false);
  ResumeGame();
}

void SaveGameScript::OnBuyAmmoNoClick() {
  BuyAmmo->SetActive(false);
  ResumeGame();
  ShowBuyAmmo = false;
  GunScript::AmmoWatchVideo = false;
}

}  // namespace bt
