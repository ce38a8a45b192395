#include "game/cameras/CameraScript.h"

#include "engine/core/Runtime.h"
#include "engine/kits/touch/TouchControls.h"

namespace bt {

void CameraScript::OnFrame() {
  if (!Player) return;
  const Vec3 p = Player->Position();
  PlayerPosition = p;
  PlayerPosX = p.x;
  PlayerPosY = p.y;
  PlayerPosZ = p.z;
}

void CameraScript::OnPhysicsStep() {
  Object* camera = MainCamera.Get();
  if (!camera) return;
  // The drag picks the axis only; without a drag there is none to turn about.
  const TouchControls& touch = Rt().Service<TouchControls>();
  const Vec3 axis{touch.Axis("Touchpad", "Vertical"), touch.Axis("Touchpad", "Horizontal"), 0};
  if (axis.SqrLength() == 0) return;
  camera->RotateAround({PlayerPosX, PlayerPosY, PlayerPosZ}, axis, static_cast<float>(RotateSpeed));
}

}  // namespace bt
