#include "game/vehicles/TankControls.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/services/AppConfig.h"

namespace bt {

namespace {

// Below this length the barrel's quaternion without its x part has no
// direction (a barrel turned exactly 180 degrees about x): it is kept as it is.
constexpr float kNoDirection = 1e-6f;

// The barrel's elevation about z in [0, 360), to a thousandth of a degree: the
// limits are met in whole turns of RotationSpeed, and six turns of 5 from 0
// must read 30, not 30.000002, to take the seventh.
float ElevationOf(const Object& barrel) {
  return Repeat360(std::round(barrel.EulerAngles().z * 1000) / 1000);
}

}  // namespace

void TankControls::OnFrame() {
  if (RotationPoint) BarrelV3 = RotationPoint->Position();
  if (Object* barrel = Barrel.Get()) {
    // Only turns about y and z are kept.
    const Quat q = barrel->Rotation();
    const float length = std::sqrt(q.y * q.y + q.z * q.z + q.w * q.w);
    if (length > kNoDirection) barrel->SetRotation({0, q.y / length, q.z / length, q.w / length});

    const Vec3 at = barrel->Position();
    float z = ElevationOf(*barrel);
    if (RotateUp && (z >= 310 || z <= 30)) barrel->RotateAround(at, {0, 0, 1}, RotationSpeed);
    z = ElevationOf(*barrel);
    if (RotateDown && (z > 330 || z <= 50)) barrel->RotateAround(at, {0, 0, -1}, RotationSpeed);
    // A turn a frame, not a second; no limit about the up axis.
    if (RotateRight) barrel->RotateAround(at, {0, 1, 0}, RotationSpeed);
    if (RotateLeft) barrel->RotateAround(at, {0, -1, 0}, RotationSpeed);
  }

  // Read after the turns: a held key turns from the next frame on, and the
  // frame it is released in still turns. The arrows are test keys here (they
  // steer the cars too): a player's window may have them off.
  if (const Input* in = Rt().FindService<Input>();
      in && TestKeysOn(Rt().FindService<AppConfig>())) {
    const struct {
      Key key;
      bool& flag;
    } keys[] = {{Key::Up, RotateUp},
                {Key::Down, RotateDown},
                {Key::Left, RotateLeft},
                {Key::Right, RotateRight}};
    for (const auto& k : keys) {
      if (in->GetKeyDown(k.key)) k.flag = true;
      if (in->GetKeyUp(k.key)) k.flag = false;
    }
  }
}

}  // namespace bt
