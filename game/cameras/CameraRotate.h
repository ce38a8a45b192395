#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace bt {

// Turns its target with horizontal drags and keeps the camera behind it at the
// offset it had when the scene started.
class CameraRotate : public Component {
 public:
  static constexpr const char* kTypeName = "CameraRotate";

  Ref<Object> target;
  float rotateSpeed = 5;  // degrees of target turn per unit of horizontal drag

  void OnSceneStart() override;
  void OnAfterFrame() override;

 private:
  Vec3 offset;  // target position − camera position at scene start
};

}  // namespace bt
