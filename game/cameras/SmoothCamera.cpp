/*
 * Places the camera afresh from the target's pose, then turns it about a pivot by the touchpad
 * drag; in stick mode it copies the pose and ignores the drag.
 */
#include "game/cameras/SmoothCamera.h"

#include "engine/core/Runtime.h"
#include "engine/kits/touch/TouchControls.h"

namespace bt {

void SmoothCamera::OnAfterFrame() {
  const Object* t = target.Get();
  if (!t) return;
  Object& self = GetObject();
  const TouchControls& touch = Rt().Service<TouchControls>();
  const float h = touch.Axis("Touchpad", "Horizontal");
  const float v = touch.Axis("Touchpad", "Vertical");
  const Vec3 axis{-v, h, 0};
  const Vec3 pivot{0, t->LocalPosition().x, 0};

  if (stickToTarget) {
    self.SetPositionAndRotation(t->Position(), t->Rotation());
    return;
  }
  const Vec3 wanted = t->TransformPoint({0, height, followBehind ? -distance : distance});
  // Starts from the target, not from the camera's last place, so damping is no easing over time:
  // 0.5 stops halfway, and the default 5, kept to 1, reaches the wanted point.
  self.SetPosition(Lerp(t->Position(), wanted, damping));
  // With no drag there is no axis, and nothing turns.
  if (axis.SqrLength() == 0) return;
  const float degrees = static_cast<float>(RotateSpeed);
  if (smoothRotation) self.RotateAround(pivot, axis, degrees);
  self.RotateAround(pivot, axis, degrees);
}

}  // namespace bt
