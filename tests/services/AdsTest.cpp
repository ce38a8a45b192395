/*
 * Tests when and to whom advert results are delivered, using the headless service in place of real
 * adverts. A Show only records the request; the callback runs in a later Update, which the tests
 * either call directly or reach through Runtime::Frame. Outcomes can be scripted beforehand with
 * QueueNext. The later tests put the service inside a runtime, to check that a result never
 * reaches a component that has gone and that switching adverts off swaps in a service that always
 * fails.
 */
#include "engine/services/Ads.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/services/AppConfig.h"

namespace bt {
namespace {

class HeadlessAdsTest : public ::testing::Test {
 protected:
  HeadlessAdsTest() { ads.Initialize(config.adsGameId, config.adsTestMode); }

  // The callback holds this fixture's address and appends to results, so the vector shows both how
  // many results came and in what order.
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
  // In the last row nothing is queued, so its queued value is unused: a rewarded video without a
  // script ends as Finished.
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
    // A second update must add nothing, since each show reports once.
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
  // Four shows gave three results, yet the one without a callback is still in the list of
  // placements shown.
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

  // Skipped was queued before the failed show and is not queued again, so getting it here proves
  // the failure did not use it up.
  ads.SetReady(true);
  ads.Show(kRewardedVideoPlacement, Record());
  ads.Update(0.0f);
  EXPECT_EQ(results, (std::vector<AdResult>{AdResult::Failed, AdResult::Skipped}));
}

// Builds its own service instead of using the fixture, whose constructor would already have
// initialised it.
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
    // Runs while Update is delivering results. The new show must wait for the following Update, so
    // the first one leaves just Finished in results and Skipped comes with the second.
    ads.QueueNext(AdResult::Skipped);
    ads.Show(kRewardedVideoPlacement, Record());
  });
  ads.Update(0.0f);
  EXPECT_EQ(results, std::vector<AdResult>{AdResult::Finished});
  ads.Update(0.0f);
  EXPECT_EQ(results, (std::vector<AdResult>{AdResult::Finished, AdResult::Skipped}));
}

// The shop's "watch a video" button: asks for a rewarded video during its frame step
// and is paid when it finishes.
struct VideoAsker : Component {
  static constexpr const char* kTypeName = "AdsVideoAsker";
  // The counters are static so that they can still be read after the component itself has been
  // removed.
  static inline int Asked = 0;
  static inline int Paid = 0;
  bool ask = false;
  int coins = 0;
  void OnFrame() override {
    if (!ask) return;
    // Cleared before the request, so setting ask once gives one video and not one per frame.
    ask = false;
    ++Asked;
    // Passing *this names the component the callback belongs to, which lets the result be dropped
    // once that component is gone.
    Rt().Service<AdService>().Show(kRewardedVideoPlacement, *this, [this](AdResult r) {
      if (r != AdResult::Finished) return;
      coins += 5000;  // touches the component: must never run once it is gone
      ++Paid;
    });
  }
};

class AdvertAskerTest : public ::testing::Test {
 protected:
  AdvertAskerTest() {
    rt.log.SetQuiet(true);
    // Static counters carry over from one test to the next, so they start from zero here.
    VideoAsker::Asked = VideoAsker::Paid = 0;
    InstallAds(rt, std::make_unique<HeadlessAds>()).Initialize("1234567", true);
    rt.SetSceneList({"City"});
    // Every load builds a new shop with a fresh asker, so after a reload ask is false and coins is
    // 0.
    rt.SetSceneLoader([](Scene& scene, const std::string&) {
      scene.CreateObject("Shop").AddComponent<VideoAsker>();
      return true;
    });
    rt.LoadSceneNow("City");
    rt.Frame(Runtime::kHeadlessFrame);
  }
  // Looks the asker up in the current scene each time, as a pointer kept across a reload or
  // removal would dangle. Gives null when the shop or its component is gone.
  VideoAsker* Asker() const {
    Object* shop = rt.CurrentSceneRef().Find("Shop");
    return shop ? shop->GetComponent<VideoAsker>() : nullptr;
  }

  Runtime rt;
};

// The result arrives a frame after the request; what happens in between decides who
// hears it. The sanitizer build also sees any call into a removed component.
TEST_F(AdvertAskerTest, AResultReachesTheAskerOnlyWhileItIsThere) {
  using Step = void (*)(Runtime&, VideoAsker&);
  struct Case {
    const char* name;
    Step duringRequest;  // in the frame that asks, before its steps
    Step beforeResult;   // after that frame
    int paid;
  };
  // Being paid depends on the asker still existing, not on its being enabled: the switched-off one
  // is paid, while a reload or a removal leaves Paid at 0.
  const Case cases[] = {
      {"nothing", nullptr, nullptr, 1},
      {"a reload asked for in the same frame",
       [](Runtime& rt, VideoAsker&) { rt.LoadScene("City"); }, nullptr, 0},
      {"a reload", nullptr, [](Runtime& rt, VideoAsker&) { rt.LoadSceneNow("City"); }, 0},
      {"the asker's object removed", nullptr,
       [](Runtime& rt, VideoAsker& a) { rt.CurrentSceneRef().Remove(a.GetObject()); }, 0},
      {"the asker removed", nullptr,
       [](Runtime& rt, VideoAsker& a) { rt.CurrentSceneRef().Remove(a); }, 0},
      {"the asker switched off, still there", nullptr,
       [](Runtime&, VideoAsker& a) { a.SetEnabled(false); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An earlier case may have removed the shop or its asker, so each case starts from a new
    // scene.
    rt.LoadSceneNow("City");
    rt.Frame(Runtime::kHeadlessFrame);
    VideoAsker::Asked = VideoAsker::Paid = 0;
    VideoAsker* asker = Asker();
    ASSERT_NE(asker, nullptr);
    asker->ask = true;
    if (c.duringRequest) c.duringRequest(rt, *asker);
    rt.Frame(Runtime::kHeadlessFrame);
    // Also holds for the reload requested before this frame: the old asker still gets its step and
    // asks before the scene is replaced.
    ASSERT_EQ(VideoAsker::Asked, 1);
    if (c.beforeResult) c.beforeResult(rt, *asker);
    rt.Frame(Runtime::kHeadlessFrame);  // the result arrives
    // One frame more, to catch a result that comes late or is paid twice.
    rt.Frame(Runtime::kHeadlessFrame);
    EXPECT_EQ(VideoAsker::Paid, c.paid);
    // The old pointer is used only in the paid cases, where the asker was never removed. In the
    // others it may dangle, so the scene is searched again, and finding no asker is fine.
    if (c.paid > 0) {
      EXPECT_EQ(asker->coins, 5000);
    } else if (Asker()) {
      // Whoever is in the scene now was never paid for a video it did not ask for.
      EXPECT_EQ(Asker()->coins, 0);
    }
  }
}

// Adverts switched off in the configuration: whatever service is installed, the
// game finds none ready, and one shown anyway reports Failed a frame later. The
// service it stands for still gets its frames.
TEST(SwitchedOffAdsTest, NothingIsReadyAndAShowFails) {
  Runtime rt;
  rt.log.SetQuiet(true);
  AppConfig config;
  config.adsOn = false;
  // The configuration is provided before InstallAds is called, so adsOn is already false when the
  // service is installed.
  rt.Provide(std::make_unique<AppConfig>(config));
  AdService& given = InstallAds(rt, std::make_unique<HeadlessAds>());
  AdService& ads = rt.Service<AdService>();
  EXPECT_NE(&ads, &given) << "a stand-in is in place";
  ads.Initialize("1234567", true);
  EXPECT_FALSE(ads.IsReady());
  EXPECT_FALSE(ads.IsReady(kRewardedVideoPlacement));
  std::vector<AdResult> results;
  ads.Show(kRewardedVideoPlacement, [&results](AdResult r) { results.push_back(r); });
  EXPECT_TRUE(results.empty()) << "never from inside Show";
  ads.Update(Runtime::kHeadlessFrame);  // as the frame hook does
  EXPECT_EQ(results, std::vector<AdResult>{AdResult::Failed});
  auto& behind = static_cast<HeadlessAds&>(given);
  EXPECT_TRUE(behind.Shows().empty()) << "nothing reached the real service";
  behind.Initialize("1", true);
  behind.Show("", [&results](AdResult r) { results.push_back(r); });
  ads.Update(Runtime::kHeadlessFrame);
  EXPECT_EQ(results.size(), 2u) << "the real service is still updated";

  Runtime on;
  on.log.SetQuiet(true);
  on.Provide(std::make_unique<AppConfig>());
  AdService& installed = InstallAds(on, std::make_unique<HeadlessAds>());
  EXPECT_EQ(&installed, &on.Service<AdService>()) << "adverts on by default";
}

TEST(AdResultNameTest, ScriptWordsRoundTrip) {
  for (AdResult r : {AdResult::Finished, AdResult::Skipped, AdResult::Failed}) {
    EXPECT_EQ(ParseAdResult(AdResultName(r)), r);
  }
  // The script words differ from the enumerator spelling, so "Finished" is not accepted.
  EXPECT_EQ(ParseAdResult("Finished"), std::nullopt);
  EXPECT_EQ(ParseAdResult(""), std::nullopt);
}

}  // namespace
}  // namespace bt
