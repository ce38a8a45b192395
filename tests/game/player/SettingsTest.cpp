// Pause menu, graphics panel, camera sensitivity and distance, the watch-video
// prompt, the full-screen adverts and the narrow-screen layout.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/kits/touch/TouchControls.h"
#include "engine/kits/vehicle/ChaseCamera.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Widget.h"
#include "game/cameras/CameraOrbit.h"
#include "game/cameras/HelicopterCameraNew.h"
#include "game/missions/CompleteMissions.h"
#include "game/player/GUIControls.h"
#include "game/shops/AdsScript.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace bt::test {
namespace {

// Works the pause menu, graphics panel, camera settings and advert prompts by tapping widgets in
// the loaded city, then reads the outcome from the time scale, the static game flags, the settings
// store and the widgets' looks. The store outlives a scene reload, so a test writes a value and
// calls LoadCity to see what the scene start makes of it. The panel is reached through the pause
// menu, so whatever happens in it happens at time scale 0. The layout test at the end builds its
// own game per screen size and doesn't use this fixture.
class Settings : public CityFixture {
 protected:
  void OpenGraphicsPanel() {
    Tap("PauseButtonNewX");
    Tap("PauseGraphics");
    // A failed ASSERT in a helper leaves only the helper; the calling test carries on and reports
    // its own failures too.
    ASSERT_TRUE(Find("Graphics").ActiveSelf());
  }
  bool Loading() { return Find("GraphicsLoading").ActiveSelf(); }
  // A button shows its choice by swapping its texture, so the texture's name tells whether it is
  // selected.
  std::string Look(const char* button) { return Get<RawImage>(button).texture.name; }
  GUIControls& Hud() { return Get<GUIControls>("HUD"); }
};

TEST_F(Settings, PauseHoldsTheGameAndResumeLetsItGo) {
  Tap("PauseButtonNewX");
  EXPECT_TRUE(Find("PauseMenu").ActiveSelf());
  EXPECT_EQ(Rt().time.timeScale, 0);
  EXPECT_TRUE(GUIControls::GamePaused);
  EXPECT_TRUE(ListenerPaused());
  EXPECT_FALSE(Find("PlayerControls").ActiveSelf());
  EXPECT_EQ(PlayCount("Click"), 1) << "clicks sound in the pause menu too";

  Tap("PauseGraphics");
  EXPECT_FALSE(Find("PauseMenu").ActiveSelf());
  EXPECT_EQ(Rt().time.timeScale, 0) << "the panel holds the game too";
  Tap("GraphicsX");
  EXPECT_TRUE(Find("PauseMenu").ActiveSelf());
  EXPECT_TRUE(GUIControls::GamePaused);

  Tap("PauseResume");
  EXPECT_FALSE(Find("PauseMenu").ActiveSelf());
  EXPECT_EQ(Rt().time.timeScale, 1);
  EXPECT_FALSE(GUIControls::GamePaused);
  EXPECT_FALSE(ListenerPaused());
  EXPECT_TRUE(Find("PlayerControls").ActiveSelf());
  // One click for each tap so far: pause, graphics, close and resume.
  EXPECT_EQ(PlayCount("Click"), 4);
}

TEST_F(Settings, ResumeWhileDrivingBringsBackTheOnFootControlsToo) {
  StandAt("Mission1Car/CarExitPosition");
  PressEnterExit();
  Tap("PauseButtonNewX");
  Tap("PauseResume");
  // Getting into the car had hidden these controls, so it is the resume that shows them, whatever
  // the mode.
  EXPECT_TRUE(Find("PlayerControls").ActiveSelf());
  EXPECT_TRUE(Find("Canvas").ActiveSelf());
}

TEST_F(Settings, RestartReloadsTheCityAndAbandonsTheMission) {
  // Set by hand, without a running mission, so that the restart has something to clear.
  CompleteMissions::MissionsCompleting = true;
  Tap("PauseButtonNewX");
  Tap("PauseRestart");
  EXPECT_EQ(CurrentScene().Name(), "FreeRoam");
  EXPECT_FALSE(Find("PauseMenu").ActiveSelf()) << "a fresh city";
  EXPECT_FALSE(CompleteMissions::MissionsCompleting);
  EXPECT_FALSE(GUIControls::GamePaused);
  EXPECT_FALSE(ListenerPaused());
  EXPECT_EQ(Rt().time.timeScale, 1) << "set back by the city's scene start";

  // Set again because the restart cleared it; the way out to the main menu has to clear it as
  // well.
  CompleteMissions::MissionsCompleting = true;
  Tap("PauseButtonNewX");
  Tap("PauseMainMenu");
  EXPECT_EQ(CurrentScene().Name(), "StartScreen");
  EXPECT_FALSE(CompleteMissions::MissionsCompleting);
  EXPECT_FALSE(ListenerPaused());
  EXPECT_EQ(Rt().time.timeScale, 0) << "the start screen runs held";
}

// The indicator runs on the unscaled fixed step, one per frame, so it ends at
// time scale 0; its length in frames follows the fixed step.
TEST_F(Settings, AGraphicsChangeShowsTheIndicatorForATenthOfASecondOfFixedSteps) {
  for (float step : {0.02f, 1.0f / 32}) {
    SCOPED_TRACE(step);
    // Without this the second round would find level 2 stored by the first and wouldn't start on
    // level 0.
    Store().DeleteAll();  // a fresh game
    LoadCity();
    Rt().time.fixedUnscaledDeltaTime = step;
    // 0.1 / 0.02 is 5 but may come out a hair above it in floats, which ceil would turn into 6;
    // taking off 1e-4 prevents that. For 1/32 the quotient is 3.2, which rounds up to 4.
    const int steps = static_cast<int>(std::ceil(0.1f / step - 1e-4f));  // 5, and 4 for 1/32 s
    ASSERT_EQ(Rt().QualityLevel(), 0) << "a fresh game starts on level 0";
    OpenGraphicsPanel();
    ASSERT_EQ(Rt().time.timeScale, 0);
    EXPECT_EQ(Look("Graphics1"), "GraphicsSelected");

    Tap("Graphics3");  // its handler ran in the tap's last frame: one step shown
    int shown = 1;
    // Ends when the level is stored, when the indicator closes early, or after 100 frames so that
    // a stuck indicator fails the test instead of hanging it. At 0.02 the count goes from 1 to 5
    // in four passes.
    while (Loading() && Store().GetInt("GraphicsQuality") != 2 && shown < 100) {
      Frames(1);
      ++shown;
    }
    EXPECT_EQ(shown, steps) << "frames with the indicator up before the level is applied";
    EXPECT_EQ(Rt().QualityLevel(), 2);
    EXPECT_EQ(Store().GetInt("GraphicsQuality"), 2);
    // Applying the level and closing the indicator are two separate frames, so it is still up
    // here.
    EXPECT_TRUE(Loading());
    Frames(1);
    EXPECT_FALSE(Loading()) << "closed in the next frame";
    EXPECT_TRUE(Find("GraphicsLevels").ActiveSelf());
    EXPECT_EQ(Look("Graphics3"), "GraphicsSelected");
    EXPECT_EQ(Look("Graphics1"), "GraphicsUnselected");
    EXPECT_EQ(Look("Graphics2"), "GraphicsUnselected");
  }
}

TEST_F(Settings, ChoosingTheLevelInUseShowsTheIndicatorAndStoresNothing) {
  OpenGraphicsPanel();
  // Graphics1 stands for level 0, which a fresh game already uses. The indicator runs all the
  // same, but no key is written.
  Tap("Graphics1");
  EXPECT_TRUE(Loading());
  Frames(5);
  EXPECT_FALSE(Loading());
  EXPECT_FALSE(Store().HasKey("GraphicsQuality"));
}

// A device that keeps its own level (it refuses or clamps the one asked for)
// must not hold the game behind the indicator for ever.
TEST_F(Settings, AGraphicsChangeTheEngineRefusesClosesAfterOneAttempt) {
  // Puts level 0 back at the start of every frame, so whatever level the panel asks for is gone by
  // the next one.
  Rt().AddHook(Phase::BeginFrame, [](Runtime& rt) { rt.SetQualityLevel(0); });
  OpenGraphicsPanel();
  Tap("Graphics3");
  // Longer than a normal change takes, so an indicator still up by now would be waiting for a
  // level that never holds.
  Frames(10);
  EXPECT_FALSE(Loading());
  EXPECT_TRUE(Find("GraphicsLevels").ActiveSelf());
  EXPECT_EQ(Rt().QualityLevel(), 0);
  // The panel can be used again.
  Tap("Graphics2");
  EXPECT_TRUE(Loading());
  Frames(10);
  EXPECT_FALSE(Loading());
}

TEST_F(Settings, TheStoredLevelIsAppliedAtTheSceneStart) {
  // SetUp has already loaded the city once; the value counts only when a scene starts, hence the
  // reload.
  Store().SetInt("GraphicsQuality", 1);
  LoadCity();
  EXPECT_EQ(Rt().QualityLevel(), 1);
  EXPECT_EQ(Look("Graphics2"), "GraphicsSelected");
  EXPECT_EQ(Look("Graphics1"), "GraphicsUnselected");

  // Out of range: handed to the engine as it is, the buttons left alone.
  Store().SetInt("GraphicsQuality", 7);
  LoadCity();
  EXPECT_EQ(Rt().QualityLevel(), Runtime::kQualityLevels - 1) << "the engine's own clamp";
  EXPECT_EQ(Look("Graphics1"), "GraphicsSelected") << "the scene's look";
  EXPECT_EQ(Look("Graphics3"), "GraphicsUnselected");
}

TEST_F(Settings, TheCameraSensitivityGoesThroughTheStore) {
  EXPECT_FLOAT_EQ(Store().GetFloat("CameraSlider"), 0.3f) << "a first run stores 0.3";
  EXPECT_FLOAT_EQ(Rt().Service<TouchControls>().Sensitivity("Touchpad"), 0.3f);
  const int clicks = PlayCount("Click");

  Get<Slider>("CameraSlider").SetValue(0.75f);
  EXPECT_FLOAT_EQ(Store().GetFloat("CameraSlider"), 0.75f);
  EXPECT_FLOAT_EQ(Rt().Service<TouchControls>().Sensitivity("Touchpad"), 0.75f);
  EXPECT_EQ(PlayCount("Click"), clicks) << "the slider makes no click";

  // Moves the live value away from the stored one, so the 0.75 found after the restart can't be a
  // leftover and must have been read back from the store.
  Rt().Service<TouchControls>().SetSensitivity("Touchpad", 1);
  Tap("PauseButtonNewX");
  Tap("PauseRestart");
  EXPECT_FLOAT_EQ(Get<Slider>("CameraSlider").Value(), 0.75f);
  EXPECT_FLOAT_EQ(Rt().Service<TouchControls>().Sensitivity("Touchpad"), 0.75f);
  EXPECT_FLOAT_EQ(SavedFloat("CameraSlider"), 0.75f) << "it reached the store file";
}

TEST_F(Settings, TheCameraButtonCyclesThreeDistancePresets) {
  auto& orbit = Get<CameraOrbit>("PlayerCamera");
  auto& heli = Get<HelicopterCameraNew>("HelicopterCamera");
  auto& chase = Get<ChaseCamera>("PlayerCamera");
  EXPECT_EQ(GUIControls::CameraInt, 1);
  // 6 matches none of the chase presets, so the first press is certain to show.
  EXPECT_EQ(chase.distance, 6) << "the scene's distance until the first press";
  struct Preset {
    float orbit, chase, heliDistance, heliHeight;
    int cameraInt;
  };
  // CameraInt names the preset that the next press applies: at 1 a press sets the first row and
  // moves on to 2, and at 3 it wraps to 1. The fourth row repeats the first to show the full
  // circle.
  const Preset presses[] = {
      {2.5f, 3.6f, 10, 6, 2}, {1.2f, 2.8f, 6, 3, 3}, {2, 3.2f, 8, 5, 1}, {2.5f, 3.6f, 10, 6, 2}};
  for (const Preset& p : presses) {
    Tap("ChangeCamNewX");
    EXPECT_FLOAT_EQ(orbit.Distance, p.orbit);
    EXPECT_FLOAT_EQ(chase.distance, p.chase);
    EXPECT_FLOAT_EQ(heli.distance, p.heliDistance);
    EXPECT_FLOAT_EQ(heli.height, p.heliHeight);
    EXPECT_EQ(GUIControls::CameraInt, p.cameraInt);
  }
  // Any other value changes nothing but still clicks.
  GUIControls::CameraInt = 4;
  const int clicks = PlayCount("Click");
  Tap("ChangeCamNewX");
  // Still the distance from the fourth press, because 4 matches no preset.
  EXPECT_FLOAT_EQ(chase.distance, 3.6f);
  EXPECT_EQ(PlayCount("Click"), clicks + 1);
}

TEST_F(Settings, TheWatchVideoPromptHoldsTheGameUntilAnswered) {
  ASSERT_TRUE(AdsScript::RewardedVideo) << "the city's video adverts";
  GUIControls::ShowWatchVideo = true;
  // Setting the flag alone opens nothing; the prompt appears when the HUD sees the flag in its
  // next frame.
  Frames(1);
  EXPECT_TRUE(Find("WatchVideo").ActiveSelf());
  EXPECT_EQ(Rt().time.timeScale, 0);

  Tap("WatchVideoNo");
  EXPECT_FALSE(Find("WatchVideo").ActiveSelf());
  EXPECT_FALSE(GUIControls::ShowWatchVideo);
  EXPECT_EQ(Rt().time.timeScale, 0) << "the purchase dialog behind it still holds the game";

  // Raised a second time because No cleared it, so the Yes answer starts from a newly opened
  // prompt.
  GUIControls::ShowWatchVideo = true;
  Frames(1);
  Tap("WatchVideoYes");
  EXPECT_FALSE(GUIControls::ShowWatchVideo);
  EXPECT_TRUE(Find("WatchVideo").ActiveSelf()) << "the prompt stays open";
  ASSERT_FALSE(AdsShown().empty());
  EXPECT_EQ(AdsShown().back(), kRewardedVideoPlacement);
}

TEST_F(Settings, AFullScreenAdvertComesEvery150SecondsOfPlay) {
  GUIControls& hud = Hud();
  // One frame has run since the scene start, so one frame's time is already off the 150.
  EXPECT_FLOAT_EQ(hud.AdTimer, 150 - Rt().time.deltaTime);
  Rt().Service<AdService>().Initialize("1234567", true);
  // Less than a single frame's time, so the next frame brings the countdown to its end.
  hud.AdTimer = 0.01f;
  Frames(1);
  ASSERT_EQ(AdsShown().size(), 1u);
  EXPECT_EQ(AdsShown()[0], "");
  EXPECT_FLOAT_EQ(hud.AdTimer, 150);

  // Held at time scale 0 the countdown stands still.
  Rt().time.timeScale = 0;
  Seconds(1);
  EXPECT_FLOAT_EQ(hud.AdTimer, 150);
  Rt().time.timeScale = 1;

  // Nothing ready: the service is set up again and the advert tried in 50 s.
  AdsReady(false);
  hud.AdTimer = 0.01f;
  Frames(1);
  // Still the one from before: a failed attempt adds nothing to the list and only shortens the
  // wait from 150 to 50.
  EXPECT_EQ(AdsShown().size(), 1u);
  EXPECT_FLOAT_EQ(hud.AdTimer, 50);
  EXPECT_TRUE(Ads().Initialized());
  EXPECT_TRUE(Ads().TestMode());
}

// A plain TEST, because the screen size has to be chosen before the game is built and so each case
// needs a game of its own.
TEST(NarrowLayout, ScreensNarrowerThan16By9MoveSixWidgets) {
  struct Case {
    int width, height;
    bool narrow;
  };
  // The first two are exactly 16:9, about 1.78, and must keep the scene's layout. The others come
  // to 1.6 and about 1.33 and count as narrow.
  const Case cases[] = {
      {1920, 1080, false}, {1280, 720, false}, {1680, 1050, true}, {1024, 768, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    TestGame::Options options;
    options.screenWidth = c.width;
    options.screenHeight = c.height;
    TestGame game(options);
    game.LoadScene("FreeRoam");
    auto at = [&](const char* name) { return game.Get<Widget>(name).anchoredPosition; };
    // The narrow places are written y up from the widgets' top anchors; widgets
    // count y down.
    if (c.narrow) {
      // The parentheses around Vec2 keep the macro from taking the comma inside the braces as the
      // start of another argument.
      EXPECT_EQ(at("PauseButtonNewX"), (Vec2{-450, 55}));
      EXPECT_EQ(at("ChangeCamNewX"), (Vec2{-450, 165}));
      EXPECT_EQ(at("GunButton"), (Vec2{-450, 285}));
      EXPECT_EQ(at("SwitchCarNewX"), (Vec2{-450, 415}));
      EXPECT_EQ(at("CoinsText"), (Vec2{100, 28}));
      EXPECT_EQ(at("SwitchWeaponButton"), (Vec2{60, 155}));
    } else {
      EXPECT_EQ(at("PauseButtonNewX"), (Vec2{-60, 60})) << "the scene's layout";
      EXPECT_EQ(at("CoinsText"), (Vec2{100, 30}));
    }
  }
}

}  // namespace
}  // namespace bt::test
