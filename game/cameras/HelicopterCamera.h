#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/kits/camera/CameraClearance.h"

namespace bt {

class RigidBody;

// A damped chase camera behind and above the helicopter that widens its view
// with speed and rolls with sideways speed; while the player drags vertically
// it orbits the helicopter instead, for those frames. Whatever stands between
// the helicopter and the camera brings the camera in before it.
class HelicopterCamera : public Component {
 public:
  static constexpr const char* kTypeName = "HelicopterCamera";

  Ref<Object> playerCar;       // the followed vehicle (the helicopter)
  float distance = 10;         // metres behind the vehicle while chasing
  float height = 5;            // metres above the vehicle while chasing
  float heightOffset = 0.75f;  // metres above the vehicle's origin the chase looks at
  float heightDamping = 2;     // per second
  float rotationDamping = 3;   // per second
  float minimumFOV = 50;       // degrees, at rest
  float maximumFOV = 70;       // degrees, at 50 m/s and above
  float tiltAngle = 0;    // smoothed sideways-speed tilt, degrees; the chase rolls by ±10 of it
  float Distance = 5;     // metres: orbit radius
  float Offset = 1;       // metres: orbit height before rotation
  float xSpeed = 250;     // degrees of heading per unit of horizontal drag
  float ySpeed = 120;     // degrees of pitch per unit of vertical drag
  float yMinLimit = -20;  // degrees
  float yMaxLimit = 80;   // degrees
  float SpeedOfY = 0;     // this frame's vertical drag; any at all selects the orbit

  void OnSceneStart() override;
  void OnFrame() override;
  void OnAfterFrame() override;

  // --- shared members ---
  // Orbit heading and pitch, degrees.
  static inline float x = 0.0f;
  static inline float y = 0.0f;

 private:
  Ref<RigidBody> playerRigid;  // the followed vehicle's body
  CameraClearance clearance_;
};

}  // namespace bt
