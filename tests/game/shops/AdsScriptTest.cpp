// Rewarded videos and their results, and the pause between interstitial adverts,
// on the real city scene with the scripted advertising service.

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>

#include "engine/services/Ads.h"
#include "engine/services/AppConfig.h"
#include "engine/ui/Label.h"
#include "game/player/GUIControls.h"
#include "game/shops/AdsScript.h"
#include "game/weapons/GunScript.h"
#include "tests/game/GameFixture.h"

namespace bt {
namespace {

using test::GameFixture;

class AdsTest : public GameFixture {
 protected:
  // The guns are held still: their clip handling would refill an empty clip and
  // fold a surplus into spare clips every frame, and these tests look at the
  // counts the video's refill writes.
  void SetUp() override {
    LoadScene("FreeRoam");
    Get<GunScript>("PlayerTransform").SetEnabled(false);
  }
  AdsScript& Video() {
    EXPECT_TRUE(AdsScript::RewardedVideo);
    return *AdsScript::RewardedVideo;
  }
  // The player accepted the watch-video prompt; the result comes a frame later.
  void WatchVideo(AdResult result) {
    AdsNext(result);
    Video().ShowRewardedAd();
    Frames(2);
  }
  Label& Line() { return Get<Label>("AdsText"); }
};

TEST_F(AdsTest, SceneStartInitialisesTheServiceInTestMode) {
  EXPECT_EQ(AdsScript::RewardedVideo.Get(), &Get<AdsScript>("Ads"));
  EXPECT_TRUE(Ads().Initialized());
  EXPECT_EQ(Ads().GameId(), Rt().Service<AppConfig>().adsGameId);
  EXPECT_TRUE(Ads().TestMode());
  EXPECT_TRUE(AdsScript::CanShowAd);
  EXPECT_FALSE(AdsScript::StartAdTimer);
}

// What each result does, for a video awaited or a result nobody asked for.
struct ResultCase {
  const char* name;
  AdResult result;
  bool awaited;         // a rewarded video was started
  bool forAmmunition;   // GunScript.AmmoWatchVideo before
  int money;            // after; 1000 before
  const char* message;  // nullptr: none
  float timeScale;      // after; 0 before (the prompt holds the game)
  bool stillAwaited;    // ShowRewardedVideo after
  bool refilled;
};
void PrintTo(const ResultCase& c, std::ostream* os) {
  *os << c.name;
}
const ResultCase kResults[] = {
    {"FinishedPaysMoney", AdResult::Finished, true, false, 6000, "+$5000", 0, false, false},
    {"FinishedForAmmunitionRefills", AdResult::Finished, true, true, 1000, nullptr, 1, true, true},
    {"SkippedPaysNothing", AdResult::Skipped, true, false, 1000,
     "Don't skip the ad\nto earn the coins.", 1, false, false},
    {"FailedSaysSo", AdResult::Failed, true, false, 1000, "No ads available.\nTry again later.", 1,
     false, false},
    {"StrayFinishedChangesNothing", AdResult::Finished, false, false, 1000, nullptr, 0, false,
     false},
    {"StraySkippedChangesNothing", AdResult::Skipped, false, true, 1000, nullptr, 0, false, false},
    {"StrayFailedStillSaysSo", AdResult::Failed, false, false, 1000,
     "No ads available.\nTry again later.", 1, false, false},
};

class AdsResultTest : public AdsTest, public testing::WithParamInterface<ResultCase> {};

TEST_P(AdsResultTest, ResultPaysShowsAndResumes) {
  const ResultCase& c = GetParam();
  GUIControls::TotalCoins = 1000;
  GunScript::AmmoWatchVideo = c.forAmmunition;
  GunScript::PistolAmmoCount = 0;
  GunScript::AKAmmoCount = 0;
  Rt().time.timeScale = 0;
  if (c.awaited) {
    WatchVideo(c.result);
    EXPECT_EQ(Store().GetInt("TotalAds"), 1);
  } else {
    Video().HandleShowResult(c.result);
    Frames(1);
  }
  EXPECT_EQ(GUIControls::TotalCoins, c.money);
  EXPECT_EQ(Line().Enabled(), c.message != nullptr);
  if (c.message) {
    EXPECT_EQ(Line().text, c.message);
  }
  EXPECT_FLOAT_EQ(Rt().time.timeScale, c.timeScale);
  EXPECT_EQ(AdsScript::ShowRewardedVideo, c.stillAwaited);
  EXPECT_EQ(GunScript::PistolAmmoCount, c.refilled ? 10 : 0);
  EXPECT_EQ(GunScript::AKAmmoCount, c.refilled ? 30 : 0);
  EXPECT_EQ(GunScript::AmmoWatchVideo, c.forAmmunition && !c.refilled);
}

INSTANTIATE_TEST_SUITE_P(Results, AdsResultTest, testing::ValuesIn(kResults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, RefillIsTheAmmunitionPurchasesRefill) {
  GunScript::PistolAmmoCount = 3;
  GunScript::PistolClipCount = 0;
  GunScript::AKAmmoCount = 5;
  GunScript::AKClipCount = 1;
  GunScript::M4AmmoCount = 0;
  GunScript::M4ClipCount = INT_MAX;
  GunScript::AmmoWatchVideo = true;
  WatchVideo(AdResult::Finished);
  EXPECT_EQ(GunScript::PistolAmmoCount, 10);
  EXPECT_EQ(GunScript::PistolClipCount, 2);
  EXPECT_EQ(GunScript::AKAmmoCount, 35);
  EXPECT_EQ(GunScript::AKClipCount, 3);
  EXPECT_EQ(GunScript::M4AmmoCount, 30);
  EXPECT_EQ(GunScript::M4ClipCount, INT_MAX);
}

TEST_F(AdsTest, EveryMessageShowsOneAndAHalfSecondsOfGameTime) {
  for (AdResult result : {AdResult::Skipped, AdResult::Failed, AdResult::Skipped}) {
    WatchVideo(result);
    ASSERT_TRUE(Line().Enabled());
    Rt().time.timeScale = 0;
    Seconds(3);
    EXPECT_TRUE(Line().Enabled());
    Rt().time.timeScale = 1;
    Seconds(1.4f);
    EXPECT_TRUE(Line().Enabled());
    Seconds(0.15f);
    EXPECT_FALSE(Line().Enabled());
  }
}

// The player's Yes gets an answer: no video to show, as when one fails.
TEST_F(AdsTest, NoVideoReadyStartsNothingAndSaysSo) {
  AdsReady(false);
  Rt().time.timeScale = 0;  // the watch-video prompt holds the game
  Video().ShowRewardedAd();
  Frames(2);
  EXPECT_TRUE(AdsShown().empty());
  EXPECT_FALSE(AdsScript::ShowRewardedVideo);
  EXPECT_FALSE(Store().HasKey("TotalAds"));
  EXPECT_TRUE(Line().Enabled());
  EXPECT_EQ(Line().text, "No ads available.\nTry again later.");
  EXPECT_FLOAT_EQ(Rt().time.timeScale, 1);
}

TEST_F(AdsTest, StartedVideoIsCountedAndAwaited) {
  Store().SetInt("TotalAds", 41);
  Video().ShowRewardedAd();
  EXPECT_TRUE(AdsScript::ShowRewardedVideo);
  EXPECT_EQ(Store().GetInt("TotalAds"), 42);
  ASSERT_EQ(AdsShown().size(), 1u);
  EXPECT_EQ(AdsShown()[0], kRewardedVideoPlacement);
}

TEST_F(AdsTest, CountsAndMoneyStopAtTheLimit) {
  Store().SetInt("TotalAds", INT_MAX);
  GUIControls::TotalCoins = INT_MAX - 100;
  WatchVideo(AdResult::Finished);
  EXPECT_EQ(Store().GetInt("TotalAds"), INT_MAX);
  EXPECT_EQ(GUIControls::TotalCoins, INT_MAX);
}

// A result that arrives after the city was restarted or left pays nothing and
// reaches nothing that is gone.
TEST_F(AdsTest, ResultAfterARestartPaysNothing) {
  AdsNext(AdResult::Finished);
  Video().ShowRewardedAd();
  LoadScene("FreeRoam");
  Frames(2);
  EXPECT_EQ(GUIControls::TotalCoins, 10000);
  EXPECT_FALSE(Line().Enabled());
}

TEST_F(AdsTest, ResultAfterLeavingTheCityPaysNothing) {
  GUIControls::TotalCoins = 1000;
  AdsNext(AdResult::Failed);
  Video().ShowRewardedAd();
  LoadScene("StartScreen");
  Frames(2);
  EXPECT_EQ(GUIControls::TotalCoins, 1000);
  EXPECT_FALSE(AdsScript::RewardedVideo);
  EXPECT_FLOAT_EQ(Rt().time.timeScale, 1);
}

TEST_F(AdsTest, InterstitialsPauseSixtySecondsOfGameTime) {
  // Two in one frame both show: the pause starts with the next frame step.
  Video().ShowAd();
  Video().ShowAd();
  EXPECT_EQ(AdsShown().size(), 2u);
  Frames(1);
  EXPECT_FALSE(AdsScript::CanShowAd);
  Video().ShowAd();
  EXPECT_EQ(AdsShown().size(), 2u);
  // The pause stands still while the game is held.
  Rt().time.timeScale = 0;
  Seconds(100);
  EXPECT_FALSE(AdsScript::CanShowAd);
  Rt().time.timeScale = 1;
  Seconds(59);
  EXPECT_FALSE(AdsScript::CanShowAd);
  Seconds(1.1f);
  EXPECT_TRUE(AdsScript::CanShowAd);
  EXPECT_FLOAT_EQ(AdsScript::AdTimer, 60);
  EXPECT_FALSE(AdsScript::StartAdTimer);
  Video().ShowAd();
  EXPECT_EQ(AdsShown().size(), 3u);
}

// The end of the pause is looked at every frame, not only while it runs: a pause
// left at zero (a console or script write) ends at the next frame step.
TEST_F(AdsTest, APauseLeftAtZeroEndsAtTheNextFrame) {
  AdsScript::CanShowAd = false;
  AdsScript::StartAdTimer = false;
  AdsScript::AdTimer = 0;
  Frames(1);
  EXPECT_TRUE(AdsScript::CanShowAd);
  EXPECT_FLOAT_EQ(AdsScript::AdTimer, 60);
  EXPECT_FALSE(AdsScript::StartAdTimer);
}

TEST_F(AdsTest, InterstitialNotReadyShowsNothing) {
  AdsReady(false);
  Video().ShowAd();
  EXPECT_TRUE(AdsShown().empty());
  EXPECT_FALSE(AdsScript::StartAdTimer);
}

}  // namespace
}  // namespace bt
