// The HUD at every window size a player may choose, landscape from 1024x768 to
// 2560x1440, 4:3 to 21:9: no widget covers another, each lies on the screen, and
// the money stands beside its coin. Also after the window is resized
// mid-game, when the narrow-screen layout comes or goes.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/Screen.h"
#include "engine/ui/Widget.h"
#include "game/state/SaveGameScript.h"
#include "tests/game/GameFixture.h"

namespace bt::test {
namespace {

struct Size {
  int width, height;
};
const Size kSizes[] = {{1024, 768},  {1152, 864},  {1280, 720},  {1280, 800},
                       {1280, 960},  {1280, 1024}, {1366, 768},  {1440, 900},
                       {1600, 900},  {1600, 1200}, {1680, 1050}, {1920, 1080},
                       {1920, 1200}, {2048, 1152}, {2560, 1080}, {2560, 1440}};

// On screen together: the money, the weapon, the buttons and the map at all
// times, the mission's texts and the distance beside the arrow while one runs,
// and one of the three control sets.
const std::vector<std::string> kAlways = {
    "CoinIcon",      "CoinsText", "SwitchWeaponButton", "PauseButtonNewX", "ChangeCamNewX",
    "SwitchCarNewX", "GameText",  "TimeLeftText",       "Minimap",         "ArrowDistanceText"};
const std::vector<std::vector<std::string>> kControlSets = {
    {"MoveStick", "JumpButtonNewX", "GunButton", "BlowBomb"},
    {"SteeringPad", "PedalPad"},
    {"HelicopterControls/Helicopter1", "HelicopterControls/Helicopter2",
     "HelicopterControls/Helicopter3", "HelicopterControls/Helicopter4",
     "HelicopterControls/Helicopter5", "HelicopterControls/Helicopter6", "HelicopterFire"},
};
// The short messages take turns in one band (one replaces the other): each is
// clear of everything above, not of the others.
const std::vector<std::string> kMessages = {"MessageText",  "StuntsText", "BoughtCarText",
                                            "GunStoreText", "GarageText", "HelicopterText",
                                            "AdsText"};
// The aim cross marks the middle of the view, where the shots go; it may lie over
// a mission's text on a very wide screen, never over a control.
const std::string kAimCross = "HUD/AimTarget";
const std::vector<std::string> kMissionTexts = {"GameText", "TimeLeftText"};

std::string Name(const Size& s) {
  return std::to_string(s.width) + "x" + std::to_string(s.height);
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string Describe(const Rect& r) {
  return "(" + std::to_string(static_cast<int>(r.x)) + ", " +
         std::to_string(static_cast<int>(r.y)) + ") " + std::to_string(static_cast<int>(r.width)) +
         "x" + std::to_string(static_cast<int>(r.height));
}

class HudLayout : public GameFixture {
 protected:
  Rect RectOf(const std::string& name) { return FrameOf(Find(name), ScreenOf(Rt())).rect; }

  // Every pair that is on screen together, checked for overlap; every widget on
  // the screen; the money next to its coin.
  void ExpectClear(const Size& size) {
    SCOPED_TRACE(Name(size));
    const Rect screen = ScreenOf(Rt()).Bounds();
    for (const std::vector<std::string>& set : kControlSets) {
      std::vector<std::string> shown = kAlways;
      shown.insert(shown.end(), set.begin(), set.end());
      for (size_t i = 0; i < shown.size(); ++i) {
        const Rect a = RectOf(shown[i]);
        EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.width <= screen.width &&
                    a.y + a.height <= screen.height)
            << shown[i] << " " << Describe(a) << " off the screen";
        for (size_t j = i + 1; j < shown.size(); ++j) {
          const Rect b = RectOf(shown[j]);
          EXPECT_FALSE(Overlap(a, b))
              << shown[i] << " " << Describe(a) << " covers " << shown[j] << " " << Describe(b);
        }
        std::vector<std::string> overlays = kMessages;
        if (std::find(kMissionTexts.begin(), kMissionTexts.end(), shown[i]) == kMissionTexts.end())
          overlays.push_back(kAimCross);
        for (const std::string& overlay : overlays) {
          const Rect o = RectOf(overlay);
          EXPECT_FALSE(Overlap(a, o))
              << overlay << " " << Describe(o) << " covers " << shown[i] << " " << Describe(a);
        }
      }
    }
    // Beside the coin: level with it, and less than a third of the coin's width away.
    const Rect coin = RectOf("CoinIcon"), money = RectOf("CoinsText");
    const float gap = money.x - (coin.x + coin.width);
    EXPECT_GE(gap, 0) << "the money covers its coin";
    EXPECT_LT(gap, coin.width / 3) << "the money stands apart from its coin";
    EXPECT_NEAR(money.y + money.height / 2, coin.y + coin.height / 2, coin.height / 4)
        << "the money level with its coin";
  }
};

TEST_F(HudLayout, NoWidgetCoversAnotherAtAnyWindowSize) {
  for (const Size& size : kSizes) {
    Rt().Service<Screen>().SetSize(size.width, size.height);
    LoadScene("FreeRoam");
    ExpectClear(size);
  }
}

// The player resizes the window while the city runs: the next frame lays the
// HUD out for the new size, narrow or wide, as a scene start would.
TEST_F(HudLayout, AResizeMidGameLaysTheHudOutAgain) {
  LoadScene("FreeRoam");
  Seconds(1);
  const Widget& pause = Get<Widget>("PauseButtonNewX");
  const Vec2 wide = pause.anchoredPosition;
  for (const Size& size : kSizes) {
    Rt().Service<Screen>().SetSize(size.width, size.height);
    Frames(1);
    ExpectClear(size);
    const bool narrow = static_cast<float>(size.height) / static_cast<float>(size.width) > 0.62f;
    EXPECT_EQ(pause.anchoredPosition == wide, !narrow) << Name(size);
  }
  Rt().Service<Screen>().SetSize(1920, 1080);
  Frames(1);
  EXPECT_EQ(pause.anchoredPosition, wide) << "back to the scene's layout";
}

// Mission 3's hint sends the player to the weapon button: the corner it names
// is the one the button stands in, wide or narrow.
TEST_F(HudLayout, TheWeaponHintNamesTheCornerOfTheWeaponButton) {
  for (const Size& size : {Size{1920, 1080}, Size{1024, 768}}) {
    SCOPED_TRACE(Name(size));
    Rt().Service<Screen>().SetSize(size.width, size.height);
    Store().SetInt("ShownMissionsTextInt", 1);
    Store().SetInt("CurrentMissionInt", 3);
    SaveGameScript::BoughtGun1 = false;
    LoadScene("FreeRoam");
    Find("PlayerTransform").SetPosition(Find("MissionPoint").Position());
    Frames(3);
    SaveGameScript::BoughtGun1 = true;
    Frames(1);
    const std::string hint = Text("GameText");
    ASSERT_NE(hint.find("tap the gun in the"), std::string::npos) << hint;
    const Rect button = RectOf("SwitchWeaponButton");
    const Rect screen = ScreenOf(Rt()).Bounds();
    const bool left = button.x + button.width / 2 < screen.width / 2;
    const bool top = button.y + button.height / 2 < screen.height / 2;
    const std::string corner = std::string(top ? "top " : "bottom ") + (left ? "left" : "right");
    EXPECT_NE(hint.find("in the " + corner + " corner"), std::string::npos)
        << "the button is in the " << corner << " corner: " << hint;
  }
}

}  // namespace
}  // namespace bt::test
