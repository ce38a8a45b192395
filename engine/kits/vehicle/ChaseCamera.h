#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/kits/camera/CameraClearance.h"

namespace bt {

// Keeps its own object behind and above the target car, looking at it. The
// heading and height follow the car with some lag (damping per second); a
// newly set target is swung to smoothly from wherever the camera is. A wall or
// a tree between the car and that pose brings the camera in before it.
class ChaseCamera : public Component {
 public:
  static constexpr const char* kTypeName = "ChaseCamera";

  Ref<Object> target;
  float distance = 6;       // behind the car, metres
  float height = 2.5f;      // above the car, metres
  float damping = 3;        // heading follow rate, per second
  float heightDamping = 2;  // height follow rate, per second
  float lookHeight = 1;     // looks at this point above the car's origin

  void OnAfterFrame() override;

 protected:
  void OnEnabledChanged() override { started_ = false; }

 private:
  const Object* following_ = nullptr;
  bool started_ = false;
  float heading_ = 0;
  float currentHeight_ = 0;
  CameraClearance clearance_;
};

}  // namespace bt
