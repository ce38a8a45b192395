#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace bt {

// Turns the tank's barrel with the arrow keys, within fixed elevation limits.
class TankControls : public Component {
 public:
  static constexpr const char* kTypeName = "TankControls";

  Ref<Object> Tank;           // read by nothing
  Ref<Object> Barrel;         // the barrel (or turret) that turns
  Ref<Object> RotationPoint;  // its world position is copied into BarrelV3 each frame
  float RotationSpeed = 5;    // degrees a frame while a key is held
  bool RotateUp = false;      // up arrow held
  bool RotateDown = false;    // down arrow held
  bool RotateRight = false;   // right arrow held
  bool RotateLeft = false;    // left arrow held
  Vec3 BarrelV3;

  void OnFrame() override;
};

}  // namespace bt
