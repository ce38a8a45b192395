#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace bt {

// Holds the camera at a point fixed in the target's frame (behind or in front
// of it, raised) and turns it with the drags.
class SmoothCamera : public Component {
 public:
  static constexpr const char* kTypeName = "SmoothCamera";

  int RotateSpeed = 5;  // degrees per turn while dragging
  Ref<Object> target;   // the followed object
  float distance = 3;   // metres along the target's forward axis
  float height = 3;     // metres up in the target's frame
  float damping = 5;    // fraction of the way from the target to the wanted point (kept to [0, 1])
  bool smoothRotation = true;  // turn a second time each frame
  bool followBehind = true;    // the wanted point is behind the target rather than in front
  bool stickToTarget = false;  // copy the target's pose exactly

  void OnAfterFrame() override;
};

}  // namespace bt
