#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace bt {

// Spins a car's four wheel models while the waypoint driver moves it.
class RotateWheels : public Component {
 public:
  static constexpr const char* kTypeName = "RotateWheels";

  Ref<Object> Wheel1, Wheel2, Wheel3, Wheel4;  // the wheel models, each rolling about its own x
  int RotationSpeed = 5;                       // degrees a frame at time scale 1
  bool InvertRotation = false;                 // spin the other way (the speed is negated at start)

  void OnSceneStart() override;
  void OnFrame() override;
};

}  // namespace bt
