#include "game/player/RegisterGamePlayerComponents.h"

#include "engine/core/ComponentType.h"
#include "game/player/CarEnterExit.h"
#include "game/player/GUIControls.h"

namespace bt {

void RegisterGamePlayerComponents() {
  ComponentRegistry& reg = ComponentRegistry::Instance();

  reg.Register<GUIControls>();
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
  BT_STATIC(GUIControls, WithNoWeapon);

  reg.Register<CarEnterExit>();
  BT_STATIC(CarEnterExit, ShowEnterExitButton);
  BT_STATIC(CarEnterExit, HelicopterAreaEntered);
  BT_STATIC(CarEnterExit, InDangerZone);
  BT_STATIC(CarEnterExit, InBombZone);
  BT_STATIC(CarEnterExit, StartTextCountdown);
  BT_STATIC(CarEnterExit, StartHelicopterText);
  BT_STATIC(CarEnterExit, HelicopterTextTimer);
}

}  // namespace bt
