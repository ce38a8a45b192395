#pragma once

#include "engine/core/Component.h"

namespace bt {

// The helicopter's chase camera, computed in the physics step.
class HelicopterCameraNew : public Component {
 public:
  static constexpr const char* kTypeName = "HelicopterCameraNew";

  float distance = 10;  // behind the helicopter, metres
  float height = 5;     // above the helicopter, metres
};

}  // namespace bt
