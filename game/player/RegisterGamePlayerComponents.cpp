/*
 * Enters six player component classes in the shared ComponentRegistry, all from one function. Each
 * class is given as a list of its wired members, marked BT_REQUIRED or BT_FIELD. GUIControls and
 * CarEnterExit also have a run of BT_STATIC rows for members that belong to the class and not to
 * one object. The rows name members exactly as the class headers declare them, so renaming or
 * removing a member there means changing its row here.
 */
#include "game/player/RegisterGamePlayerComponents.h"

#include "engine/core/ComponentType.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectLayer.h"
#include "engine/ui/ScreenPicture.h"
#include "engine/ui/Slider.h"
#include "game/player/CarEnterExit.h"
#include "game/player/CharacterMove.h"
#include "game/player/GUIControls.h"
#include "game/player/JumpScript.h"
#include "game/player/Minimap.h"
#include "game/player/TargetMarker.h"

namespace bt {

void RegisterGamePlayerComponents() {
  // Held by reference, so that every row below lands in the one shared registry and not in a local
  // copy.
  ComponentRegistry& reg = ComponentRegistry::Instance();

  // WeaponSelection works on several of these: it writes the chosen picture to WeaponBox without
  // checking the handle, so WeaponBox has to be wired, and it takes that picture from
  // PistolTexture, AKTexture or M4Texture through its gun table.
  reg.Register<GUIControls>({
      BT_REQUIRED(GUIControls, Player),
      BT_REQUIRED(GUIControls, PlayerArea),
      BT_REQUIRED(GUIControls, PlayerPos),
      BT_REQUIRED(GUIControls, Helicopter),
      BT_REQUIRED(GUIControls, PlayerCamera),
      BT_REQUIRED(GUIControls, PlayerControls),
      BT_REQUIRED(GUIControls, HelicopterControls),
      BT_REQUIRED(GUIControls, Canvas),
      BT_FIELD(GUIControls, ClickSound),
      BT_REQUIRED(GUIControls, PauseButtonNewX),
      BT_REQUIRED(GUIControls, ChangeCamNewX),
      BT_REQUIRED(GUIControls, JumpButtonNewX),
      BT_REQUIRED(GUIControls, SwitchCarNewX),
      BT_REQUIRED(GUIControls, GunButton),
      BT_REQUIRED(GUIControls, AimTarget),
      BT_REQUIRED(GUIControls, WeaponBox),
      BT_FIELD(GUIControls, PistolTexture),
      BT_FIELD(GUIControls, AKTexture),
      BT_FIELD(GUIControls, M4Texture),
      BT_REQUIRED(GUIControls, SwitchWeaponButton),
      BT_REQUIRED(GUIControls, PauseMenu),
      BT_REQUIRED(GUIControls, PauseResume),
      BT_REQUIRED(GUIControls, PauseGraphics),
      BT_REQUIRED(GUIControls, PauseRestart),
      BT_REQUIRED(GUIControls, PauseMainMenu),
      BT_REQUIRED(GUIControls, Graphics),
      BT_REQUIRED(GUIControls, Graphics1),
      BT_REQUIRED(GUIControls, Graphics2),
      BT_REQUIRED(GUIControls, Graphics3),
      BT_REQUIRED(GUIControls, GraphicsX),
      BT_FIELD(GUIControls, Button1),
      BT_FIELD(GUIControls, Button2),
      BT_REQUIRED(GUIControls, CameraSlider),
      BT_REQUIRED(GUIControls, WatchVideo),
      BT_REQUIRED(GUIControls, WatchVideoYes),
      BT_REQUIRED(GUIControls, WatchVideoNo),
      BT_REQUIRED(GUIControls, StuntsText),
      BT_REQUIRED(GUIControls, CoinsText),
      BT_FIELD(GUIControls, AdTimer),
  });
  // Static members: one value is shared by the whole program, and other classes use it directly.
  // AdsScript, for example, adds 5000 to TotalCoins after a finished video, and TargetMarker hides
  // while GamePaused is set.
  BT_STATIC(GUIControls, CurrentPlayer);
  BT_STATIC(GUIControls, PlayerOnly);
  BT_STATIC(GUIControls, DrivingMission1Car);
  BT_STATIC(GUIControls, DrivingMission4Car);
  BT_STATIC(GUIControls, DrivingMission6Car);
  BT_STATIC(GUIControls, DrivingMission9Car);
  BT_STATIC(GUIControls, FlyingHelicopter);
  BT_STATIC(GUIControls, PlayerControlling);
  BT_STATIC(GUIControls, VehicleControlling);
  BT_STATIC(GUIControls, ShowWatchVideo);
  BT_STATIC(GUIControls, ShowStuntsText);
  BT_STATIC(GUIControls, StuntReward);
  BT_STATIC(GUIControls, GamePaused);
  BT_STATIC(GUIControls, CameraInt);
  BT_STATIC(GUIControls, TotalCoins);
  BT_STATIC(GUIControls, GunClicked);
  BT_STATIC(GUIControls, IsAiming);
  BT_STATIC(GUIControls, StartAimTimer);
  BT_STATIC(GUIControls, ResetAimTimer);
  // WeaponSelection::Update sets this when every gun's cartridge and clip counts are below 1. The
  // next Update clears it by moving back to the pistol, then sets it again in the same call if the
  // counts are still that low.
  BT_STATIC(GUIControls, WithNoWeapon);

  reg.Register<CarEnterExit>(
      {BT_REQUIRED(CarEnterExit, Camera), BT_REQUIRED(CarEnterExit, HelicopterText)});
  BT_STATIC(CarEnterExit, ShowEnterExitButton);
  BT_STATIC(CarEnterExit, HelicopterAreaEntered);
  BT_STATIC(CarEnterExit, InDangerZone);
  BT_STATIC(CarEnterExit, InBombZone);
  BT_STATIC(CarEnterExit, StartTextCountdown);
  BT_STATIC(CarEnterExit, StartHelicopterText);
  BT_STATIC(CarEnterExit, HelicopterTextTimer);

  reg.Register<JumpScript>({BT_REQUIRED(JumpScript, JumpButton)});
  reg.Register<CharacterMove>({BT_REQUIRED(CharacterMove, Cube)});

  // Buildings is a vector of handles, so one row covers the whole list. Span starts at 110 in the
  // class.
  reg.Register<Minimap>({
      BT_REQUIRED(Minimap, View),
      BT_REQUIRED(Minimap, Controls),
      BT_REQUIRED(Minimap, PlayerPos),
      BT_REQUIRED(Minimap, Helicopter),
      BT_REQUIRED(Minimap, Arrow),
      BT_REQUIRED(Minimap, MissionPoint),
      BT_REQUIRED(Minimap, GunStore),
      BT_REQUIRED(Minimap, Garage),
      BT_FIELD(Minimap, Buildings),
      BT_REQUIRED(Minimap, MinimapToggle),
      BT_REQUIRED(Minimap, MinimapToggleText),
      BT_FIELD(Minimap, ClickSound),
      BT_FIELD(Minimap, Span),
  });
  // TargetMarker uses these five handles without checking them for null, so each must be wired.
  // Lift and ArrowGap are plain numbers that start at 0.8 and 95 in the class.
  reg.Register<TargetMarker>({
      BT_REQUIRED(TargetMarker, Marker),
      BT_REQUIRED(TargetMarker, DistanceText),
      BT_REQUIRED(TargetMarker, Controls),
      BT_REQUIRED(TargetMarker, PlayerPos),
      BT_REQUIRED(TargetMarker, Arrow),
      BT_FIELD(TargetMarker, Lift),
      BT_FIELD(TargetMarker, ArrowGap),
  });
}

}  // namespace bt
