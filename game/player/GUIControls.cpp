// The HUD's scene start and its per-frame order, and the HUD proper: aim, fire
// and jump buttons, money, stunt reward and the test keys. The mode switch is in
// GUIControlsModes.cpp; the weapon box's moves are WeaponSelection's, the pause
// menu and settings HudSettings's.

#include "game/player/GUIControls.h"

#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneErrors.h"
#include "engine/input/Input.h"
#include "engine/kits/vehicle/CarController.h"
#include "engine/kits/vehicle/ChaseCamera.h"
#include "engine/render/Camera.h"
#include "engine/services/AppConfig.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Widget.h"
#include "game/player/CarEnterExit.h"
#include "game/state/Counts.h"
#include "game/vehicles/HelicopterControls.h"
#include "game/weapons/GunScript.h"

namespace bt {

namespace {

// Screens taller than this for their width (16:10, 4:3 landscape) get the
// narrow layout; 16:9 keeps the scene's.
constexpr float kNarrowScreenRatio = 0.62f;

// Where the narrow layout puts six widgets: anchored positions in widget units,
// written y up from the widgets' top anchors as the HUD was drawn. Widgets count
// y down, so y turns once, where the place is given to the widget
// (docs/screen-coordinates.md).
struct NarrowPlace {
  Object& (*object)(GUIControls&);
  Vec2 yUp;
};
template <auto member>
Object& ObjectOf(GUIControls& hud) {
  return (hud.*member)->GetObject();
}
const NarrowPlace kNarrowPlaces[GUIControls::kNarrowWidgets] = {
    {ObjectOf<&GUIControls::PauseButtonNewX>, {-450, -55}},
    {ObjectOf<&GUIControls::ChangeCamNewX>, {-450, -165}},
    {ObjectOf<&GUIControls::GunButton>, {-450, -285}},
    {ObjectOf<&GUIControls::SwitchCarNewX>, {-450, -415}},
    {ObjectOf<&GUIControls::CoinsText>, {100, -28}},
    {ObjectOf<&GUIControls::SwitchWeaponButton>, {60, -155}},
};

constexpr float kStuntTextSeconds = 2;

}  // namespace

// The parts of the scene the HUD relies on beyond its wired references. A scene
// without one is a scene error: one message, and the HUD stays off.
bool GUIControls::FindSceneParts() {
  std::string missing;
  auto need = [&](bool ok, const std::string& what) {
    if (!ok && missing.empty()) missing = what;
  };
  clickSource_ = GetObject().GetComponent<AudioSource>();
  need(static_cast<bool>(clickSource_), "an audio source on its own object for the click sound");
  gunButtonImage_ = GunButton->GetObject().GetComponent<RawImage>();
  need(static_cast<bool>(gunButtonImage_),
       "a raw image on \"" + GunButton->GetObject().Path() + "\"");
  jumpButtonImage_ = JumpButtonNewX->GetObject().GetComponent<RawImage>();
  need(static_cast<bool>(jumpButtonImage_),
       "a raw image on \"" + JumpButtonNewX->GetObject().Path() + "\"");
  switchCarImage_ = SwitchCarNewX->GetObject().GetComponent<RawImage>();
  need(static_cast<bool>(switchCarImage_),
       "a raw image on \"" + SwitchCarNewX->GetObject().Path() + "\"");
  need(Graphics->ChildCount() >= 2,
       "two children (levels, loading indicator) on \"" + Graphics->Path() + "\"");
  for (const Ref<Button>& level : {Graphics1, Graphics2, Graphics3}) {
    need(level->GetObject().GetComponent<RawImage>() != nullptr,
         "a raw image on \"" + level->GetObject().Path() + "\"");
  }
  for (const NarrowPlace& place : kNarrowPlaces) {
    const Object& o = place.object(*this);
    need(o.GetComponent<Widget>() != nullptr, "a widget on \"" + o.Path() + "\"");
  }
  need(Helicopter->GetComponent<AudioSource>() != nullptr,
       "an audio source on \"" + Helicopter->Path() + "\"");
  need(Helicopter->FindChild("HelicopterExitPosition") != nullptr,
       "a child \"HelicopterExitPosition\" on \"" + Helicopter->Path() + "\"");
  const Object& playerCamera = PlayerCamera->GetObject();
  need(playerCamera.GetComponent<ChaseCamera>() != nullptr,
       "a chase camera on \"" + playerCamera.Path() + "\"");
  need(playerCamera.GetComponent<AudioListener>() != nullptr,
       "an audio listener on \"" + playerCamera.Path() + "\"");
  Object* heliCam = GetScene().Find("HelicopterCamera");
  HelicopterCamera = heliCam ? heliCam->GetComponent<Camera>() : nullptr;
  need(HelicopterCamera && heliCam->GetComponent<AudioListener>(),
       "an active object \"HelicopterCamera\" with a camera and an audio listener");
  if (missing.empty()) return true;
  SwitchOffForScene(*this, "the scene lacks " + missing);
  return false;
}

void GUIControls::OnSceneStart() {
  if (!FindSceneParts()) return;
  Rt().time.timeScale = 1;
  Graphics->SetActive(false);
  Canvas->SetActive(true);
  WireWidgets();
  Canvas->SetActive(false);

  PlayerOnly = true;
  PlayerControlling = true;
  VehicleControlling = false;
  PlayerArea->SetActive(false);
  // Clicks sound in the pause menu too.
  clickSource_->ignoreListenerPause = true;
  CameraInt = 1;

  CoinsText->SetEnabled(true);
  TotalCoins = Rt().Service<Prefs>().GetInt("TotalCoins");

  weaponSelection_.ShowPistol(*this);
  WithNoWeapon = false;

  GunClicked = false;
  ShowStuntsText = false;
  StuntReward = 0;
  StuntTextTimer = kStuntTextSeconds;
  ShowWatchVideo = false;

  // On foot, beside no car.
  PlayerOnly = true;
  CurrentPlayer = nullptr;
  DrivingMission1Car = false;
  DrivingMission4Car = false;
  DrivingMission6Car = false;
  DrivingMission9Car = false;
  FlyingHelicopter = false;
  PlayerControlling = true;
  VehicleControlling = false;
  ShowStuntsText = false;
  GamePaused = false;

  if (auto* flight = Helicopter->GetComponent<bt::HelicopterControls>()) flight->SetEnabled(false);
  Helicopter->GetComponent<AudioSource>()->SetEnabled(false);

  settings_.OnSceneStart(*this);

  for (int i = 0; i < kNarrowWidgets; ++i)
    sceneLayout_[i] = kNarrowPlaces[i].object(*this).GetComponent<Widget>()->anchoredPosition;
  LayOut();
}

// A handler runs only while the HUD is alive.
void GUIControls::WireWidgets() {
  Ref<GUIControls> self(this);
  auto bind = [self](const Ref<Button>& button, void (GUIControls::*handler)()) {
    button->AddListener([self, handler] {
      if (self) (self.Get()->*handler)();
    });
  };
  auto bindSettings = [self](const Ref<Button>& button,
                             void (HudSettings::*handler)(GUIControls&)) {
    button->AddListener([self, handler] {
      if (self) (self->settings_.*handler)(*self.Get());
    });
  };
  bindSettings(PauseButtonNewX, &HudSettings::OnPauseButtonClick);
  bindSettings(ChangeCamNewX, &HudSettings::OnChangeCamClick);
  bind(SwitchCarNewX, &GUIControls::OnSwitchCarClick);
  bindSettings(PauseResume, &HudSettings::OnPauseResumeClick);
  bindSettings(PauseGraphics, &HudSettings::OnPauseGraphicsClick);
  bindSettings(PauseRestart, &HudSettings::OnPauseRestartClick);
  bindSettings(PauseMainMenu, &HudSettings::OnPauseMainMenuClick);
  bindSettings(Graphics1, &HudSettings::OnGraphics1Click);
  bindSettings(Graphics2, &HudSettings::OnGraphics2Click);
  bindSettings(Graphics3, &HudSettings::OnGraphics3Click);
  bindSettings(GraphicsX, &HudSettings::OnGraphicsXClick);
  // The handler reads the slider itself.
  CameraSlider->AddListener([self](float) {
    if (self) self->settings_.OnSliderClick(*self.Get());
  });
  bind(SwitchWeaponButton, &GUIControls::OnSwitchWeaponButtonClick);
  bindSettings(WatchVideoYes, &HudSettings::OnWatchVideoYesClick);
  bindSettings(WatchVideoNo, &HudSettings::OnWatchVideoNoClick);
}

// Screens taller than 0.62 of their width get the narrow layout, the others the
// scene's; again whenever the screen changes size (the player resizes the window).
void GUIControls::LayOut() {
  const Screen& screen = ScreenOf(Rt());
  laidOutWidth_ = screen.Width();
  laidOutHeight_ = screen.Height();
  const bool narrow =
      static_cast<float>(screen.Height()) / static_cast<float>(screen.Width()) > kNarrowScreenRatio;
  for (int i = 0; i < kNarrowWidgets; ++i) {
    const Vec2 yUp = kNarrowPlaces[i].yUp;
    kNarrowPlaces[i].object(*this).GetComponent<Widget>()->anchoredPosition =
        narrow ? Vec2{yUp.x, -yUp.y} : sceneLayout_[i];
  }
}

void GUIControls::OnFrame() {
  const Screen& screen = ScreenOf(Rt());
  if (screen.Width() != laidOutWidth_ || screen.Height() != laidOutHeight_) LayOut();
  settings_.UpdateAdTimer(*this);
  AimTarget->SetEnabled(GunScript::IsAiming);
  // The player shoots only on foot.
  if (gunButtonImage_->Enabled() != PlayerOnly) {
    gunButtonImage_->SetEnabled(PlayerOnly);
    GunButton->interactable = PlayerOnly;
  }
  UpdateAim();
  DebugKeyB();
  weaponSelection_.Update(*this);
  UpdateMoney();
  DebugKeysFGQE();
  settings_.UpdateGraphicsChange(*this);
  UpdateStuntReward();
  settings_.UpdateWatchVideo(*this);
  FollowMode();
}

void GUIControls::UpdateAim() {
  const Input& input = Rt().Service<Input>();
  const bool testKeys = TestKeysOn(Rt().FindService<AppConfig>());
  if ((testKeys && input.GetKeyDown(Key::T)) || (GunClicked && !IsAiming)) {
    IsAiming = true;
    ResetAimTimer = true;
    StartAimTimer = false;
  }
  if ((testKeys && input.GetKeyUp(Key::T)) || (!GunClicked && IsAiming)) {
    IsAiming = false;
    StartAimTimer = true;
    ResetAimTimer = false;
  }
}

void GUIControls::OnSwitchWeaponButtonClick() {
  weaponSelection_.SwitchWeaponClicked = true;
  PlayClick();
}

void GUIControls::UpdateMoney() {
  std::string text = "$" + std::to_string(TotalCoins);
  if (CoinsText->text != text) CoinsText->text = std::move(text);
}

// Paid once per request; the message stays two seconds of game time.
void GUIControls::UpdateStuntReward() {
  if (!ShowStuntsText) return;
  StuntTextTimer -= Rt().time.deltaTime;
  if (!StuntsText->Enabled()) {
    StuntsText->SetEnabled(true);
    StuntsText->text = "+$" + std::to_string(StuntReward);
  }
  if (!DidAddReward) {
    TotalCoins = AddCapped(TotalCoins, StuntReward);
    DidAddReward = true;
  }
  if (StuntTextTimer <= 0) {
    StuntsText->SetEnabled(false);
    ShowStuntsText = false;
    DidAddReward = false;
    StuntTextTimer = kStuntTextSeconds;
  }
}

// B: the car the player drives takes the keyboard instead of the on-screen pads.
void GUIControls::DebugKeyB() {
  if (!TestKeysOn(Rt().FindService<AppConfig>()) || !Rt().Service<Input>().GetKeyDown(Key::B))
    return;
  if (Object* car = GetScene().FindWithTag("PlayerCar")) {
    if (auto* controller = car->GetComponentInParent<CarController>())
      controller->useKeyboard = true;
  }
}

// F erases the store, G toggles double speed, Q adds money and cartridges, E takes money.
void GUIControls::DebugKeysFGQE() {
  if (!TestKeysOn(Rt().FindService<AppConfig>())) return;
  const Input& input = Rt().Service<Input>();
  if (input.GetKeyDown(Key::F)) Rt().Service<Prefs>().DeleteAll();
  if (input.GetKeyDown(Key::G)) {
    float& scale = Rt().time.timeScale;
    scale = scale == 1 ? 2 : 1;
  }
  if (input.GetKey(Key::Q)) {
    TotalCoins = AddCapped(TotalCoins, 10000);
    GunScript::PistolAmmoCount += 3;
    GunScript::M4AmmoCount += 3;
  }
  if (input.GetKey(Key::E)) TotalCoins = AddCapped(TotalCoins, -10000);
}

// The vehicle area, the jump button and the enter/exit button follow the mode.
void GUIControls::FollowMode() {
  if (PlayerOnly && PlayerArea->ActiveSelf()) PlayerArea->SetActive(false);
  if (!PlayerOnly && !PlayerArea->ActiveSelf()) PlayerArea->SetActive(true);
  if (jumpButtonImage_->IsActiveAndEnabled() != PlayerOnly)
    jumpButtonImage_->SetEnabled(PlayerOnly);
  if (switchCarImage_->Enabled() != CarEnterExit::ShowEnterExitButton)
    switchCarImage_->SetEnabled(CarEnterExit::ShowEnterExitButton);
}

void GUIControls::PlayClick() {
  clickSource_->PlayOneShot(ClickSound);
}

}  // namespace bt
