#include "game/vehicles/RotateWheels.h"

#include "engine/core/Runtime.h"

namespace bt {

void RotateWheels::OnSceneStart() {
  if (InvertRotation) RotationSpeed = -RotationSpeed;
}

void RotateWheels::OnFrame() {
  // A fixed turn a frame, not a second: the spin follows the frame rate, and the
  // time scale stops it while the game is held.
  const float degrees = static_cast<float>(RotationSpeed) * Rt().time.timeScale;
  for (const Ref<Object>* wheel : {&Wheel1, &Wheel2, &Wheel3, &Wheel4}) {
    if (Object* w = wheel->Get()) w->Rotate(Vec3::Right(), degrees, Space::Self);
  }
}

}  // namespace bt
