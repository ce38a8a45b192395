// The HUD's settings and interruptions: pause menu, graphics panel, camera
// sensitivity and distance, switch weapon, the watch-video prompt and the
// full-screen adverts.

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

constexpr const char* kTouchpad = "Touchpad";
constexpr float kDefaultSensitivity = 0.3f;
// Seconds between full-screen adverts, and before another try when none was ready.
constexpr float kAdSeconds = 150;
constexpr float kAdRetrySeconds = 50;

// The camera-distance button: the row for the current CameraInt is written and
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

}  // namespace

// --- pause menu ---

void GUIControls::HoldGame(bool held) {
  Rt().time.timeScale = held ? 0.0f : 1.0f;
  Rt().Service<AudioSystem>().SetListenerPaused(held);
}

void GUIControls::OnPauseButtonClick() {
  PauseMenu->SetActive(true);
  HoldGame(true);
  GamePaused = true;
  PlayerControls->SetActive(false);
  PlayClick();
}

void GUIControls::OnPauseResumeClick() {
  PauseMenu->SetActive(false);
  HoldGame(false);
  GamePaused = false;
  // Whatever the mode: the on-foot controls come back even over the car's.
  PlayerControls->SetActive(true);
  PlayClick();
}

void GUIControls::OnPauseGraphicsClick() {
  PauseMenu->SetActive(false);
  Graphics->SetActive(true);
  PlayClick();
}

void GUIControls::OnGraphicsXClick() {
  Graphics->SetActive(false);
  PauseMenu->SetActive(true);
  HoldGame(true);
  GamePaused = true;
  PlayClick();
}

// The reload happens after the handler; the city's scene start sets the time
// scale back to 1.
void GUIControls::OnPauseRestartClick() {
  GamePaused = false;
  Rt().LoadScene(Rt().CurrentSceneIndex());
  Rt().Service<AudioSystem>().SetListenerPaused(false);
  CompleteMissions::MissionsCompleting = false;
  PlayClick();
}

void GUIControls::OnPauseMainMenuClick() {
  GamePaused = false;
  CompleteMissions::MissionsCompleting = false;
  Rt().LoadScene("StartScreen");
  Rt().Service<AudioSystem>().SetListenerPaused(false);
  PlayClick();
}

// --- graphics panel ---

void GUIControls::OnGraphics1Click() {
  ChooseGraphics(0);
}

void GUIControls::OnGraphics2Click() {
  ChooseGraphics(1);
}

void GUIControls::OnGraphics3Click() {
  ChooseGraphics(2);
}

void GUIControls::ChooseGraphics(int level) {
  SetGraphics = true;
  GraphicsInt = level;
  PlayClick();
}

// Runs on fixed steps, one per frame, unscaled: the panel is used while the game
// is held at time scale 0.
void GUIControls::UpdateGraphicsChange() {
  if (!SetGraphics) return;
  Object& levels = *Graphics->Child(0);
  Object& loading = *Graphics->Child(1);
  if (LoadingTimer > 0) {
    LoadingTimer -= Rt().time.fixedUnscaledDeltaTime;
    if (!loading.ActiveSelf()) {
      levels.SetActive(false);
      loading.SetActive(true);
    }
  }
  if (LoadingTimer > 0 || !loading.ActiveSelf()) return;
  if (Rt().QualityLevel() == GraphicsInt || graphicsApplied_) {
    SetGraphics = false;
    graphicsApplied_ = false;
    levels.SetActive(true);
    loading.SetActive(false);
    GraphicsClicked();
  } else {
    Rt().SetQualityLevel(GraphicsInt);
    Rt().Service<Prefs>().SetInt("GraphicsQuality", GraphicsInt);
    graphicsApplied_ = true;
  }
}

void GUIControls::GraphicsClicked() {
  const int level = Rt().Service<Prefs>().GetInt("GraphicsQuality");
  const Ref<Button>* buttons[] = {&Graphics1, &Graphics2, &Graphics3};
  if (level >= 0 && level < 3) {
    for (int i = 0; i < 3; ++i)
      (*buttons[i])->GetObject().GetComponent<RawImage>()->texture = i == level ? Button1 : Button2;
  }
  LoadingTimer = kLoadingSeconds;
}

// --- settings kept in the store ---

void GUIControls::RestoreSettings() {
  Prefs& prefs = Rt().Service<Prefs>();
  Rt().SetQualityLevel(prefs.GetInt("GraphicsQuality"));
  GraphicsClicked();
  if (prefs.GetFloat("CameraSlider") == 0) {
    prefs.SetFloat("CameraSlider", kDefaultSensitivity);
    TouchControls::SetSensitivity(kTouchpad, kDefaultSensitivity);
  }
  // A changed value runs OnSliderClick, which stores the same value.
  CameraSlider->SetValue(prefs.GetFloat("CameraSlider"));
  TouchControls::SetSensitivity(kTouchpad, prefs.GetFloat("CameraSlider"));
}

void GUIControls::OnSliderClick() {
  const float value = CameraSlider->Value();
  Rt().Service<Prefs>().SetFloat("CameraSlider", value);
  TouchControls::SetSensitivity(kTouchpad, value);
}

// --- camera distance and weapon buttons ---

void GUIControls::OnChangeCamClick() {
  for (const CameraPreset& preset : kCameraPresets) {
    if (preset.row != CameraInt) continue;
    const Object& camera = PlayerCamera->GetObject();
    if (auto* orbit = camera.GetComponent<CameraOrbit>()) orbit->Distance = preset.orbitDistance;
    if (auto* chase = camera.GetComponent<ChaseCamera>()) chase->distance = preset.chaseDistance;
    if (auto* heli = HelicopterCamera->GetObject().GetComponent<HelicopterCameraNew>()) {
      heli->distance = preset.helicopterDistance;
      heli->height = preset.helicopterHeight;
    }
    CameraInt = preset.next;
    break;
  }
  PlayClick();
}

// The switch itself happens in the next frame's weapon-box step.
void GUIControls::OnSwitchWeaponButtonClick() {
  SwitchWeaponClicked = true;
  PlayClick();
}

// --- watch-video prompt ---

void GUIControls::UpdateWatchVideo() {
  if (ShowWatchVideo && !WatchVideo->ActiveSelf()) {
    WatchVideo->SetActive(true);
    Rt().time.timeScale = 0;
  }
  if (HideWatchVideo) {
    WatchVideo->SetActive(false);
    HideWatchVideo = false;
  }
}

// The prompt stays open; the video's result restores the time scale.
void GUIControls::OnWatchVideoYesClick() {
  if (AdsScript::RewardedVideo) AdsScript::RewardedVideo->ShowRewardedAd();
  ShowWatchVideo = false;
  PlayClick();
}

// The purchase dialog that asked for the video is still open and holds the game.
void GUIControls::OnWatchVideoNoClick() {
  WatchVideo->SetActive(false);
  ShowWatchVideo = false;
  PlayClick();
}

// --- full-screen adverts, on game time ---

void GUIControls::UpdateAdTimer() {
  AdTimer -= Rt().time.deltaTime;
  if (AdTimer <= 0) ShowAd();
}

void GUIControls::ShowAd() {
  AdService& ads = Rt().Service<AdService>();
  if (ads.IsReady()) {
    ads.Show("", nullptr);
    AdTimer = kAdSeconds;
    return;
  }
  const AppConfig* config = Rt().FindService<AppConfig>();
  ads.Initialize(config ? config->adsGameId : AppConfig().adsGameId, true);
  AdTimer = kAdRetrySeconds;
}

}  // namespace bt
