#include "engine/services/Ads.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/services/AppConfig.h"

namespace bt {
namespace {

class HeadlessAdsTest : public ::testing::Test {
 protected:
  HeadlessAdsTest() { ads.Initialize(config.adsGameId, config.adsTestMode); }

  AdService::ResultCallback Record() {
    return [this](AdResult r) { results.push_back(r); };
  }

  AppConfig config;
  HeadlessAds ads;
  std::vector<AdResult> results;
};

TEST_F(HeadlessAdsTest, RewardedOutcomeArrivesInTheNextFrameNotInShow) {
  struct Case {
    bool queue;
    AdResult queued;
    AdResult expected;
  };
  const Case cases[] = {{true, AdResult::Finished, AdResult::Finished},
                        {true, AdResult::Skipped, AdResult::Skipped},
                        {true, AdResult::Failed, AdResult::Failed},
                        {false, AdResult::Failed, AdResult::Finished}};
  for (const Case& c : cases) {
    results.clear();
    if (c.queue) ads.QueueNext(c.queued);
    ASSERT_TRUE(ads.IsReady(kRewardedVideoPlacement));
    ads.Show(kRewardedVideoPlacement, Record());
    EXPECT_TRUE(results.empty());
    ads.Update(1.0f / 60);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], c.expected) << AdResultName(c.expected);
    ads.Update(1.0f / 60);
    EXPECT_EQ(results.size(), 1u);
  }
}

TEST_F(HeadlessAdsTest, QueuedOutcomesGoToRewardedVideosInOrder) {
  ads.QueueNext(AdResult::Skipped);
  ads.QueueNext(AdResult::Failed);
  ads.Show("", Record());  // an interstitial takes no scripted outcome
  ads.Show(kRewardedVideoPlacement, Record());
  ads.Show(kRewardedVideoPlacement, Record());
  ads.Show(kRewardedVideoPlacement, {});  // no callback: nothing to report
  ads.Update(0.0f);
  EXPECT_EQ(results,
            (std::vector<AdResult>{AdResult::Finished, AdResult::Skipped, AdResult::Failed}));
  EXPECT_EQ(ads.Shows(),
            (std::vector<std::string>{"", kRewardedVideoPlacement, kRewardedVideoPlacement,
                                      kRewardedVideoPlacement}));
}

TEST_F(HeadlessAdsTest, NotReadyReportsFailedAndKeepsTheQueuedOutcome) {
  ads.QueueNext(AdResult::Skipped);
  ads.SetReady(false);
  EXPECT_FALSE(ads.IsReady());
  EXPECT_FALSE(ads.IsReady(kRewardedVideoPlacement));
  ads.Show(kRewardedVideoPlacement, Record());
  EXPECT_TRUE(results.empty());
  ads.Update(0.0f);
  EXPECT_EQ(results, std::vector<AdResult>{AdResult::Failed});

  ads.SetReady(true);
  ads.Show(kRewardedVideoPlacement, Record());
  ads.Update(0.0f);
  EXPECT_EQ(results, (std::vector<AdResult>{AdResult::Failed, AdResult::Skipped}));
}

TEST(HeadlessAdsPlacementTest, ReadyOnlyForKnownPlacementsOnceInitialised) {
  HeadlessAds ads;
  std::vector<AdResult> results;
  EXPECT_FALSE(ads.IsReady());
  ads.Show(kRewardedVideoPlacement, [&](AdResult r) { results.push_back(r); });
  ads.Update(0.0f);
  EXPECT_EQ(results, std::vector<AdResult>{AdResult::Failed});

  const AppConfig config;
  ads.Initialize(config.adsGameId, config.adsTestMode);
  EXPECT_TRUE(ads.Initialized());
  EXPECT_EQ(ads.GameId(), "1234567");
  EXPECT_TRUE(ads.TestMode());
  EXPECT_TRUE(ads.IsReady());
  EXPECT_TRUE(ads.IsReady(""));
  EXPECT_TRUE(ads.IsReady(kRewardedVideoPlacement));
  EXPECT_FALSE(ads.IsReady("banner"));
  ads.Show("banner", [&](AdResult r) { results.push_back(r); });
  ads.Update(0.0f);
  EXPECT_EQ(results, (std::vector<AdResult>{AdResult::Failed, AdResult::Failed}));
}

TEST_F(HeadlessAdsTest, AdvertShownFromAResultCallbackReportsAFrameLater) {
  ads.Show(kRewardedVideoPlacement, [this](AdResult r) {
    results.push_back(r);
    ads.QueueNext(AdResult::Skipped);
    ads.Show(kRewardedVideoPlacement, Record());
  });
  ads.Update(0.0f);
  EXPECT_EQ(results, std::vector<AdResult>{AdResult::Finished});
  ads.Update(0.0f);
  EXPECT_EQ(results, (std::vector<AdResult>{AdResult::Finished, AdResult::Skipped}));
}

TEST(AdResultNameTest, ScriptWordsRoundTrip) {
  for (AdResult r : {AdResult::Finished, AdResult::Skipped, AdResult::Failed}) {
    EXPECT_EQ(ParseAdResult(AdResultName(r)), r);
  }
  EXPECT_EQ(ParseAdResult("Finished"), std::nullopt);
  EXPECT_EQ(ParseAdResult(""), std::nullopt);
}

}  // namespace
}  // namespace bt
