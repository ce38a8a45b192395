#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "devices/desktop/DesktopDevices.h"
#include "devices/desktop/LocalAds.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "tests/desktop/WindowTestSupport.h"

namespace bt {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct AdsFixture : ::testing::Test {
  Log log;
  std::vector<AdResult> results;

  // The callback holds a pointer to the fixture, which outlives the LocalAds local to a test body,
  // so a late result still has a list to land in.
  AdService::ResultCallback Record() {
    return [this](AdResult r) { results.push_back(r); };
  }
  static LocalAds::Settings Quick(bool noFill = false) {
    LocalAds::Settings s;
    s.readyAfterSeconds = 0.5f;
    s.videoSeconds = 2.0f;
    s.noFill = noFill;
    return s;
  }
  // Frames of Update until `seconds` have passed.
  static void Run(AdService& ads, float seconds) {
    // Whole frames only, so the time passed can overshoot by up to about a frame; waits in the
    // tests keep clear of the exact limits.
    for (float t = 0; t < seconds; t += kFrame) ads.Update(kFrame);
  }
  static std::vector<std::string> Texts(const LocalAds& ads) {
    std::vector<std::string> out;
    for (const UiDrawItem& item : ads.Overlay()) {
      if (item.kind == UiDrawItem::Kind::Text) out.push_back(item.text);
    }
    return out;
  }
  static bool HasText(const LocalAds& ads, const std::string& text) {
    for (const std::string& t : Texts(ads)) {
      if (t == text) return true;
    }
    return false;
  }
};

TEST_F(AdsFixture, ReadyAMomentAfterInitialize) {
  LocalAds ads(log, Quick());
  AdService& service = ads;
  EXPECT_FALSE(service.IsReady(kRewardedVideoPlacement));
  // Twice the ready delay, to show that time before Initialize does not count towards it.
  Run(service, 1.0f);
  EXPECT_FALSE(service.IsReady(kRewardedVideoPlacement));  // not initialised yet
  service.Initialize("1234567", true);
  EXPECT_FALSE(service.IsReady(kRewardedVideoPlacement));
  // Two waits of 0.3 s straddle the 0.5 s delay: not ready at 0.3, ready at 0.6.
  Run(service, 0.3f);
  EXPECT_FALSE(service.IsReady(""));
  Run(service, 0.3f);
  EXPECT_TRUE(service.IsReady(""));
  EXPECT_TRUE(service.IsReady(kRewardedVideoPlacement));
  EXPECT_FALSE(service.IsReady("someOtherPlacement"));
}

TEST_F(AdsFixture, RewardedVideoWatchedToTheEndFinishesAFrameLater) {
  LocalAds ads(log, Quick());
  AdService& service = ads;
  service.Initialize("1234567", true);
  Run(service, 0.6f);
  service.Show(kRewardedVideoPlacement, Record());
  EXPECT_TRUE(ads.ShowingRewarded());
  EXPECT_FALSE(service.IsReady(kRewardedVideoPlacement));  // one advert at a time
  EXPECT_TRUE(HasText(ads, "Reward in 2 s"));
  // 0.8 s of the 2 s video is left, and the countdown shows it rounded up to 1.
  Run(service, 1.2f);
  EXPECT_TRUE(HasText(ads, "Reward in 1 s"));  // the countdown shows
  EXPECT_TRUE(HasText(ads, "Skip >>"));
  EXPECT_TRUE(results.empty());
  int frames = 0;
  // The cap of 120 frames, 2 s, makes an advert that never closes fail the test instead of hanging
  // it.
  while (ads.Showing() && frames < 120) {
    service.Update(kFrame);
    ++frames;
  }
  EXPECT_NEAR(frames * kFrame, 0.8f, 2 * kFrame);  // the video ends on time
  EXPECT_TRUE(results.empty()) << "reported inside the frame that closed it";
  service.Update(kFrame);
  EXPECT_EQ(results, (std::vector<AdResult>{AdResult::Finished}));
  service.Update(kFrame);
  EXPECT_EQ(results.size(), 1u);  // once
  EXPECT_TRUE(service.IsReady(kRewardedVideoPlacement));
}

TEST_F(AdsFixture, SkipButtonSkipsAndPressesElsewhereDoNot) {
  LocalAds ads(log, Quick());
  AdService& service = ads;
  // Sets the space that ButtonRect and the presses below are measured in; 640 is the middle of its
  // width.
  ads.SetScreenSize(1280, 720);
  service.Initialize("1234567", true);
  Run(service, 0.6f);
  service.Show(kRewardedVideoPlacement, Record());
  // Only a quarter of the video, so the advert cannot have ended by itself before the presses.
  Run(service, 0.5f);
  // A press off the button is taken (the game must not get it) but changes nothing.
  EXPECT_TRUE(ads.PointerDown({100, 600}));
  EXPECT_TRUE(ads.Showing());
  Rect skip = ads.ButtonRect();
  EXPECT_GT(skip.x, 640);  // top right
  EXPECT_TRUE(ads.PointerDown(skip.Center()));
  EXPECT_FALSE(ads.Showing());
  EXPECT_TRUE(results.empty());
  service.Update(kFrame);
  EXPECT_EQ(results, (std::vector<AdResult>{AdResult::Skipped}));
  // With nothing on screen, presses go to the game.
  EXPECT_FALSE(ads.PointerDown(skip.Center()));
}

TEST_F(AdsFixture, PlainAdvertClosesWithItsButtonOrEscape) {
  LocalAds ads(log, Quick());
  AdService& service = ads;
  service.Initialize("1234567", true);
  Run(service, 0.6f);
  service.Show("", Record());
  EXPECT_TRUE(ads.Showing());
  EXPECT_FALSE(ads.ShowingRewarded());
  EXPECT_TRUE(HasText(ads, "Close X"));
  // Five times videoSeconds, which therefore does not limit a plain advert.
  Run(service, 10.0f);  // a plain advert waits for the player
  EXPECT_TRUE(ads.Showing());
  EXPECT_TRUE(ads.PointerDown(ads.ButtonRect().Center()));
  // Delivers the first result before the second Show; closing by button and by Back must each add
  // one Finished, not Skipped.
  service.Update(kFrame);
  service.Show("", Record());
  EXPECT_TRUE(ads.Back());
  service.Update(kFrame);
  EXPECT_EQ(results, (std::vector<AdResult>{AdResult::Finished, AdResult::Finished}));
}

TEST_F(AdsFixture, NoFillAndNotReadyReportFailedNextFrame) {
  // Each row breaks one condition for showing; the 2 s waits outlast the ready delay, so lateness
  // is the cause only in the 0.1 s row.
  struct Case {
    const char* what;
    bool noFill;
    bool initialize;
    float wait;
    std::string placement;
  } cases[] = {
      {"no fill", true, true, 2.0f, kRewardedVideoPlacement},
      {"not initialised", false, false, 2.0f, kRewardedVideoPlacement},
      {"not ready yet", false, true, 0.1f, kRewardedVideoPlacement},
      {"unknown placement", false, true, 2.0f, "banner"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The list belongs to the fixture and would otherwise carry the previous row's Failed into
    // this one.
    results.clear();
    LocalAds ads(log, Quick(c.noFill));
    AdService& service = ads;
    if (c.initialize) service.Initialize("1234567", true);
    Run(service, c.wait);
    EXPECT_FALSE(service.IsReady(c.placement));
    service.Show(c.placement, Record());
    EXPECT_FALSE(ads.Showing());
    EXPECT_TRUE(results.empty());
    service.Update(kFrame);
    EXPECT_EQ(results, (std::vector<AdResult>{AdResult::Failed}));
  }
}

TEST_F(AdsFixture, NoFillComesFromTheEnvironment) {
  setenv("BLOCKTOWN_ADS_NO_FILL", "1", 1);
  EXPECT_TRUE(LocalAds::FromEnvironment().noFill);
  setenv("BLOCKTOWN_ADS_NO_FILL", "0", 1);
  EXPECT_FALSE(LocalAds::FromEnvironment().noFill);
  // Also keeps the setting from leaking into later tests of the same process.
  unsetenv("BLOCKTOWN_ADS_NO_FILL");
  EXPECT_FALSE(LocalAds::FromEnvironment().noFill);
}

// In the window: the advert covers the game, holds it, and a real click on Skip
// (through the window's event queue) ends it; the game's time scale comes back.
TEST(WindowAds, ClickOnSkipThroughTheWindowAndTheGameIsHeldMeanwhile) {
  test::WindowRun run(1);
  BT_NEED_WINDOW(run);
  Runtime& rt = run.rt;
  rt.NewEmptyScene();
  rt.time.timeScale = 0.5f;  // the game's own slow motion
  AdService& ads = rt.Service<AdService>();
  ads.Initialize("1234567", true);
  // 40 frames are about 0.67 s, the time the advert has to become ready.
  for (int i = 0; i < 40; ++i) rt.Frame(kFrame);
  ASSERT_TRUE(ads.IsReady(kRewardedVideoPlacement));
  std::optional<AdResult> result;
  ads.Show(kRewardedVideoPlacement, [&](AdResult r) { result = r; });

  test::Png png = run.Run();
  EXPECT_EQ(rt.time.timeScale, 0.0f);
  // The advert's dark blue fills the corners of the window.
  test::Png::Rgb corner = png.At(5, png.height - 5);
  EXPECT_LT(corner.r, 40);
  EXPECT_GT(corner.b, corner.r);

  // Unchecked cast: it relies on the window registering a LocalAds as its AdService.
  auto& local = static_cast<LocalAds&>(ads);
  Vec2 skip = local.ButtonRect().Center();
  DesktopDevices& window = rt.Service<DesktopDevices>();
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  click.button.which = 0;
  // Scales from the window's own units to the 640×360 of mouse events: with a Width() of 1280, x
  // 1200 would become 600.
  click.button.x = static_cast<int>(skip.x * 640 / window.Width());
  click.button.y = static_cast<int>(skip.y * 360 / window.Height());
  SDL_PushEvent(&click);
  run.Run();
  // The press closes the advert, but the result waits for a later Update, so a second run follows.
  run.Run();
  // Stops here when no result came, since the next line reads the optional.
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(*result, AdResult::Skipped);
  EXPECT_EQ(rt.time.timeScale, 0.5f);
}

}  // namespace
}  // namespace bt
