// The saved game's own wiring: the order of the scene starts and a scene that
// lacks a caption (on a small scene of our own), and the two message lines.

#include <gtest/gtest.h>

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/player/GUIControls.h"
#include "game/state/SaveGameScript.h"
#include "tests/game/state/SaveGameFixture.h"

namespace bt {
namespace {

using test::SaveGameTest;
using Script = SaveGameScript;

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

TEST_F(SaveGameTest, YesButtonWithoutCaptionIsSaidOnceAndSwitchesThePurchasesOff) {
  Script& s = BuildSmallCity(*this, /*captions=*/false);
  Frames(2);
  EXPECT_EQ(LogCount("BuyBuildingYes) without a caption label among its children; switched off"),
            1);
  EXPECT_FALSE(s.Enabled());
  // Walking into an area does nothing now.
  Object& area = CreateObject("House 1");
  s.OnTriggerEnter(Add<BoxCollider>(area));
  Frames(1);
  EXPECT_FALSE(Script::InHouse1Area);
  EXPECT_FALSE(Find("BuyBuilding").ActiveSelf());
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

}  // namespace
}  // namespace bt
