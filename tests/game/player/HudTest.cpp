// The HUD proper: weapon box, stunt reward, money line, aim requests and the
// keyboard's test keys.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/kits/vehicle/CarController.h"
#include "engine/services/AppConfig.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "game/player/GUIControls.h"
#include "game/state/SaveGameScript.h"
#include "game/weapons/GunScript.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace bt::test {
namespace {

// Drives the loaded city scene through the HUD: a test sets static fields of GUIControls,
// GunScript or SaveGameScript, or taps a button or key, then steps frames and reads the result
// from the widgets and from those same statics. The statics act as the message channel between the
// parts of the game, with request flags raised on one side and lowered on the other once served.
// Because they are shared by the whole program, a test sets the ones it depends on after the scene
// is loaded and before the frame that should react to them.
class Hud : public CityFixture {
 protected:
  std::string WeaponShown() { return Get<RawImage>("WeaponBox").texture.name; }
  void PressSwitchWeapon() { Tap("SwitchWeaponButton"); }
  // Switches the debug keys through the AppConfig service. The tests that press such keys don't
  // call this first, so they count on the keys being on already.
  void TestKeys(bool on) { Rt().Service<AppConfig>().testKeys = on; }
};

TEST_F(Hud, TheSwitchWeaponButtonCyclesThroughTheWeaponsOwned) {
  // A weapon counts as owned by either flag, own or bought, so the table tries both. The list
  // holds one more entry than there are presses: the four entries for an AK mean three presses,
  // ending on the AK.
  struct Case {
    const char* owned;
    bool ownAK, boughtAK, ownM4, boughtM4;
    std::vector<std::string> shown;  // after the scene start, then after each press
  };
  const Case cases[] = {
      {"pistol only", false, false, false, false, {"Pistol", "Pistol", "Pistol"}},
      {"AK from the store", true, false, false, false, {"Pistol", "AK", "Pistol", "AK"}},
      {"AK bought now", false, true, false, false, {"Pistol", "AK", "Pistol", "AK"}},
      {"M4 from the store", false, false, true, false, {"Pistol", "M4", "Pistol", "M4"}},
      {"M4 bought now", false, false, false, true, {"Pistol", "M4", "Pistol", "M4"}},
      {"all three", true, false, true, false, {"Pistol", "AK", "M4", "Pistol", "AK"}},
      {"all three, bought now", false, true, false, true, {"Pistol", "AK", "M4", "Pistol"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.owned);
    // A fresh city for each case puts the pistol back in the box; the case before may have ended
    // on another weapon, as the AK ones do. The ownership flags are set after the load, with no
    // frame before the first check.
    LoadCity();
    SaveGameScript::OwnGun2 = c.ownAK;
    SaveGameScript::BoughtGun2 = c.boughtAK;
    SaveGameScript::OwnGun3 = c.ownM4;
    SaveGameScript::BoughtGun3 = c.boughtM4;
    EXPECT_EQ(WeaponShown(), c.shown[0]);
    for (size_t press = 1; press < c.shown.size(); ++press) {
      PressSwitchWeapon();
      EXPECT_EQ(WeaponShown(), c.shown[press]) << "after press " << press;
    }
  }
}

TEST_F(Hud, ASwitchPressedWithOnlyThePistolWaitsForTheNextWeapon) {
  HoldGunsStill();
  PressSwitchWeapon();
  // Several frames pass with nothing to switch to, which shows that the press neither expires nor
  // changes the picture. There is no second tap before the AK appears.
  Frames(5);
  EXPECT_EQ(WeaponShown(), "Pistol");
  SaveGameScript::BoughtGun2 = true;
  Frames(1);
  EXPECT_EQ(WeaponShown(), "AK") << "the press was still pending";
  EXPECT_TRUE(GunScript::AKArmed);
  EXPECT_TRUE(GunScript::StartAK);
}

TEST_F(Hud, AWeaponJustBoughtIsPutInHand) {
  HoldGunsStill();
  // Owning the weapon and asking for it in hand are separate flags, so both are raised; the
  // request is lowered in the frame that serves it.
  SaveGameScript::BoughtGun3 = true;
  SaveGameScript::ShowGun3 = true;
  Frames(1);
  EXPECT_EQ(WeaponShown(), "M4");
  EXPECT_TRUE(GunScript::StartM4);
  EXPECT_FALSE(SaveGameScript::ShowGun3) << "the request is used";
  SaveGameScript::ShowGun1 = true;
  Frames(1);
  EXPECT_EQ(WeaponShown(), "Pistol");
  EXPECT_FALSE(SaveGameScript::ShowGun1);
}

// A purchase's put-in-hand request moves only from the weapon its move starts
// from; otherwise it waits, and the weapon shown stays.
TEST_F(Hud, APutInHandRequestMovesOnlyFromItsOwnStart) {
  // The request is held as a pointer to the static flag, so one loop can raise, check and lower
  // whichever flag a case names.
  struct Case {
    const char* what;
    bool ownAK, boughtAK, boughtM4;
    int presses;  // switch presses before the request
    bool* request;
    const char* shown;  // in the request's frame
    bool used;
  };
  // The first two cases differ only in which flag grants the AK: with the own flag the M4 replaces
  // the pistol, with the bought flag the request waits. With both the AK and the M4 bought, one
  // press reaches the AK and two reach the M4.
  const Case cases[] = {
      {"M4 over the pistol, AK from the store", true, false, true, 0, &SaveGameScript::ShowGun3,
       "M4", true},
      {"M4 over the pistol, AK bought this run", false, true, true, 0, &SaveGameScript::ShowGun3,
       "Pistol", false},
      {"M4 over the AK", false, true, true, 1, &SaveGameScript::ShowGun3, "M4", true},
      {"AK over the M4", false, true, true, 2, &SaveGameScript::ShowGun2, "M4", false},
      {"pistol over the AK", false, true, false, 1, &SaveGameScript::ShowGun1, "Pistol", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadCity();
    HoldGunsStill();
    SaveGameScript::OwnGun2 = c.ownAK;
    SaveGameScript::BoughtGun2 = c.boughtAK;
    // Kept false so that the M4 comes from its bought flag alone in each case.
    SaveGameScript::OwnGun3 = false;
    SaveGameScript::BoughtGun3 = c.boughtM4;
    for (int press = 0; press < c.presses; ++press) PressSwitchWeapon();
    *c.request = true;
    Frames(1);
    EXPECT_EQ(WeaponShown(), c.shown);
    // A request that could not be served must still be raised. It is then lowered by hand, as the
    // static would otherwise carry over into the next case.
    EXPECT_EQ(*c.request, !c.used);
    *c.request = false;
  }
}

TEST_F(Hud, WithEveryWeaponEmptyThePistolIsShownAndNothingIsPutInHand) {
  HoldGunsStill();
  SaveGameScript::OwnGun2 = true;
  // Moving to the AK first makes the later return to the pistol a visible change.
  PressSwitchWeapon();
  ASSERT_EQ(WeaponShown(), "AK");
  for (int* count :
       {&GunScript::PistolAmmoCount, &GunScript::PistolClipCount, &GunScript::AKAmmoCount,
        &GunScript::AKClipCount, &GunScript::M4AmmoCount, &GunScript::M4ClipCount})
    *count = 0;
  // From the next frame on, the "back from empty" and "all empty" steps take
  // turns inside every frame and end on the empty pistol.
  Frames(1);
  // Repeating the checks shows that the state is stable from frame to frame: the pistol counts as
  // armed, yet no weapon's start flag is left raised.
  for (int frame = 0; frame < 3; ++frame) {
    Frames(1);
    EXPECT_EQ(WeaponShown(), "Pistol");
    EXPECT_TRUE(GUIControls::WithNoWeapon);
    EXPECT_TRUE(GunScript::PistolArmed);
    EXPECT_FALSE(GunScript::StartPistol);
    EXPECT_FALSE(GunScript::StartAK);
    EXPECT_FALSE(GunScript::StartM4);
  }
  // One cartridge back: the pistol is put in hand again.
  GunScript::PistolAmmoCount = 1;
  Frames(1);
  EXPECT_FALSE(GUIControls::WithNoWeapon);
  EXPECT_TRUE(GunScript::StartPistol);
}

TEST_F(Hud, AStuntRewardIsPaidOnceAndShownForTwoSeconds) {
  // The reward is added in the frame that sees the flag: 1000 + 300 = 1300.
  GUIControls::TotalCoins = 1000;
  GUIControls::StuntReward = 300;
  GUIControls::ShowStuntsText = true;
  Frames(1);
  EXPECT_EQ(GUIControls::TotalCoins, 1300);
  EXPECT_TRUE(Get<Label>("StuntsText").Enabled());
  EXPECT_EQ(Text("StuntsText"), "+$300");

  // A second request while the first message is up is neither shown nor paid.
  GUIControls::StuntReward = 200;
  GUIControls::ShowStuntsText = true;
  // One frame plus 1.8 seconds is still inside the two seconds, and the further 0.25 goes past
  // them. The flag is down by then, so the 200 is dropped rather than queued, which the extra
  // second confirms.
  Seconds(1.8f);
  EXPECT_EQ(GUIControls::TotalCoins, 1300);
  EXPECT_EQ(Text("StuntsText"), "+$300");
  Seconds(0.25f);
  EXPECT_FALSE(Get<Label>("StuntsText").Enabled());
  EXPECT_FALSE(GUIControls::ShowStuntsText);
  Seconds(1);
  EXPECT_EQ(GUIControls::TotalCoins, 1300);

  // The message runs on game time: held at time scale 0 it stays up.
  GUIControls::StuntReward = 100;
  GUIControls::ShowStuntsText = true;
  Frames(1);
  Rt().time.timeScale = 0;
  // Longer than the message's two seconds, so only the stopped game time can be keeping it up. The
  // 100 was paid before the stop, giving 1400, and is not paid again.
  Seconds(3);
  EXPECT_TRUE(Get<Label>("StuntsText").Enabled());
  EXPECT_EQ(GUIControls::TotalCoins, 1400);
}

TEST_F(Hud, TheMoneyLineShowsDollarsAndTheAmount) {
  // The dollar sign is put before the plain number, so a debt reads "$-5000" with the minus after
  // the sign.
  const std::pair<int, const char*> cases[] = {{123, "$123"}, {-5000, "$-5000"}, {0, "$0"}};
  for (const auto& [coins, text] : cases) {
    GUIControls::TotalCoins = coins;
    Frames(1);
    EXPECT_EQ(Text("CoinsText"), text);
  }
}

TEST_F(Hud, MoneyIsLoadedFromTheStoreAtTheSceneStart) {
  Store().SetInt("TotalCoins", 4321);
  Store().SetInt("DidPurchase", 1);  // not a fresh game: the saved stats keep the money read
  // A stale amount, which the load must overwrite with the stored one.
  GUIControls::TotalCoins = 99;
  LoadCity();
  EXPECT_EQ(Text("CoinsText"), "$4321");
}

TEST_F(Hud, TheFireButtonTurnsIntoAimRequests) {
  HoldGunsStill();
  // The flag stands for the button being held. Held, it asks for the aim timer to be reset;
  // released, for it to be started, and the two requests are never up together here.
  GUIControls::GunClicked = true;
  Frames(1);
  EXPECT_TRUE(GUIControls::IsAiming);
  EXPECT_TRUE(GUIControls::ResetAimTimer);
  EXPECT_FALSE(GUIControls::StartAimTimer);
  GUIControls::GunClicked = false;
  Frames(1);
  EXPECT_FALSE(GUIControls::IsAiming);
  EXPECT_TRUE(GUIControls::StartAimTimer);
  EXPECT_FALSE(GUIControls::ResetAimTimer);

  // The aim cross follows the weapons' aim pose.
  GunScript::IsAiming = true;
  Frames(1);
  EXPECT_TRUE(Get<RawImage>("HUD/AimTarget").Enabled());
  GunScript::IsAiming = false;
  Frames(1);
  EXPECT_FALSE(Get<RawImage>("HUD/AimTarget").Enabled());
}

TEST_F(Hud, TheFireAndJumpButtonsShowOnlyOnFoot) {
  // Hiding the picture is not enough for the fire button: it must also stop taking presses, so
  // both are checked.
  GUIControls::PlayerOnly = false;
  Frames(1);
  EXPECT_FALSE(Get<RawImage>("GunButton").Enabled());
  EXPECT_FALSE(Get<Button>("GunButton").interactable);
  EXPECT_FALSE(Get<RawImage>("JumpButtonNewX").Enabled());
  GUIControls::PlayerOnly = true;
  Frames(1);
  EXPECT_TRUE(Get<RawImage>("GunButton").Enabled());
  EXPECT_TRUE(Get<Button>("GunButton").interactable);
  EXPECT_TRUE(Get<RawImage>("JumpButtonNewX").Enabled());
}

TEST_F(Hud, TestKeysChangeMoneyTimeAndTheStore) {
  HoldGunsStill();
  GUIControls::TotalCoins = 0;
  GunScript::PistolAmmoCount = 10;
  // The key is held by hand for exactly one frame because its effect repeats each frame: one frame
  // gives 20000 coins and 6 rounds, 10 + 6 = 16. The E press then takes 10000 off.
  KeyDown(Key::Q);
  Frames(1);
  KeyUp(Key::Q);
  EXPECT_EQ(GUIControls::TotalCoins, 20000) << "each frame Q is held";
  EXPECT_EQ(GunScript::PistolAmmoCount, 16);
  PressKey(Key::E);
  EXPECT_EQ(GUIControls::TotalCoins, 10000);

  // G toggles between double and normal speed, so the second press also restores the time scale
  // for the steps below.
  PressKey(Key::G);
  EXPECT_EQ(Rt().time.timeScale, 2);
  PressKey(Key::G);
  EXPECT_EQ(Rt().time.timeScale, 1);

  Store().SetInt("OwnHouse1", 1);
  PressKey(Key::F);
  EXPECT_FALSE(Store().HasKey("OwnHouse1")) << "F erases the store";

  PressKey(Key::T);
  EXPECT_TRUE(GUIControls::StartAimTimer) << "T is a press and release of the fire button";
}

TEST_F(Hud, WithTestKeysOffTheKeysDoNothing) {
  TestKeys(false);
  // Starting values that each key would visibly change, so a single check after all the presses
  // covers them together.
  GUIControls::TotalCoins = 500;
  Store().SetInt("OwnHouse1", 1);
  for (Key key : {Key::Q, Key::E, Key::G, Key::F, Key::T}) PressKey(key);
  EXPECT_EQ(GUIControls::TotalCoins, 500);
  EXPECT_EQ(Rt().time.timeScale, 1);
  EXPECT_TRUE(Store().HasKey("OwnHouse1"));
  EXPECT_FALSE(GUIControls::StartAimTimer);
}

TEST_F(Hud, KeyBGivesTheCarBeingDrivenToTheKeyboard) {
  StandAt("Mission1Car/CarExitPosition");
  PressEnterExit();
  Object& car = Find("Mission1Car");
  // A mission car keeps its tag; B looks for the car tagged "PlayerCar".
  car.SetTag("PlayerCar");
  CarController& controller = *car.GetComponent<CarController>();
  // Cleared first, so that a true value afterwards can only come from the key.
  controller.useKeyboard = false;
  PressKey(Key::B);
  EXPECT_TRUE(controller.useKeyboard);
}

}  // namespace
}  // namespace bt::test
