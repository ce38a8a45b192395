// The HUD's settings and interruptions: pause menu, graphics panel, camera
// sensitivity and distance, the watch-video prompt and the full-screen adverts.

#include "game/player/HudSettings.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/kits/touch/TouchControls.h"
#include "engine/kits/vehicle/ChaseCamera.h"
#include "engine/render/Camera.h"
#include "engine/services/Ads.h"
#include "engine/services/AppConfig.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "game/cameras/CameraOrbit.h"
#include "game/cameras/HelicopterCameraNew.h"
#include "game/missions/CompleteMissions.h"
#include "game/player/GUIControls.h"
#include "game/shops/AdsScript.h"

namespace bt {

namespace {

// Seconds of fixed steps the loading indicator shows before a level is applied.
constexpr float kLoadingSeconds = 0.1f;
constexpr const char* kTouchpad = "Touchpad";
constexpr float kDefaultSensitivity = 0.3f;
// Seconds between full-screen adverts, and before another try when none was ready.
constexpr float kAdSeconds = 150;
constexpr float kAdRetrySeconds = 50;

// The camera-distance button: the row for the current GUIControls::CameraInt is written and
// names the next row.
struct CameraPreset {
  int row;
  float orbitDistance;       // CameraOrbit.Distance, metres
  float chaseDistance;       // the car chase camera's distance, metres
  float helicopterDistance;  // HelicopterCameraNew.distance, metres
  float helicopterHeight;    // HelicopterCameraNew.height, metres
  int next;
};
constexpr CameraPreset kCameraPresets[] = {
    {1, 2.5f, 3.6f, 10, 6, 2},
    {2, 1.2f, 2.8f, 6, 3, 3},
    {3, 2.0f, 3.2f, 8, 5, 1},
};

// The pause menu and the graphics panel hold the game: no game time, no game sound.
void HoldGame(Runtime& rt, bool held) {
  rt.time.timeScale = held ? 0.0f : 1.0f;
  rt.Service<AudioSystem>().SetListenerPaused(held);
}

}  // namespace

// --- pause menu ---

void HudSettings::OnPauseButtonClick(GUIControls& hud) {
  hud.PauseMenu->SetActive(true);
  HoldGame(hud.Rt(), true);
  GUIControls::GamePaused = true;
  hud.PlayerControls->SetActive(false);
  hud.PlayClick();
}

void HudSettings::OnPauseResumeClick(GUIControls& hud) {
  hud.PauseMenu->SetActive(false);
  HoldGame(hud.Rt(), false);
  GUIControls::GamePaused = false;
  // Whatever the mode: the on-foot controls come back even over the car's.
  hud.PlayerControls->SetActive(true);
  hud.PlayClick();
}

void HudSettings::OnPauseGraphicsClick(GUIControls& hud) {
  hud.PauseMenu->SetActive(false);
  hud.Graphics->SetActive(true);
  hud.PlayClick();
}

void HudSettings::OnGraphicsXClick(GUIControls& hud) {
  hud.Graphics->SetActive(false);
  hud.PauseMenu->SetActive(true);
  HoldGame(hud.Rt(), true);
  GUIControls::GamePaused = true;
  hud.PlayClick();
}

// The reload happens after the handler; the city's scene start sets the time
// scale back to 1.
void HudSettings::OnPauseRestartClick(GUIControls& hud) {
  GUIControls::GamePaused = false;
  hud.Rt().LoadScene(hud.Rt().CurrentSceneIndex());
  hud.Rt().Service<AudioSystem>().SetListenerPaused(false);
  CompleteMissions::MissionsCompleting = false;
  hud.PlayClick();
}

void HudSettings::OnPauseMainMenuClick(GUIControls& hud) {
  GUIControls::GamePaused = false;
  CompleteMissions::MissionsCompleting = false;
  hud.Rt().LoadScene("StartScreen");
  hud.Rt().Service<AudioSystem>().SetListenerPaused(false);
  hud.PlayClick();
}

// --- graphics panel ---

void HudSettings::OnGraphics1Click(GUIControls& hud) {
  ChooseGraphics(hud, 0);
}

void HudSettings::OnGraphics2Click(GUIControls& hud) {
  ChooseGraphics(hud, 1);
}

void HudSettings::OnGraphics3Click(GUIControls& hud) {
  ChooseGraphics(hud, 2);
}

void HudSettings::ChooseGraphics(GUIControls& hud, int level) {
  SetGraphics = true;
  GraphicsInt = level;
  hud.PlayClick();
}

// Runs on fixed steps, one per frame, unscaled: the panel is used while the game
// is held at time scale 0.
void HudSettings::UpdateGraphicsChange(GUIControls& hud) {
  if (!SetGraphics) return;
  Object& levels = *hud.Graphics->Child(0);
  Object& loading = *hud.Graphics->Child(1);
  if (LoadingTimer > 0) {
    LoadingTimer -= hud.Rt().time.fixedUnscaledDeltaTime;
    if (!loading.ActiveSelf()) {
      levels.SetActive(false);
      loading.SetActive(true);
    }
  }
  if (LoadingTimer > 0 || !loading.ActiveSelf()) return;
  if (hud.Rt().QualityLevel() == GraphicsInt || graphicsApplied_) {
    SetGraphics = false;
    graphicsApplied_ = false;
    levels.SetActive(true);
    loading.SetActive(false);
    GraphicsClicked(hud);
  } else {
    hud.Rt().SetQualityLevel(GraphicsInt);
    hud.Rt().Service<Prefs>().SetInt("GraphicsQuality", GraphicsInt);
    graphicsApplied_ = true;
  }
}

void HudSettings::GraphicsClicked(GUIControls& hud) {
  const int level = hud.Rt().Service<Prefs>().GetInt("GraphicsQuality");
  const Ref<Button>* buttons[] = {&hud.Graphics1, &hud.Graphics2, &hud.Graphics3};
  if (level >= 0 && level < 3) {
    for (int i = 0; i < 3; ++i)
      (*buttons[i])->GetObject().GetComponent<RawImage>()->texture =
          i == level ? hud.Button1 : hud.Button2;
  }
  LoadingTimer = kLoadingSeconds;
}

// --- settings kept in the store ---

void HudSettings::OnSceneStart(GUIControls& hud) {
  Prefs& prefs = hud.Rt().Service<Prefs>();
  hud.Rt().SetQualityLevel(prefs.GetInt("GraphicsQuality"));
  GraphicsClicked(hud);
  if (prefs.GetFloat("CameraSlider") == 0) {
    prefs.SetFloat("CameraSlider", kDefaultSensitivity);
    hud.Rt().Service<TouchControls>().SetSensitivity(kTouchpad, kDefaultSensitivity);
  }
  // A changed value runs OnSliderClick, which stores the same value.
  hud.CameraSlider->SetValue(prefs.GetFloat("CameraSlider"));
  hud.Rt().Service<TouchControls>().SetSensitivity(kTouchpad, prefs.GetFloat("CameraSlider"));
  LoadingTimer = kLoadingSeconds;
  hud.AdTimer = kAdSeconds;
}

void HudSettings::OnSliderClick(GUIControls& hud) {
  const float value = hud.CameraSlider->Value();
  hud.Rt().Service<Prefs>().SetFloat("CameraSlider", value);
  hud.Rt().Service<TouchControls>().SetSensitivity(kTouchpad, value);
}

// --- camera distance ---

void HudSettings::OnChangeCamClick(GUIControls& hud) {
  for (const CameraPreset& preset : kCameraPresets) {
    if (preset.row != GUIControls::CameraInt) continue;
    const Object& camera = hud.PlayerCamera->GetObject();
    if (auto* orbit = camera.GetComponent<CameraOrbit>()) orbit->Distance = preset.orbitDistance;
    if (auto* chase = camera.GetComponent<ChaseCamera>()) chase->distance = preset.chaseDistance;
    if (auto* heli = hud.HelicopterCamera->GetObject().GetComponent<HelicopterCameraNew>()) {
      heli->distance = preset.helicopterDistance;
      heli->height = preset.helicopterHeight;
    }
    GUIControls::CameraInt = preset.next;
    break;
  }
  hud.PlayClick();
}

// --- watch-video prompt ---

void HudSettings::UpdateWatchVideo(GUIControls& hud) {
  if (GUIControls::ShowWatchVideo && !hud.WatchVideo->ActiveSelf()) {
    hud.WatchVideo->SetActive(true);
    hud.Rt().time.timeScale = 0;
  }
  if (GUIControls::HideWatchVideo) {
    hud.WatchVideo->SetActive(false);
    GUIControls::HideWatchVideo = false;
  }
}

// The prompt stays open; the video's result restores the time scale.
void HudSettings::OnWatchVideoYesClick(GUIControls& hud) {
  if (AdsScript::RewardedVideo) AdsScript::RewardedVideo->ShowRewardedAd();
  GUIControls::ShowWatchVideo = false;
  hud.PlayClick();
}

// The purchase dialog that asked for the video is still open and holds the game.
void HudSettings::OnWatchVideoNoClick(GUIControls& hud) {
  hud.WatchVideo->SetActive(false);
  GUIControls::ShowWatchVideo = false;
  hud.PlayClick();
}

// --- full-screen adverts, on game time ---

void HudSettings::UpdateAdTimer(GUIControls& hud) {
  hud.AdTimer -= hud.Rt().time.deltaTime;
  if (hud.AdTimer <= 0) ShowAd(hud);
}

void HudSettings::ShowAd(GUIControls& hud) {
  AdService& ads = hud.Rt().Service<AdService>();
  if (ads.IsReady()) {
    ads.Show("", nullptr);
    hud.AdTimer = kAdSeconds;
    return;
  }
  const AppConfig* config = hud.Rt().FindService<AppConfig>();
  ads.Initialize(config ? config->adsGameId : AppConfig().adsGameId, true);
  hud.AdTimer = kAdRetrySeconds;
}

}  // namespace bt
