#pragma once

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/player/HudSettings.h"
#include "game/player/WeaponSelection.h"

namespace bt {

class AudioSource;
class Button;
class Camera;
class Label;
class RawImage;
class Slider;

// The HUD: money, weapon box and aim, the on-foot / driving / flying switch, pause and settings.
class GUIControls : public Component {
 public:
  static constexpr const char* kTypeName = "GUIControls";
  // Its scene start runs first: it puts the player on foot and loads the money
  // before the saved stats decide on the starting grant.
  static constexpr int kPriority = -100;

  // --- settings, wired by the scene ---
  Ref<Object> Player;      // the on-foot player character; inactive while in a vehicle
  Ref<Object> PlayerArea;  // rides on the vehicle, active exactly while not on foot
  Ref<Object> PlayerPos;   // the player's position marker, on the player or the vehicle
  Ref<Object>
      Helicopter;  // carries HelicopterControls, its rotor sound and "HelicopterExitPosition"
  Ref<Camera> PlayerCamera;        // carries CameraOrbit, the chase camera and a listener
  Ref<Object> PlayerControls;      // the on-foot control set
  Ref<Object> HelicopterControls;  // the helicopter's control set (not the component)
  Ref<Object> Canvas;              // the car-driving control set
  AudioClip ClickSound;            // after every button handler
  Ref<Button> PauseButtonNewX;
  Ref<Button> ChangeCamNewX;
  Ref<Button> JumpButtonNewX;  // its picture shows only on foot
  Ref<Button> SwitchCarNewX;   // enter/exit; its picture shows while the button is offered
  Ref<Button> GunButton;       // the fire button; usable only on foot
  Ref<RawImage> AimTarget;     // the aim cross
  Ref<RawImage> WeaponBox;     // shows the weapon in hand
  Texture PistolTexture;
  Texture AKTexture;
  Texture M4Texture;
  Ref<Button> SwitchWeaponButton;
  Ref<Object> PauseMenu;
  Ref<Button> PauseResume;
  Ref<Button> PauseGraphics;
  Ref<Button> PauseRestart;
  Ref<Button> PauseMainMenu;
  Ref<Object> Graphics;  // child 0: the level buttons, child 1: the loading indicator
  // Quality levels 0, 1, 2 and close.
  Ref<Button> Graphics1;
  Ref<Button> Graphics2;
  Ref<Button> Graphics3;
  Ref<Button> GraphicsX;
  Texture Button1;           // look of the selected level
  Texture Button2;           // look of the others
  Ref<Slider> CameraSlider;  // touch-pad sensitivity
  Ref<Object> WatchVideo;    // the watch-video prompt
  Ref<Button> WatchVideoYes;
  Ref<Button> WatchVideoNo;
  Ref<Label> StuntsText;  // "+$" and the stunt reward
  Ref<Label> CoinsText;   // "$" and the money
  float AdTimer = 0;      // seconds to the next full-screen advert

  // --- steps ---
  void OnSceneStart() override;
  void OnFrame() override;

  // --- mode switch (GUIControlsModes.cpp) ---
  // The enter/exit button: into or out of the car beside the player, then into
  // or out of the helicopter.
  void OnSwitchCarClick();
  // Whether the player sits in the car of the running mission 1, 4, 6 or 9.
  void GetCar();
  // Puts the weapon shown in the weapon box back in hand after a vehicle.
  void ResetAnimator();

  // The switch-weapon button: the switch itself happens in the next frame's
  // weapon-box step (WeaponSelection). The pause menu, graphics panel, camera
  // buttons, watch-video prompt and adverts are HudSettings's.
  void OnSwitchWeaponButtonClick();

  // --- shared members ---
  static inline Ref<Object> CurrentPlayer;  // the car whose entry area the player entered last
  static inline bool PlayerOnly = true;     // the player is on foot
  // The player sits in that mission's car while the mission runs.
  static inline bool DrivingMission1Car = false;
  static inline bool DrivingMission4Car = false;
  static inline bool DrivingMission6Car = false;
  static inline bool DrivingMission9Car = false;
  static inline bool FlyingHelicopter = false;    // the player is in the helicopter
  static inline bool PlayerControlling = false;   // the on-foot character has control
  static inline bool VehicleControlling = false;  // a car or the helicopter has control
  static inline bool ShowWatchVideo = false;      // request: open the watch-video prompt
  static inline bool HideWatchVideo = false;      // request: the video answered the prompt
  static inline bool ShowStuntsText = false;      // request: show and pay the pending stunt reward
  static inline int StuntReward = 0;              // dollars, the pending stunt reward
  static inline bool GamePaused = false;          // the pause menu is open
  static inline int CameraInt = 0;                // camera-distance preset, 1 to 3 once chosen
  static inline int TotalCoins = 0;               // dollars, the player's money
  static inline bool GunClicked = false;          // the fire button is held
  // Aim requests to the weapons.
  static inline bool IsAiming = false;
  static inline bool StartAimTimer = false;
  static inline bool ResetAimTimer = false;
  static inline bool WithNoWeapon = false;  // no weapon has a cartridge or a spare clip left

  // The widgets the narrow-screen layout moves.
  static constexpr int kNarrowWidgets = 6;

 private:
  // GUIControls.cpp: the HUD proper.
  bool FindSceneParts();
  void WireWidgets();
  void LayOut();
  void UpdateAim();
  void UpdateMoney();
  void UpdateStuntReward();
  void DebugKeyB();
  void DebugKeysFGQE();
  void FollowMode();
  void PlayClick();

  // GUIControlsModes.cpp
  void EnterCar(Object& car);
  void LeaveCar(Object& car);
  void LeaveHelicopter();
  void BoardHelicopter();
  void ReturnRiders();

  // The settings work the HUD's widgets, cameras and click.
  friend class HudSettings;

  Ref<Camera> HelicopterCamera;      // of the object "HelicopterCamera", looked up at scene start
  bool DidAddReward = false;         // the shown stunt reward has been paid
  float StuntTextTimer = 0;          // seconds left for the stunt-reward message
  WeaponSelection weaponSelection_;  // the weapon shown and the switch pending
  HudSettings settings_;             // the graphics change in progress

  // Looked up at scene start: the pictures the HUD shows and hides, its click source.
  Ref<AudioSource> clickSource_;
  Ref<RawImage> gunButtonImage_;
  Ref<RawImage> jumpButtonImage_;
  Ref<RawImage> switchCarImage_;
  // The narrow layout's widgets where the scene put them, and the screen size
  // the layout was made for.
  Vec2 sceneLayout_[kNarrowWidgets];
  int laidOutWidth_ = 0, laidOutHeight_ = 0;
};

}  // namespace bt
