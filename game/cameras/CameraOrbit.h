#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/kits/camera/CameraClearance.h"

namespace bt {

// The third-person camera of the player on foot: drags on the touch area turn
// it round the player, a vertical drag also brings it nearer or farther, and
// aiming a weapon puts it in a close over-the-shoulder framing. A wall or a
// tree between the target and the camera brings the camera in before it.
class CameraOrbit : public Component {
 public:
  static constexpr const char* kTypeName = "CameraOrbit";

  Ref<Object> Target;       // the point the camera orbits (the player)
  float Distance = 5;       // metres behind the target; 1.5 from scene start, kept in [0.8, 2.5]
  float xSpeed = 250;       // degrees of heading per unit of horizontal drag
  float ySpeed = 120;       // degrees of pitch per unit of vertical drag
  float yMinLimit = -20;    // lowest pitch, degrees (negative looks up)
  float yMaxLimit = 80;     // highest pitch, degrees (positive looks down)
  float Offset = 1;         // metres above the target in the normal framing, before rotation
  bool YisTheSame = false;  // the pitch has not changed since PreviousY was recorded
  float PreviousY = 0;      // pitch at the last distance change, degrees
  float SpeedofY = 0;       // shaped vertical drag speed that moves the camera in and out
  float AimOffset = 0;      // metres to the side in the aiming framing

  static constexpr float kMinDistance = 0.8f;
  static constexpr float kMaxDistance = 2.5f;

  void OnSceneStart() override;
  void OnFrame() override;
  void OnAfterFrame() override;

  // The pitch of the orbit kept to [min, max] after folding whole turns off.
  static float ClampAngle(float angle, float min, float max);
  // The vertical drag speed (axis × ySpeed × 3) shaped so that any drag moves the
  // camera at least a little: 0 < s < 2 gives 2, −3 < s < 0 gives −3, at most 15, at least −20.
  static float ShapeDragSpeed(float s);

  // --- shared members ---
  // Orbit heading and pitch, degrees.
  static inline float x = 0.0f;
  static inline float y = 0.0f;

 private:
  Vec3 AimVector;  // the camera's offset from the target before rotation (right, up, forward)
  CameraClearance clearance_;
};

}  // namespace bt
