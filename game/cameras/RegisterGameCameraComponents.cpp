/*
 * Tells the component registry which members of each camera it exposes. Per-object fields go into
 * Register, while static members go through BT_STATIC because they belong to the class and not to
 * an object. Private working values stay out, as the components measure or recompute them while
 * running.
 */
#include "game/cameras/RegisterGameCameraComponents.h"

#include "engine/core/ComponentType.h"
#include "game/cameras/CameraOrbit.h"
#include "game/cameras/CameraRotate.h"
#include "game/cameras/CameraScript.h"
#include "game/cameras/HelicopterCamera.h"
#include "game/cameras/HelicopterCameraNew.h"
#include "game/cameras/SmoothCamera.h"
#include "game/cameras/TouchCamera.h"

namespace bt {

void RegisterGameCameraComponents() {
  ComponentRegistry& reg = ComponentRegistry::Instance();

  // OnSceneStart sets Distance to 1.5, so a value loaded before that does not last.
  reg.Register<CameraOrbit>({
      BT_REQUIRED(CameraOrbit, Target),
      BT_FIELD(CameraOrbit, Distance),
      BT_FIELD(CameraOrbit, xSpeed),
      BT_FIELD(CameraOrbit, ySpeed),
      BT_FIELD(CameraOrbit, yMinLimit),
      BT_FIELD(CameraOrbit, yMaxLimit),
      BT_FIELD(CameraOrbit, Offset),
      BT_FIELD(CameraOrbit, YisTheSame),
      BT_FIELD(CameraOrbit, PreviousY),
      BT_FIELD(CameraOrbit, SpeedofY),
      BT_FIELD(CameraOrbit, AimOffset),
  });
  // OnSceneStart resets this pair to 90 and 10.
  BT_STATIC(CameraOrbit, x);
  BT_STATIC(CameraOrbit, y);

  // distance and Distance are two fields that differ only in case: the first is the chase
  // distance, the second the orbit radius.
  reg.Register<HelicopterCamera>({
      BT_REQUIRED(HelicopterCamera, playerCar),
      BT_FIELD(HelicopterCamera, distance),
      BT_FIELD(HelicopterCamera, height),
      BT_FIELD(HelicopterCamera, heightOffset),
      BT_FIELD(HelicopterCamera, heightDamping),
      BT_FIELD(HelicopterCamera, rotationDamping),
      BT_FIELD(HelicopterCamera, minimumFOV),
      BT_FIELD(HelicopterCamera, maximumFOV),
      BT_FIELD(HelicopterCamera, tiltAngle),
      BT_FIELD(HelicopterCamera, Distance),
      BT_FIELD(HelicopterCamera, Offset),
      BT_FIELD(HelicopterCamera, xSpeed),
      BT_FIELD(HelicopterCamera, ySpeed),
      BT_FIELD(HelicopterCamera, yMinLimit),
      BT_FIELD(HelicopterCamera, yMaxLimit),
      BT_FIELD(HelicopterCamera, SpeedOfY),
  });
  // A separate pair from CameraOrbit's x and y: changing one does not turn the other camera.
  BT_STATIC(HelicopterCamera, x);
  BT_STATIC(HelicopterCamera, y);

  reg.Register<HelicopterCameraNew>({
      BT_REQUIRED(HelicopterCameraNew, Helicopter),
      BT_FIELD(HelicopterCameraNew, distance),
      BT_FIELD(HelicopterCameraNew, height),
      BT_FIELD(HelicopterCameraNew, heightOffset),
      BT_FIELD(HelicopterCameraNew, heightDamping),
      BT_FIELD(HelicopterCameraNew, rotationDamping),
      BT_FIELD(HelicopterCameraNew, minimumFOV),
      BT_FIELD(HelicopterCameraNew, maximumFOV),
      BT_FIELD(HelicopterCameraNew, tiltAngle),
  });

  // offset is not listed because it is measured at scene start, so where the two objects stand in
  // the scene sets it.
  reg.Register<CameraRotate>(
      {BT_REQUIRED(CameraRotate, target), BT_FIELD(CameraRotate, rotateSpeed)});

  // The PlayerPos values are overwritten each frame while Player is set; a physics step that comes
  // before the first frame turns about whatever they hold.
  reg.Register<CameraScript>({
      BT_REQUIRED(CameraScript, Player),
      BT_REQUIRED(CameraScript, MainCamera),
      BT_FIELD(CameraScript, RotateSpeed),
      BT_FIELD(CameraScript, PlayerPosX),
      BT_FIELD(CameraScript, PlayerPosY),
      BT_FIELD(CameraScript, PlayerPosZ),
  });

  reg.Register<SmoothCamera>({
      BT_FIELD(SmoothCamera, RotateSpeed),
      BT_REQUIRED(SmoothCamera, target),
      BT_FIELD(SmoothCamera, distance),
      BT_FIELD(SmoothCamera, height),
      BT_FIELD(SmoothCamera, damping),
      BT_FIELD(SmoothCamera, smoothRotation),
      BT_FIELD(SmoothCamera, followBehind),
      BT_FIELD(SmoothCamera, stickToTarget),
  });

  // Has no fields to list: its data members only remember the fingers from the frame before.
  reg.Register<TouchCamera>();
}

}  // namespace bt
