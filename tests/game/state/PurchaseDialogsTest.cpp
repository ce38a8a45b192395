// The purchase areas and their four dialogs (building, car, weapon, ammunition)
// on the real city scene: prices, captions, answers and what the money buys.

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>

#include "game/player/GUIControls.h"
#include "game/shops/GarageScript.h"
#include "game/shops/GunStoreScript.h"
#include "game/state/SaveGameScript.h"
#include "game/weapons/GunScript.h"
#include "tests/game/state/SaveGameFixture.h"

namespace bt {
namespace {

using test::SaveGameTest;
using Script = SaveGameScript;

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

// --- Which presses a dialog answers ---------------------------------------------------

// A press answers for the item whose area was entered while its dialog is asked for;
// Yes refuses what is sold out (an owned building, a car owned at scene start), and
// the building's No does too, since an owned building is the save dialog's. The
// ammunition has no area: its buttons answer whenever pressed. Each case opens the
// dialog, then changes one shared member before the press.
struct PressCase {
  const char* name;
  const char* area;  // walked into; null: a dry weapon asks for the ammunition
  bool* changed;     // set to `value` once the dialog is open
  bool value;
  const char* dialog;
  const char* button;
  bool answers;  // the dialog closes and the game runs on
};
void PrintTo(const PressCase& c, std::ostream* os) {
  *os << c.name;
}
const PressCase kPressCases[] = {
    {"BuildingNoForABuildingOwnedMeanwhile", "House 1", &Script::OwnHouse1, true, "BuyBuilding",
     "BuyBuildingNo", false},
    {"BuildingYesNoLongerAskedFor", "House 1", &Script::ShowBuyHouse, false, "BuyBuilding",
     "BuyBuildingYes", false},
    {"BuildingNoOutsideItsArea", "House 1", &Script::InHouse1Area, false, "BuyBuilding",
     "BuyBuildingNo", false},
    {"CarYesForACarOwned", "BuyCar1", &Script::OwnCar1, true, "BuyCar", "BuyCarYes", false},
    {"CarNoForACarOwned", "BuyCar1", &Script::OwnCar1, true, "BuyCar", "BuyCarNo", true},
    {"CarNoNoLongerAskedFor", "BuyCar1", &Script::ShowBuyCar, false, "BuyCar", "BuyCarNo", false},
    {"WeaponYesForAWeaponOwned", "BuyGun2", &Script::OwnGun2, true, "BuyWeapon", "BuyWeaponYes",
     true},
    {"WeaponNoOutsideItsArea", "BuyGun2", &Script::InGun2Area, false, "BuyWeapon", "BuyWeaponNo",
     false},
    {"AmmoYesNoLongerAskedFor", nullptr, &Script::ShowBuyAmmo, false, "BuyAmmo", "BuyAmmoYes",
     true},
    {"AmmoNoNoLongerAskedFor", nullptr, &Script::ShowBuyAmmo, false, "BuyAmmo", "BuyAmmoNo", true},
};

class PressTest : public SaveGameTest, public testing::WithParamInterface<PressCase> {};

TEST_P(PressTest, AnswersOnlyForWhatItOffers) {
  const PressCase& c = GetParam();
  City();
  Find("GarageCars").SetActive(true);
  Find("GunObjects").SetActive(true);
  GUIControls::TotalCoins = 200000;
  if (c.area) {
    Enter(c.area);
  } else {
    Script::ShowBuyAmmo = true;
    Frames(1);
  }
  ASSERT_TRUE(Active(c.dialog));
  *c.changed = c.value;
  Tap(c.button);
  EXPECT_EQ(Active(c.dialog), !c.answers);
  EXPECT_FLOAT_EQ(Rt().time.timeScale, c.answers ? 1.0f : 0.0f);
  EXPECT_EQ(ListenerPaused(), !c.answers);
  // Yes that answers pays; any other press leaves the money alone.
  const bool paid = c.answers && std::string(c.button).ends_with("Yes");
  EXPECT_EQ(GUIControls::TotalCoins < 200000, paid);
  EXPECT_FALSE(GUIControls::ShowWatchVideo);
}

INSTANTIATE_TEST_SUITE_P(Presses, PressTest, testing::ValuesIn(kPressCases),
                         [](const auto& info) { return std::string(info.param.name); });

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
