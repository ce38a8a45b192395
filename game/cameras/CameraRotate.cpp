/*
 * Turns the target by the drag first, then places the camera from the new heading, so both move in
 * the same frame.
 */
#include "game/cameras/CameraRotate.h"

#include "engine/core/Runtime.h"
#include "engine/kits/touch/TouchControls.h"

namespace bt {

void CameraRotate::OnSceneStart() {
  if (target) offset = target->Position() - GetObject().Position();
}

void CameraRotate::OnAfterFrame() {
  Object* t = target.Get();
  if (!t) return;
  t->Rotate(Vec3::Up(), Rt().Service<TouchControls>().Axis("Touchpad", "Horizontal") * rotateSpeed);
  Object& self = GetObject();
  // Only yaw turns the offset; the target's tilt does not swing the camera.
  self.SetPosition(t->Position() - Quat::Euler(0, t->EulerAngles().y, 0) * offset);
  self.LookAt(t->Position());
}

}  // namespace bt
