// The saved stats: loading, keeping or granting at the start of the city, the
// stored flags, and the save dialog writing progress back, on the real city scene.

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/ui/Label.h"
#include "game/missions/CompleteMissions.h"
#include "game/player/GUIControls.h"
#include "game/state/SaveGameScript.h"
#include "game/weapons/GunScript.h"
#include "tests/game/state/SaveGameFixture.h"

namespace bt {
namespace {

using test::SaveGameTest;
using Script = SaveGameScript;

// The keys a fresh start writes as 0.
const char* const kFreshStartKeys[] = {
    "OwnHouse1",         "OwnHouse2",         "OwnHouse3",         "OwnHouse4",
    "OwnHouse5",         "StartInHouse1",     "StartInHouse2",     "StartInHouse3",
    "StartInHouse4",     "StartInHouse5",     "CompletedMission1", "CompletedMission1x",
    "CompletedMission2", "CompletedMission3", "CompletedMission4", "CompletedMission5"};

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

TEST_F(SaveGameTest, FreshStartInTheCityKeepsItsGrant) {
  Store().SetInt("TotalCoins", 500);
  City();
  EXPECT_EQ(GUIControls::TotalCoins, 10000);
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

}  // namespace
}  // namespace bt
