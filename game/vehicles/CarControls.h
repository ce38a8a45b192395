#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/WheelCollider.h"

namespace bt {

// A simple wheel-driven car: throttle on the front wheels, steering whose size
// comes from the throttle, an engine sound whose pitch follows the throttle.
class CarControls : public Component {
 public:
  static constexpr const char* kTypeName = "CarControls";

  Ref<Object> Car;            // its own object, which carries the rigid body (set at start)
  Ref<Object> CenterOfMass;   // marker whose local position is the car's centre of mass
  Vec3 CarCenterOfMass;       // copy of the marker's local position, refreshed each frame
  Ref<WheelCollider> FR, FL;  // front wheels: driven and steered
  Ref<WheelCollider> RR, RL;  // rear wheels: neither driven nor steered
  float VerticalInput = 0;    // the "Vertical" axis read in the last frame, -1..1
  float HorizontalInput = 0;  // the "Horizontal" axis read in the last frame (steering ignores it)
  float ForwardTorque = 1;    // motor torque per unit of throttle
  float TurnSpeed = 1;        // steer angle in degrees per unit of throttle
  Ref<AudioSource> EngineAudio;

  void OnSceneStart() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
};

}  // namespace bt
