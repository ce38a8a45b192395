// The saved stats at the start of the city, the save dialog, the purchases and
// their dialogs, on the real city scene (and one small scene of our own for the
// order of the scene starts).

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/missions/CompleteMissions.h"
#include "game/player/GUIControls.h"
#include "game/shops/GarageScript.h"
#include "game/shops/GunStoreScript.h"
#include "game/state/SaveGameScript.h"
#include "game/weapons/GunScript.h"
#include "tests/game/GameFixture.h"

namespace bt {
namespace {

using test::GameFixture;
using Script = SaveGameScript;

// The keys a fresh start writes as 0.
const char* const kFreshStartKeys[] = {
    "OwnHouse1",         "OwnHouse2",         "OwnHouse3",         "OwnHouse4",
    "OwnHouse5",         "StartInHouse1",     "StartInHouse2",     "StartInHouse3",
    "StartInHouse4",     "StartInHouse5",     "CompletedMission1", "CompletedMission1x",
    "CompletedMission2", "CompletedMission3", "CompletedMission4", "CompletedMission5"};

class SaveGameTest : public GameFixture {
 protected:
  // The city, started from what the store holds now. The guns are held still
  // after its first frame: their clip handling would refill an empty clip and
  // fold a surplus into spare clips every frame, and these tests look at the
  // counts that loading, purchases and saving write.
  Script& City() {
    LoadScene("FreeRoam");
    Get<GunScript>("PlayerTransform").SetEnabled(false);
    return Get<Script>("PlayerTransform");
  }
  // The player walks into an area; its dialog, if any, opens at the next frame.
  void Enter(const std::string& area) {
    Collider* collider = Find(area).GetComponent<Collider>();
    ASSERT_NE(collider, nullptr) << area;
    Get<Script>("PlayerTransform").OnTriggerEnter(*collider);
    Frames(1);
  }
  bool Active(const std::string& path) { return Find(path).ActiveSelf(); }
  Vec3 At(const std::string& path) { return Find(path).Position(); }
  // The player stands on the point, seen from above (the height settles on the ground).
  void ExpectPlayerOn(const std::string& point) {
    Vec3 p = At("PlayerTransform"), q = At(point);
    EXPECT_NEAR(p.x, q.x, 1e-3f) << point;
    EXPECT_NEAR(p.z, q.z, 1e-3f) << point;
  }
};

// --- Scene start: load, keep or grant --------------------------------------------

struct StartCase {
  const char* name;
  std::vector<std::pair<const char*, int>> stored;
  int money;          // after the scene start
  int akAmmo;         // AK cartridges after it
  int startBuilding;  // 0: the player stays where the scene puts them
  bool freshStart;    // the 16 keys written as 0
};
void PrintTo(const StartCase& c, std::ostream* os) {
  *os << c.name;
}

// In memory before the city starts: 777 money, 7 AK cartridges. The HUD's scene
// start, which runs first, has read the stored money by the time the saved stats
// decide: "keeping what is in memory" keeps that (555 below).
const StartCase kStartCases[] = {
    {"EmptyStore", {}, 10000, 0, 0, true},
    {"DidPurchaseKeepsWhatIsInMemory", {{"DidPurchase", 1}, {"TotalCoins", 555}}, 555, 7, 0, false},
    {"DidPurchaseOtherThanOneIsAFreshStart", {{"DidPurchase", 2}}, 10000, 0, 0, true},
    {"SavedInBuilding3",
     {{"StartInHouse3", 1}, {"TotalCoins", 4200}, {"AKAmmoCountInt", 12}},
     4200,
     12,
     3,
     false},
    {"SavedButMoneyNeverWrittenLoadsZero", {{"StartInHouse1", 1}}, 0, 0, 1, false},
    {"HighestBuildingDecides",
     {{"StartInHouse3", 1}, {"StartInHouse5", 1}, {"TotalCoins", 5}},
     5,
     0,
     5,
     false},
    {"SavedWinsOverDidPurchase",
     {{"StartInHouse2", 1}, {"DidPurchase", 1}, {"TotalCoins", 9}},
     9,
     0,
     2,
     false},
    // A fresh start, whose zeros leave the flag it could not read as it is.
    {"StartFlagOfTwoRecordsNoBuilding", {{"StartInHouse2", 2}}, 10000, 0, 0, true},
    {"StartFlagOfMinusOneRecordsNoBuilding",
     {{"StartInHouse4", -1}, {"DidPurchase", 1}, {"TotalCoins", 555}},
     555,
     7,
     0,
     false},
    {"NegativeMoneyLoadsAsStored", {{"StartInHouse1", 1}, {"TotalCoins", -50}}, -50, 0, 1, false},
    // Loaded as stored; the guns' first frame then folds one clip of it into a spare clip.
    {"HugeAmmunitionLoadsAsStored",
     {{"StartInHouse1", 1}, {"AKAmmoCountInt", INT_MAX}},
     0,
     INT_MAX - 30,
     1,
     false},
};

class SceneStartTest : public SaveGameTest, public testing::WithParamInterface<StartCase> {};

TEST_P(SceneStartTest, LoadsKeepsOrGrants) {
  const StartCase& c = GetParam();
  for (const auto& [key, value] : c.stored) Store().SetInt(key, value);
  GUIControls::TotalCoins = 777;
  GunScript::AKAmmoCount = 7;
  City();

  EXPECT_EQ(GUIControls::TotalCoins, c.money);
  EXPECT_EQ(GunScript::AKAmmoCount, c.akAmmo);
  for (int n = 1; n <= 5; ++n) {
    Vec3 d = At("PlayerTransform") - At("House" + std::to_string(n) + "StartPosition");
    bool there = d.x * d.x + d.z * d.z < 0.01f;
    EXPECT_EQ(there, n == c.startBuilding) << "building " << n;
  }
  for (const char* key : kFreshStartKeys) {
    bool written = Store().HasKey(key);
    bool storedBefore = false;
    int storedValue = 0;
    for (const auto& [k, v] : c.stored) {
      if (std::string(k) != key) continue;
      storedBefore = true;
      storedValue = v;
    }
    EXPECT_EQ(written, c.freshStart || storedBefore) << key;
    if (c.freshStart) {
      EXPECT_EQ(Store().GetInt(key), storedValue) << key;
    }
  }
  if (c.freshStart) {
    EXPECT_EQ(GunScript::PistolAmmoCount, 10);
    EXPECT_EQ(GunScript::PistolClipCount, 1);
    EXPECT_EQ(GunScript::AKClipCount, 0);
    EXPECT_EQ(GunScript::M4AmmoCount, 0);
    EXPECT_EQ(GunScript::M4ClipCount, 0);
    // The grant itself is written by the next save only.
    EXPECT_FALSE(Store().HasKey("TotalCoins"));
    EXPECT_FALSE(Store().HasKey("PistolAmmoCountInt"));
  }
}

INSTANTIATE_TEST_SUITE_P(Stored, SceneStartTest, testing::ValuesIn(kStartCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Scene start: stored flags -----------------------------------------------------

// 1 sets a flag, 0 clears it; a value the game never writes leaves it as it was.
struct FlagCase {
  int stored;
  bool before;
  bool after;
};
void PrintTo(const FlagCase& c, std::ostream* os) {
  *os << "stored " << c.stored << (c.before ? ", was set" : ", was clear");
}
const FlagCase kFlagCases[] = {
    {1, false, true}, {0, true, false}, {2, true, true}, {2, false, false}, {-1, true, true}};

struct FlagKind {
  const char* key;
  bool* flag;
  int* raw;
  const char* car;  // for cars: the car and its marker
  const char* marker;
};
void PrintTo(const FlagKind& k, std::ostream* os) {
  *os << k.key;
}
const FlagKind kFlagKinds[] = {
    {"OwnHouse4", &Script::OwnHouse4, &Script::OwnHouse4Int, nullptr, nullptr},
    {"OwnCar2", &Script::OwnCar2, &Script::OwnCar2Int, "Car2", "BuyCar2Pointred"},
    {"OwnGun3", &Script::OwnGun3, &Script::OwnGun3Int, nullptr, nullptr},
};

class StoredFlagTest : public SaveGameTest,
                       public testing::WithParamInterface<std::tuple<FlagKind, FlagCase>> {};

TEST_P(StoredFlagTest, OneSetsZeroClearsOthersLeave) {
  const auto& [kind, c] = GetParam();
  Store().SetInt(kind.key, c.stored);
  *kind.flag = c.before;
  City();
  EXPECT_EQ(*kind.raw, c.stored);
  EXPECT_EQ(*kind.flag, c.after);
  if (kind.car) {
    // The car shows when the store says it is owned; otherwise it keeps the
    // scene's state (put away). Its marker shows while the flag is clear.
    EXPECT_EQ(Active(kind.car), c.stored == 1);
    EXPECT_EQ(Active(kind.marker), !c.after);
  }
}

std::string FlagCaseName(const testing::TestParamInfo<std::tuple<FlagKind, FlagCase>>& info) {
  const FlagKind& kind = std::get<0>(info.param);
  const FlagCase& c = std::get<1>(info.param);
  std::string stored =
      c.stored < 0 ? "Minus" + std::to_string(-c.stored) : std::to_string(c.stored);
  return std::string(kind.key) + "_" + stored + (c.before ? "_WasSet" : "_WasClear");
}

INSTANTIATE_TEST_SUITE_P(Kinds, StoredFlagTest,
                         testing::Combine(testing::ValuesIn(kFlagKinds),
                                          testing::ValuesIn(kFlagCases)),
                         FlagCaseName);

TEST_F(SaveGameTest, FloatWhereAnIntIsStoredReadsTruncated) {
  Store().SetFloat("StartInHouse2", 1.75f);
  Store().SetFloat("TotalCoins", 1234.9f);
  City();
  EXPECT_TRUE(Script::StartInHouse2);
  EXPECT_EQ(GUIControls::TotalCoins, 1234);
}

TEST_F(SaveGameTest, SceneStartResetsRequestsAreasAndSpeedButNotTheRest) {
  City();
  Script::ShowBuyHouse = Script::ShowSaveGame = Script::ShowBuyCar = Script::ShowBuyGun = true;
  Script::InHouse3Area = Script::InCar2Area = Script::InGun1Area = true;
  Script::ShowBuyAmmo = Script::BoughtCar1 = Script::BoughtGun2 = Script::ShowGun2 = true;
  Script::SavedInHouse2 = true;
  Script::MessageTime = 0.5f;
  LoadScene("FreeRoam");
  // The dialog requests and the area flags start afresh...
  EXPECT_FALSE(Script::ShowBuyHouse || Script::ShowSaveGame || Script::ShowBuyCar ||
               Script::ShowBuyGun);
  EXPECT_FALSE(Script::InHouse3Area || Script::InCar2Area || Script::InGun1Area);
  // ...but the ammunition request, the purchases of this run and the countdowns
  // carry over. (The ammunition dialog is open again at once.)
  EXPECT_TRUE(Script::ShowBuyAmmo);
  EXPECT_TRUE(Script::BoughtCar1);
  EXPECT_TRUE(Script::BoughtGun2);  // (the HUD has already taken ShowGun2 up)
  EXPECT_TRUE(Script::SavedInHouse2);
  EXPECT_FLOAT_EQ(Script::MessageTime, 0.5f);
  EXPECT_TRUE(Active("BuyAmmo"));
  EXPECT_FALSE(Get<Label>("MessageText").Enabled());
  EXPECT_EQ(Text("BoughtCarText"), "You bought this car.\nYou can now find it outside");
  EXPECT_EQ(Script::House3Start, At("House3StartPosition"));
  EXPECT_EQ(Script::GarageExitPositionV3, At("GarageExitPosition"));
  EXPECT_EQ(Script::GunStoreExitPositionV3, At("GunStoreExitPosition"));
}

// --- The order of the scene starts ------------------------------------------------

// Stands in for the HUD, whose scene start loads the stored money whatever the
// start-building keys hold.
class HudStandIn : public Component {
 public:
  static constexpr const char* kTypeName = "HudStandIn";
  static constexpr int kPriority = -100;  // the HUD's
  void OnSceneStart() override {
    GUIControls::TotalCoins = Rt().Service<Prefs>().GetInt("TotalCoins");
    started = true;
  }
  static inline bool started = false;
};

// Every reference of the saved stats wired to a bare object of the field's name;
// each Yes button with its caption. The stand-in comes after it in scene order.
Script& BuildSmallCity(test::TestGame& g, bool captions = true) {
  g.NewScene();
  Object& player = g.CreateObject("PlayerTransform");
  Script& s = g.Add<Script>(player);
  auto object = [&](Ref<Object>& field, const char* name) { field = &g.CreateObject(name); };
  auto label = [&](Ref<Label>& field, const char* name) {
    field = &g.Add<Label>(g.CreateObject(name));
  };
  auto button = [&](Ref<Button>& field, const char* name, bool caption) {
    Object& o = g.CreateObject(name);
    field = &g.Add<Button>(o);
    if (caption) g.Add<Label>(g.CreateObject(std::string(name) + "Label", &o)).text = "Yes";
  };
  s.Player = &player;
  s.PlayerG = &player;
  object(s.Car1, "Car1");
  object(s.Car2, "Car2");
  object(s.Car3, "Car3");
  object(s.BuyCar1Pointred, "BuyCar1Pointred");
  object(s.BuyCar2Pointred, "BuyCar2Pointred");
  object(s.BuyCar3Pointred, "BuyCar3Pointred");
  object(s.House1StartPosition, "House1StartPosition");
  object(s.House2StartPosition, "House2StartPosition");
  object(s.House3StartPosition, "House3StartPosition");
  object(s.House4StartPosition, "House4StartPosition");
  object(s.House5StartPosition, "House5StartPosition");
  object(s.GarageExitPosition, "GarageExitPosition");
  object(s.GunStoreExitPosition, "GunStoreExitPosition");
  object(s.BuyBuilding, "BuyBuilding");
  label(s.BuyBuildingText, "BuyBuildingText");
  button(s.BuyBuildingYes, "BuyBuildingYes", captions);
  button(s.BuyBuildingNo, "BuyBuildingNo", false);
  object(s.BuyCar, "BuyCar");
  label(s.BuyCarText, "BuyCarText");
  button(s.BuyCarYes, "BuyCarYes", true);
  button(s.BuyCarNo, "BuyCarNo", false);
  object(s.BuyWeapon, "BuyWeapon");
  label(s.BuyWeaponText, "BuyWeaponText");
  button(s.BuyWeaponYes, "BuyWeaponYes", true);
  button(s.BuyWeaponNo, "BuyWeaponNo", false);
  object(s.BuyAmmo, "BuyAmmo");
  button(s.BuyAmmoYes, "BuyAmmoYes", true);
  button(s.BuyAmmoNo, "BuyAmmoNo", false);
  object(s.SaveGame, "SaveGame");
  button(s.SaveGameYes, "SaveGameYes", false);
  button(s.SaveGameNo, "SaveGameNo", false);
  label(s.MessageText, "MessageText");
  label(s.BoughtCarText, "BoughtCarText");
  for (const char* dialog : {"BuyBuilding", "BuyCar", "BuyWeapon", "BuyAmmo", "SaveGame"})
    g.Find(dialog).SetActive(false);
  return s;
}

TEST_F(SaveGameTest, HudStartsFirstSoAFreshStartKeepsItsGrant) {
  // Money stored by an earlier save, but no start building: a fresh start.
  Store().SetInt("TotalCoins", 500);
  BuildSmallCity(*this);
  Add<HudStandIn>(CreateObject("HUD"));
  Frames(1);
  ASSERT_TRUE(HudStandIn::started);
  EXPECT_EQ(GUIControls::TotalCoins, 10000);
  EXPECT_LT(TypeOf<HudStandIn>().priority, TypeOf<Script>().priority);
}

TEST_F(SaveGameTest, FreshStartInTheCityKeepsItsGrant) {
  Store().SetInt("TotalCoins", 500);
  City();
  EXPECT_EQ(GUIControls::TotalCoins, 10000);
}

TEST_F(SaveGameTest, YesButtonWithoutCaptionIsSaidOnceAndSwitchesThePurchasesOff) {
  Script& s = BuildSmallCity(*this, /*captions=*/false);
  Frames(2);
  EXPECT_EQ(LogCount("BuyBuildingYes has no caption label"), 1);
  EXPECT_FALSE(s.Enabled());
  // Walking into an area does nothing now.
  Object& area = CreateObject("House 1");
  s.OnTriggerEnter(Add<BoxCollider>(area));
  Frames(1);
  EXPECT_FALSE(Script::InHouse1Area);
  EXPECT_FALSE(Find("BuyBuilding").ActiveSelf());
}

// --- Purchases: the price, one dollar short ----------------------------------------

struct PurchaseCase {
  const char* name;
  const char* area;
  const char* dialog;
  const char* yes;
  const char* question;
  int money;  // before pressing Yes
  bool affordable;
  bool* gain;  // the flag the purchase sets
};
void PrintTo(const PurchaseCase& c, std::ostream* os) {
  *os << c.name;
}
const PurchaseCase kPurchaseCases[] = {
    {"Building2AtThePrice", "House 2", "BuyBuilding", "BuyBuildingYes",
     "Buy this building\nfor $10000?", 10000, true, &Script::OwnHouse2},
    {"Building2OneShort", "House 2", "BuyBuilding", "BuyBuildingYes",
     "Buy this building\nfor $10000?", 9999, false, &Script::OwnHouse2},
    {"Building1AtThePrice", "House 1", "BuyBuilding", "BuyBuildingYes",
     "Buy this building\nfor $50000?", 50000, true, &Script::OwnHouse1},
    {"Building3AtThePrice", "House 3", "BuyBuilding", "BuyBuildingYes",
     "Buy this building\nfor $50000?", 50000, true, &Script::OwnHouse3},
    {"Building3OneShort", "House 3", "BuyBuilding", "BuyBuildingYes",
     "Buy this building\nfor $50000?", 49999, false, &Script::OwnHouse3},
    {"Building4OneShort", "House 4", "BuyBuilding", "BuyBuildingYes",
     "Buy this building\nfor $100000?", 99999, false, &Script::OwnHouse4},
    {"Building5AtThePrice", "House 5", "BuyBuilding", "BuyBuildingYes",
     "Buy this building\nfor $100000?", 100000, true, &Script::OwnHouse5},
    {"Car1AtThePrice", "BuyCar1", "BuyCar", "BuyCarYes", "Buy this car\nfor $5000?", 5000, true,
     &Script::BoughtCar1},
    {"Car1OneShort", "BuyCar1", "BuyCar", "BuyCarYes", "Buy this car\nfor $5000?", 4999, false,
     &Script::BoughtCar1},
    {"Car2AtThePrice", "BuyCar2", "BuyCar", "BuyCarYes", "Buy this car\nfor $50000?", 50000, true,
     &Script::BoughtCar2},
    {"Car3OneShort", "BuyCar3", "BuyCar", "BuyCarYes", "Buy this car\nfor $100000?", 99999, false,
     &Script::BoughtCar3},
    {"PistolAtThePrice", "BuyGun1", "BuyWeapon", "BuyWeaponYes", "Buy this weapon\nfor $5000?",
     5000, true, &Script::BoughtGun1},
    {"AKOneShort", "BuyGun2", "BuyWeapon", "BuyWeaponYes", "Buy this weapon\nfor $10000?", 9999,
     false, &Script::BoughtGun2},
    {"M4AtThePrice", "BuyGun3", "BuyWeapon", "BuyWeaponYes", "Buy this weapon\nfor $10000?", 10000,
     true, &Script::BoughtGun3},
    {"NegativeMoneyBuysNothing", "BuyGun1", "BuyWeapon", "BuyWeaponYes",
     "Buy this weapon\nfor $5000?", -5000, false, &Script::BoughtGun1},
};

class PurchaseTest : public SaveGameTest, public testing::WithParamInterface<PurchaseCase> {
 protected:
  // The store interiors' goods are off until the player walks in.
  void OpenInteriors() {
    Find("GarageCars").SetActive(true);
    Find("GunObjects").SetActive(true);
  }
};

TEST_P(PurchaseTest, PricePaidOrVideoAskedFor) {
  const PurchaseCase& c = GetParam();
  City();
  OpenInteriors();
  GUIControls::TotalCoins = c.money;
  Enter(c.area);
  ASSERT_TRUE(Active(c.dialog));
  EXPECT_EQ(Text(c.dialog + std::string("Text")), c.question);
  EXPECT_EQ(Text(c.yes), c.affordable ? "Yes" : "Get Coins");
  EXPECT_FLOAT_EQ(Rt().time.timeScale, 0);
  EXPECT_TRUE(ListenerPaused());

  Tap(c.yes);
  if (c.affordable) {
    EXPECT_TRUE(*c.gain);
    EXPECT_EQ(GUIControls::TotalCoins, 0);
    EXPECT_FALSE(Active(c.dialog));
    EXPECT_FALSE(GUIControls::ShowWatchVideo);
  } else {
    // Nothing but the request for the watch-video prompt; the dialog stays open.
    EXPECT_FALSE(*c.gain);
    EXPECT_EQ(GUIControls::TotalCoins, c.money);
    EXPECT_TRUE(Active(c.dialog));
    EXPECT_TRUE(GUIControls::ShowWatchVideo);
    EXPECT_FLOAT_EQ(Rt().time.timeScale, 0);
    EXPECT_EQ(Store().GetInt("TotalCars") + Store().GetInt("TotalGuns"), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Prices, PurchaseTest, testing::ValuesIn(kPurchaseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PurchaseTest, CaptionTurnsToYesOnceTheMoneySuffices) {
  City();
  OpenInteriors();
  GUIControls::TotalCoins = 4999;
  Enter("BuyCar1");
  Tap("BuyCarYes");
  EXPECT_EQ(Text("BuyCarYes"), "Get Coins");
  Tap("WatchVideoNo");             // the HUD's prompt that "Get Coins" opened
  GUIControls::TotalCoins = 5000;  // as if a finished video paid
  Frames(1);
  EXPECT_EQ(Text("BuyCarYes"), "Yes");
  Tap("BuyCarYes");
  EXPECT_TRUE(Script::BoughtCar1);
  EXPECT_EQ(GUIControls::TotalCoins, 0);
}

TEST_F(PurchaseTest, BuildingBoughtHandsOverToTheSaveDialogStillHeld) {
  City();
  Enter("House 2");
  Tap("BuyBuildingYes");
  EXPECT_TRUE(Script::OwnHouse2);
  EXPECT_FALSE(Active("BuyBuilding"));
  EXPECT_TRUE(Active("SaveGame"));
  EXPECT_FLOAT_EQ(Rt().time.timeScale, 0);
  EXPECT_TRUE(ListenerPaused());
}

TEST_F(PurchaseTest, OwnedBuildingOffersTheSave) {
  Store().SetInt("OwnHouse3", 1);
  City();
  Enter("House 3");
  EXPECT_TRUE(Active("SaveGame"));
  EXPECT_FALSE(Active("BuyBuilding"));
  EXPECT_EQ(Text("BuyBuildingText"), "Buy this building\nfor $50000?");
}

TEST_F(PurchaseTest, BuildingNoClosesAndClearsTheBuildingAreas) {
  City();
  Enter("House 2");
  Tap("BuyBuildingNo");
  EXPECT_FALSE(Active("BuyBuilding"));
  EXPECT_FALSE(Script::InHouse2Area);
  EXPECT_FALSE(Script::OwnHouse2);
  EXPECT_FLOAT_EQ(Rt().time.timeScale, 1);
  EXPECT_FALSE(ListenerPaused());
}

TEST_F(PurchaseTest, EnteringAnAreaClearsTheOthersOfItsKindOnly) {
  City();
  OpenInteriors();
  Enter("BuyGun2");
  Tap("BuyWeaponNo");
  Enter("BuyCar1");
  Tap("BuyCarNo");
  Enter("BuyGun3");
  EXPECT_FALSE(Script::InGun2Area);
  EXPECT_TRUE(Script::InGun3Area);
  EXPECT_TRUE(Script::InCar1Area);
}

TEST_F(PurchaseTest, CarOwnedAtSceneStartCannotBeBoughtAgain) {
  Store().SetInt("OwnCar1", 1);
  City();
  OpenInteriors();
  Enter("BuyCar1");
  ASSERT_TRUE(Active("BuyCar"));
  Tap("BuyCarYes");
  EXPECT_TRUE(Active("BuyCar"));
  EXPECT_EQ(GUIControls::TotalCoins, 10000);
  EXPECT_FALSE(GUIControls::ShowWatchVideo);
  Tap("BuyCarNo");
  EXPECT_FALSE(Active("BuyCar"));
  EXPECT_FLOAT_EQ(Rt().time.timeScale, 1);
}

TEST_F(PurchaseTest, CarBoughtInThisSceneCanBeBoughtAgain) {
  City();
  OpenInteriors();
  GUIControls::TotalCoins = 20000;
  Enter("BuyCar1");
  Tap("BuyCarYes");
  EXPECT_TRUE(Active("Car1"));
  EXPECT_FALSE(Active("BuyCar1Pointred"));
  // The marker went, and its area with it; the area's rule still holds.
  Enter("BuyCar1");
  Tap("BuyCarYes");
  EXPECT_EQ(GUIControls::TotalCoins, 10000);
  EXPECT_EQ(Store().GetInt("TotalCars"), 2);
}

TEST_F(PurchaseTest, WeaponBoughtTwiceChargesAndArmsTwice) {
  City();
  OpenInteriors();
  GUIControls::TotalCoins = 20000;
  for (int i = 0; i < 2; ++i) {
    Enter("BuyGun2");
    Tap("BuyWeaponYes");
  }
  EXPECT_EQ(GUIControls::TotalCoins, 0);
  EXPECT_EQ(GunScript::AKAmmoCount, 60);
  EXPECT_EQ(GunScript::AKClipCount, 2);
  EXPECT_EQ(Store().GetInt("TotalGuns"), 2);
  EXPECT_TRUE(Script::ShowGun2);
  EXPECT_EQ(Text("BoughtCarText"), "Weapon bought.");
}

// Answering No to a purchase already paid for keeps it: later saves store it,
// the weapon stays in the switch cycle.
TEST_F(PurchaseTest, NoKeepsWhatWasBought) {
  City();
  OpenInteriors();
  GUIControls::TotalCoins = 20000;
  Enter("BuyCar1");
  Tap("BuyCarYes");
  Enter("BuyGun1");
  Tap("BuyWeaponYes");
  // The rule, whether or not the car's area went with its marker.
  Enter("BuyCar1");
  Tap("BuyCarNo");
  Enter("BuyGun1");
  Tap("BuyWeaponNo");
  EXPECT_FALSE(Active("BuyCar"));
  EXPECT_FALSE(Active("BuyWeapon"));
  EXPECT_TRUE(Script::BoughtCar1);
  EXPECT_TRUE(Script::BoughtGun1);
  Get<Script>("PlayerTransform").SaveGameStats();
  EXPECT_EQ(Store().GetInt("OwnCar1"), 1);
  EXPECT_EQ(Store().GetInt("OwnGun1"), 1);
}

// A car bought earlier and wrecked since is gone from the scene: buying it again
// goes through all the same.
TEST_F(PurchaseTest, CarThatIsGoneIsStillBoughtAndPaidFor) {
  City();
  OpenInteriors();
  CurrentScene().Remove(Find("Car1"));
  Frames(1);
  ASSERT_FALSE(Exists("Car1"));
  Enter("BuyCar1");
  Tap("BuyCarYes");
  EXPECT_TRUE(Script::BoughtCar1);
  EXPECT_EQ(GUIControls::TotalCoins, 5000);
  EXPECT_EQ(Store().GetInt("TotalCars"), 1);
  EXPECT_FALSE(Active("BuyCar"));
  EXPECT_FALSE(Active("BuyCar1Pointred"));
  EXPECT_EQ(Text("BoughtCarText"), "You bought this car.\nYou can now find it outside");
  EXPECT_FLOAT_EQ(Rt().time.timeScale, 1);
}

TEST_F(PurchaseTest, StoreExitsMoveThePlayerOutAndClearTheEnteredFlags) {
  City();
  GarageScript::EnteredGarage = GunStoreScript::EnteredGunStore = true;
  Enter("GarageExit");
  EXPECT_FALSE(GarageScript::EnteredGarage);
  EXPECT_TRUE(GunStoreScript::EnteredGunStore);
  ExpectPlayerOn("GarageExitPosition");
  Enter("GunStoreExit");
  EXPECT_FALSE(GunStoreScript::EnteredGunStore);
  ExpectPlayerOn("GunStoreExitPosition");
}

TEST_F(PurchaseTest, OtherNamesAreIgnored) {
  City();
  Enter("MissionPoint");
  Enter("WeaponShopEnter");
  EXPECT_FALSE(Script::InHouse1Area || Script::ShowBuyHouse || Script::ShowBuyCar ||
               Script::ShowBuyGun || Script::ShowSaveGame);
  EXPECT_FLOAT_EQ(Rt().time.timeScale, 1);
}

// --- Ammunition --------------------------------------------------------------------

struct AmmoCase {
  const char* name;
  int before[6];  // pistol, its clips, AK, its clips, M4, its clips
  int after[6];
};
void PrintTo(const AmmoCase& c, std::ostream* os) {
  *os << c.name;
}
int* const kAmmo[6] = {&GunScript::PistolAmmoCount, &GunScript::PistolClipCount,
                       &GunScript::AKAmmoCount,     &GunScript::AKClipCount,
                       &GunScript::M4AmmoCount,     &GunScript::M4ClipCount};
const AmmoCase kAmmoCases[] = {
    {"RunDry", {3, 0, 5, 1, 0, 0}, {10, 2, 35, 3, 30, 2}},
    {"FullClipsStaySetAndAKAdds", {10, 4, 30, 0, 30, 9}, {10, 6, 60, 2, 30, 11}},
    {"HugeCountsStopAtTheLimit",
     {INT_MAX, INT_MAX, INT_MAX - 10, INT_MAX - 1, -7, 0},
     {10, INT_MAX, INT_MAX, INT_MAX, 30, 2}},
};

class AmmoTest : public SaveGameTest, public testing::WithParamInterface<AmmoCase> {};

TEST_P(AmmoTest, RefillForFiveThousand) {
  const AmmoCase& c = GetParam();
  City();
  for (int i = 0; i < 6; ++i) *kAmmo[i] = c.before[i];
  GUIControls::TotalCoins = 5000;
  Script::ShowBuyAmmo = true;
  Frames(1);
  ASSERT_TRUE(Active("BuyAmmo"));
  EXPECT_EQ(Text("BuyAmmoYes"), "Yes");
  Tap("BuyAmmoYes");
  for (int i = 0; i < 6; ++i) EXPECT_EQ(*kAmmo[i], c.after[i]) << i;
  EXPECT_EQ(GUIControls::TotalCoins, 0);
  EXPECT_FALSE(Active("BuyAmmo"));
  EXPECT_FALSE(Script::ShowBuyAmmo);
}

INSTANTIATE_TEST_SUITE_P(Counts, AmmoTest, testing::ValuesIn(kAmmoCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Answering the ammunition dialog (paid, or No) ends the ammunition offer: the
// next video the player watches pays money. Short of money, the offer stands.
struct AmmoAnswer {
  const char* name;
  int money;
  const char* button;
  bool dialogOpen;    // afterwards
  bool videoForAmmo;  // GunScript.AmmoWatchVideo afterwards
};
void PrintTo(const AmmoAnswer& c, std::ostream* os) {
  *os << c.name;
}
const AmmoAnswer kAmmoAnswers[] = {
    {"Paid", 5000, "BuyAmmoYes", false, false},
    {"OneShort", 4999, "BuyAmmoYes", true, true},
    {"No", 0, "BuyAmmoNo", false, false},
};

class AmmoAnswerTest : public SaveGameTest, public testing::WithParamInterface<AmmoAnswer> {};

TEST_P(AmmoAnswerTest, AnsweredDialogEndsTheAmmunitionVideo) {
  const AmmoAnswer& c = GetParam();
  City();
  GUIControls::TotalCoins = c.money;
  GunScript::AmmoWatchVideo = true;
  Script::ShowBuyAmmo = true;
  Frames(1);
  EXPECT_EQ(Text("BuyAmmoYes"), c.money >= 5000 ? "Yes" : "Get Coins");
  Tap(c.button);
  EXPECT_EQ(Active("BuyAmmo"), c.dialogOpen);
  EXPECT_EQ(GunScript::AmmoWatchVideo, c.videoForAmmo);
  EXPECT_EQ(GUIControls::ShowWatchVideo, c.dialogOpen);
  EXPECT_FLOAT_EQ(Rt().time.timeScale, c.dialogOpen ? 0.0f : 1.0f);
  EXPECT_EQ(ListenerPaused(), c.dialogOpen);
}

INSTANTIATE_TEST_SUITE_P(Answers, AmmoAnswerTest, testing::ValuesIn(kAmmoAnswers),
                         [](const auto& info) { return std::string(info.param.name); });

// A rifle run dry with the fire finger kept down: the ammunition dialog takes
// that press, so No lets the game run on while the finger stays down. Lifted
// and pressed again, the fire button asks again.
TEST_F(SaveGameTest, TheAmmunitionDialogEndsTheFirePressThatOpenedIt) {
  Store().SetInt("OwnGun2", 1);
  LoadScene("FreeRoam");
  Tap("SwitchWeaponButton");
  ASSERT_TRUE(GunScript::AKArmed);
  GunScript::AKAmmoCount = GunScript::AKClipCount = 0;
  constexpr int kFireFinger = 11;
  Hold("GunButton", kFireFinger);
  for (int i = 0; i < 60 && !Active("BuyAmmo"); ++i) Frames(1);
  ASSERT_TRUE(Active("BuyAmmo")) << "the dry rifle asks";
  Tap("BuyAmmoNo");
  Seconds(1);
  EXPECT_FALSE(Active("BuyAmmo")) << "not opened again while the finger stays down";
  EXPECT_FLOAT_EQ(Rt().time.timeScale, 1);
  EXPECT_FALSE(Script::ShowBuyAmmo);
  Release(kFireFinger);
  Hold("GunButton", kFireFinger);
  for (int i = 0; i < 60 && !Active("BuyAmmo"); ++i) Frames(1);
  EXPECT_TRUE(Active("BuyAmmo")) << "a new press asks again";
  Release(kFireFinger);
}

// --- Saving --------------------------------------------------------------------------

TEST_F(SaveGameTest, SaveWritesMoneyStartBuildingStatsAndOwnershipAsOne) {
  Store().SetInt("StartInHouse4", 1);
  Store().SetInt("OwnHouse2", 1);
  Store().SetInt("OwnHouse3", 1);
  Store().SetInt("OwnCar3", 2);  // a value the game never writes: it stays
  City();
  GUIControls::TotalCoins = 4321;
  GunScript::PistolAmmoCount = 4;
  GunScript::M4ClipCount = 6;
  Script::BoughtGun2 = true;
  CompleteMissions::CurrentMissionInt = 7;
  Enter("House 2");
  ASSERT_TRUE(Active("SaveGame"));
  Tap("SaveGameYes");
  EXPECT_EQ(SavedInt("TotalCoins"), 4321);
  for (int n = 1; n <= 5; ++n)
    EXPECT_EQ(SavedInt("StartInHouse" + std::to_string(n)), n == 2 ? 1 : 0) << n;
  EXPECT_EQ(SavedInt("PistolAmmoCountInt"), 4);
  EXPECT_EQ(SavedInt("M4ClipCountInt"), 6);
  EXPECT_EQ(SavedInt("OwnHouse2"), 1);
  EXPECT_EQ(SavedInt("OwnHouse3"), 1);
  EXPECT_EQ(SavedInt("OwnGun2"), 1);
  EXPECT_EQ(SavedInt("CurrentMissionInt"), 7);
  EXPECT_EQ(SavedInt("OwnCar3"), 2);
  EXPECT_FALSE(Store().HasKey("OwnHouse1"));
  EXPECT_FALSE(Store().HasKey("OwnGun1"));
  EXPECT_FALSE(Active("SaveGame"));
  EXPECT_FALSE(Script::InHouse2Area);
  EXPECT_FLOAT_EQ(Rt().time.timeScale, 1);
  EXPECT_FALSE(ListenerPaused());
  EXPECT_EQ(Text("MessageText"), "Game Saved");
  EXPECT_TRUE(Get<Label>("MessageText").Enabled());
}

TEST_F(SaveGameTest, SaveNoWritesNothing) {
  Store().SetInt("OwnHouse2", 1);
  City();
  Enter("House 2");
  Tap("SaveGameNo");
  EXPECT_FALSE(Active("SaveGame"));
  EXPECT_FALSE(Store().HasKey("TotalCoins"));
  EXPECT_EQ(Store().GetInt("StartInHouse2"), 0);
  EXPECT_FALSE(Script::InHouse2Area);
  EXPECT_FLOAT_EQ(Rt().time.timeScale, 1);
}

// Building 2 during mission 2: the mission's own message instead of "Game Saved";
// SavedInHouse2 only while a mission runs.
struct MissionSaveCase {
  const char* name;
  const char* area;
  bool missionRunning;
  int mission;
  bool savedInHouse2;
  bool message;
};
void PrintTo(const MissionSaveCase& c, std::ostream* os) {
  *os << c.name;
}
const MissionSaveCase kMissionSaveCases[] = {
    {"Mission2Running", "House 2", true, 2, true, false},
    {"Mission2NotRunning", "House 2", false, 2, false, false},
    {"OtherMissionRunning", "House 2", true, 3, false, true},
    {"OtherBuildingDuringMission2", "House 1", true, 2, false, true},
};

class MissionSaveTest : public SaveGameTest, public testing::WithParamInterface<MissionSaveCase> {};

TEST_P(MissionSaveTest, SavingInBuilding2DuringMission2) {
  const MissionSaveCase& c = GetParam();
  Store().SetInt("OwnHouse1", 1);
  Store().SetInt("OwnHouse2", 1);
  City();
  CompleteMissions::MissionsCompleting = c.missionRunning;
  CompleteMissions::CurrentMissionInt = c.mission;
  Enter(c.area);
  Tap("SaveGameYes");
  EXPECT_EQ(Script::SavedInHouse2, c.savedInHouse2);
  EXPECT_EQ(Get<Label>("MessageText").Enabled(), c.message);
  EXPECT_EQ(SavedInt(c.area == std::string("House 2") ? "StartInHouse2" : "StartInHouse1"), 1);
}

INSTANTIATE_TEST_SUITE_P(Missions, MissionSaveTest, testing::ValuesIn(kMissionSaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveGameTest, BuildingBoughtButNeverSavedInIsLostAtTheNextFreshStart) {
  City();
  Enter("House 2");
  Tap("BuyBuildingYes");
  Tap("SaveGameNo");
  EXPECT_TRUE(Script::OwnHouse2);
  LoadScene("FreeRoam");
  EXPECT_FALSE(Script::OwnHouse2);
  EXPECT_EQ(GUIControls::TotalCoins, 10000);
}

TEST_F(SaveGameTest, BoughtInThisRunIsSavedAgainAfterTheStoreWasErased) {
  City();
  Find("GarageCars").SetActive(true);
  Enter("BuyCar1");
  Tap("BuyCarYes");
  Store().DeleteAll();
  LoadScene("FreeRoam");
  EXPECT_TRUE(Script::BoughtCar1);
  EXPECT_FALSE(Script::OwnCar1);
  Get<Script>("PlayerTransform").SaveGameStats();
  EXPECT_EQ(Store().GetInt("OwnCar1"), 1);
}

// --- Message lines -------------------------------------------------------------------

TEST_F(SaveGameTest, MessagesCountGameTimeOnly) {
  Store().SetInt("OwnHouse2", 1);
  City();
  Enter("House 2");
  Tap("SaveGameYes");
  Label& saved = Get<Label>("MessageText");
  ASSERT_TRUE(saved.Enabled());
  // A dialog holds the game: the line stays while it is open.
  Script::ShowBuyAmmo = true;
  Seconds(3);
  EXPECT_TRUE(saved.Enabled());
  Tap("BuyAmmoNo");
  Seconds(1.3f);
  EXPECT_TRUE(saved.Enabled());
  Seconds(0.3f);
  EXPECT_FALSE(saved.Enabled());
  EXPECT_FLOAT_EQ(Script::MessageTime, 1.5f);
  EXPECT_FALSE(Script::StartTextTimer);
}

TEST_F(SaveGameTest, PurchaseLineShowsThreeSecondsFromTheFirstPurchase) {
  City();
  Find("GunObjects").SetActive(true);
  GUIControls::TotalCoins = 20000;
  Enter("BuyGun1");
  Tap("BuyWeaponYes");
  Label& line = Get<Label>("BoughtCarText");
  EXPECT_TRUE(line.Enabled());
  Seconds(1.5f);
  // A second purchase changes the text but does not restart the countdown.
  Enter("BuyGun3");
  Tap("BuyWeaponYes");
  EXPECT_EQ(line.text, "Weapon bought.");
  Seconds(1.2f);
  EXPECT_TRUE(line.Enabled());
  Seconds(0.3f);
  EXPECT_FALSE(line.Enabled());
  EXPECT_FLOAT_EQ(Script::BoughtCarTextTime, 3.0f);
}

// --- Counters ------------------------------------------------------------------------

TEST_F(SaveGameTest, PurchaseCountersStopAtTheLimit) {
  Store().SetInt("TotalCars", INT_MAX);
  Store().SetInt("TotalGuns", -3);
  City();
  Find("GarageCars").SetActive(true);
  Find("GunObjects").SetActive(true);
  GUIControls::TotalCoins = 10000;
  Enter("BuyCar1");
  Tap("BuyCarYes");
  Enter("BuyGun1");
  Tap("BuyWeaponYes");
  EXPECT_EQ(Store().GetInt("TotalCars"), INT_MAX);
  EXPECT_EQ(Store().GetInt("TotalGuns"), -2);
}

}  // namespace
}  // namespace bt
