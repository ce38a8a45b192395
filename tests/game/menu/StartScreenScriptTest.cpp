// The start screen on the real menu scene: Play, the reset confirmation and the
// privacy page.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/services/AppConfig.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widget.h"
#include "game/menu/StartScreenScript.h"
#include "tests/game/GameFixture.h"

namespace bt {
namespace {

using test::GameFixture;

// Looks at the menu after the start screen's frame step, in the frame a tap
// lands (Play's load replaces the scene at the end of that frame).
class MenuProbe : public Component {
 public:
  static constexpr const char* kTypeName = "MenuProbe";
  static constexpr int kPriority = 100;  // after the start screen
  void OnFrame() override {
    Scene& scene = GetScene();
    loadAsked = loadAsked || Rt().HasPendingLoad();
    confirmationOpen = scene.FindPath("ResetStatsGO")->ActiveSelf();
    loadingShown = scene.FindPath("LoadingScreen")->ActiveSelf();
    privacyShown = scene.FindPath("PrivacyPolicy")->ActiveSelf();
  }
  static inline bool loadAsked = false;
  static inline bool confirmationOpen = false;
  static inline bool loadingShown = false;
  static inline bool privacyShown = true;
};

class StartScreenTest : public GameFixture {
 protected:
  void SetUp() override {
    LoadScene("StartScreen");
    Add<MenuProbe>(CreateObject("Probe"));
  }
  bool Open() { return Find("ResetStatsGO").ActiveSelf(); }
  void OpenConfirmation() {
    Tap("ResetStats");
    ASSERT_TRUE(Open());
  }
  int Clicks() { return PlayCount("Click"); }
};

TEST_F(StartScreenTest, SceneStartHidesTheLoadingScreenAndAsksForSixtyFrames) {
  EXPECT_FALSE(Find("LoadingScreen").ActiveSelf());
  EXPECT_FALSE(Open());
  EXPECT_EQ(Rt().time.targetFrameRate, 60);
  EXPECT_EQ(Clicks(), 0);
}

TEST_F(StartScreenTest, PlayShowsTheLoadingScreenAndLoadsTheCity) {
  Tap("PlayButton");
  EXPECT_TRUE(MenuProbe::loadAsked);
  EXPECT_TRUE(MenuProbe::loadingShown);
  EXPECT_FALSE(MenuProbe::privacyShown);
  EXPECT_EQ(CurrentScene().Name(), "FreeRoam");
  EXPECT_EQ(Clicks(), 1);
  // The frame rate asked for holds in the city too.
  EXPECT_EQ(Rt().time.targetFrameRate, 60);
}

TEST_F(StartScreenTest, PlayWithTheConfirmationOpenErasesNothing) {
  Store().SetInt("StartInHouse2", 1);
  OpenConfirmation();
  Tap("PlayButton");
  EXPECT_EQ(CurrentScene().Name(), "FreeRoam");
  EXPECT_EQ(Store().GetInt("StartInHouse2"), 1);
}

TEST_F(StartScreenTest, ResetPictureOpensTheConfirmationOnce) {
  OpenConfirmation();
  EXPECT_EQ(Clicks(), 1);
  // While it is open, the picture does nothing, not even the click.
  Tap("ResetStats");
  EXPECT_TRUE(Open());
  EXPECT_EQ(Clicks(), 1);
  EXPECT_EQ(CurrentScene().Name(), "StartScreen");
}

TEST_F(StartScreenTest, TapOnBothPicturesLoadsAndOpensInOneFrame) {
  Get<Widget>("ResetStats").anchorMin = Get<Widget>("PlayButton").anchorMin;
  Get<Widget>("ResetStats").anchorMax = Get<Widget>("PlayButton").anchorMax;
  Get<Widget>("ResetStats").anchoredPosition = Get<Widget>("PlayButton").anchoredPosition;
  Tap("PlayButton");
  EXPECT_TRUE(MenuProbe::loadAsked);
  EXPECT_TRUE(MenuProbe::confirmationOpen);
  EXPECT_EQ(Clicks(), 2);
}

TEST_F(StartScreenTest, TapsElsewhereDoNothing) {
  Touch(TestGame::kFinger, TouchPhase::Began, {5, 5});
  Frames(1);
  Touch(TestGame::kFinger, TouchPhase::Ended, {5, 5});
  Frames(1);
  EXPECT_FALSE(MenuProbe::loadAsked);
  EXPECT_FALSE(Open());
  EXPECT_EQ(Clicks(), 0);
}

// Yes and No on the confirmation, open or not: the click always, the erase only
// for Yes while it is open.
struct ResetCase {
  const char* name;
  bool open;
  const char* button;
  void (StartScreenScript::*handler)();
  bool erased;
};
void PrintTo(const ResetCase& c, std::ostream* os) {
  *os << c.name;
}
const ResetCase kResetCases[] = {
    {"YesWhileOpenErases", true, "ResetStatsYes", &StartScreenScript::OnResetStatsYesClick, true},
    {"NoWhileOpenKeeps", true, "ResetStatsNo", &StartScreenScript::OnResetStatsNoClick, false},
    {"YesWhileClosedOnlyClicks", false, "ResetStatsYes", &StartScreenScript::OnResetStatsYesClick,
     false},
    {"NoWhileClosedOnlyClicks", false, "ResetStatsNo", &StartScreenScript::OnResetStatsNoClick,
     false},
};

class ResetTest : public StartScreenTest, public testing::WithParamInterface<ResetCase> {};

TEST_P(ResetTest, AnswersTheConfirmation) {
  const ResetCase& c = GetParam();
  Store().SetInt("StartInHouse2", 1);
  Store().SetFloat("CameraSlider", 0.6f);
  Store().SetInt("GraphicsQuality", 1);
  if (c.open) OpenConfirmation();
  const int before = Clicks();
  if (c.open) {
    Tap(c.button);
  } else {
    // A closed dialog's buttons are out of a finger's reach: pressed as the
    // console presses them.
    (Get<StartScreenScript>("GUIObject").*c.handler)();
    Frames(1);
  }
  EXPECT_FALSE(Open());
  EXPECT_EQ(Clicks(), before + 1);
  // Everything goes, the two settings too.
  EXPECT_EQ(Store().HasKey("StartInHouse2"), !c.erased);
  EXPECT_EQ(Store().HasKey("CameraSlider"), !c.erased);
  EXPECT_EQ(Store().HasKey("GraphicsQuality"), !c.erased);
  EXPECT_EQ(SavedInt("StartInHouse2"), c.erased ? 0 : 1);
  EXPECT_EQ(CurrentScene().Name(), "StartScreen");
}

INSTANTIATE_TEST_SUITE_P(Answers, ResetTest, testing::ValuesIn(kResetCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartScreenTest, PrivacyPolicyOpensTheConfiguredPage) {
  Tap("PrivacyPolicy");
  EXPECT_EQ(LastAddress(), Rt().Service<AppConfig>().privacyPolicyUrl);
  EXPECT_EQ(Clicks(), 1);
  EXPECT_EQ(CurrentScene().Name(), "StartScreen");
  EXPECT_FALSE(Find("PrivacyPolicyMessage").ActiveSelf()) << "nothing to say";
}

// The page could not be opened: refused at once, or taken by the system and
// then not shown for want of a browser. Either way the screen says so, with the
// address, for six seconds.
struct UnopenedCase {
  const char* name;
  const char* url;
  bool noBrowser;
};
void PrintTo(const UnopenedCase& c, std::ostream* os) {
  *os << c.name;
}
class PrivacyUnopened : public StartScreenTest,
                        public ::testing::WithParamInterface<UnopenedCase> {};

TEST_P(PrivacyUnopened, TheScreenSaysSoWithTheAddress) {
  const UnopenedCase& c = GetParam();
  Rt().Service<AppConfig>().privacyPolicyUrl = c.url;
  Browser().SetNoBrowser(c.noBrowser);
  const Object& message = Find("PrivacyPolicyMessage");
  ASSERT_FALSE(message.ActiveSelf());
  Tap("PrivacyPolicy");
  EXPECT_EQ(LastAddress(), "");
  EXPECT_EQ(Clicks(), 1);
  EXPECT_TRUE(message.ActiveSelf());
  EXPECT_EQ(Text("PrivacyPolicyText"),
            std::string("The privacy policy page could not be opened.\nIts address: ") + c.url);
  EXPECT_EQ(LogCount("could not be opened"), 1);
  Seconds(5.9f);
  EXPECT_TRUE(message.ActiveSelf());
  Seconds(0.2f);
  EXPECT_FALSE(message.ActiveSelf());
  EXPECT_EQ(LogCount("could not be opened"), 1) << "said once";
}

INSTANTIATE_TEST_SUITE_P(
    StartScreen, PrivacyUnopened,
    ::testing::Values(UnopenedCase{"NoWebAddress", "file:///etc/passwd", false},
                      UnopenedCase{"NoBrowser", "https://blocktown.example/privacy", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bt
