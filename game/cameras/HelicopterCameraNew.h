#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/kits/camera/CameraClearance.h"

namespace bt {

class RigidBody;

// The helicopter's chase camera, placed each physics step behind the
// helicopter's tail (its nose is the model's local +x, so the heading is the
// helicopter's + 90), widening its view with speed. Whatever stands between
// the helicopter and the camera brings the camera in before it.
class HelicopterCameraNew : public Component {
 public:
  static constexpr const char* kTypeName = "HelicopterCameraNew";

  Ref<Object> Helicopter;      // the followed helicopter
  float distance = 10;         // metres behind
  float height = 5;            // metres above
  float heightOffset = 0.75f;  // metres above the helicopter's origin it looks at
  float heightDamping = 2;     // per second
  float rotationDamping = 3;   // per second
  float minimumFOV = 50;       // degrees, at rest
  float maximumFOV = 70;       // degrees, at 50 m/s and above
  float tiltAngle = 0;         // smoothed sideways-speed tilt, degrees (this rig does not roll)

  static constexpr float kHeadingOffset = 90;  // degrees

  void OnSceneStart() override;
  void OnFrame() override;
  void OnPhysicsStep() override;

 private:
  Ref<RigidBody> playerRigid;  // the helicopter's body
  CameraClearance clearance_;
};

}  // namespace bt
