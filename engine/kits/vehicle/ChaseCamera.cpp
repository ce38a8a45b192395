/*
 * Eases a heading and a height toward the target car's, then places and aims the camera from them.
 * Both live in fields and are not read back from the object each frame, so the clearance step does
 * not disturb the easing.
 */
#include "engine/kits/vehicle/ChaseCamera.h"

#include <cmath>

#include "engine/core/Runtime.h"

namespace bt {

void ChaseCamera::OnAfterFrame() {
  const Object* car = target.Get();
  if (!car) return;
  Object& self = GetObject();
  float dt = Rt().time.deltaTime;
  Vec3 carPos = car->Position();
  float wanted = car->EulerAngles().y;
  if (!started_ || car != following_) {
    // Start from where the camera is now, seen from the car, and swing round.
    Vec3 back = carPos - self.Position();
    back.y = 0;
    // A camera straight above the car gives no direction, so the car's own heading is used.
    heading_ = back.SqrLength() > 1e-6f ? std::atan2(back.x, back.z) * kRad2Deg : wanted;
    currentHeight_ = self.Position().y;
    following_ = car;
    started_ = true;
  }
  heading_ = LerpAngle(heading_, wanted, damping * dt);
  currentHeight_ = Lerp(currentHeight_, carPos.y + height, heightDamping * dt);
  Vec3 pos = carPos - Quat::Euler(0, heading_, 0) * Vec3::Forward() * distance;
  pos.y = currentHeight_;
  self.SetPosition(pos);
  const Vec3 lookAt = carPos + Vec3::Up() * lookHeight;
  self.LookAt(lookAt);
  clearance_.Keep(self, lookAt, car, dt);
}

}  // namespace bt
