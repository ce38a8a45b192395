#pragma once

#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"

namespace bt {

class AudioSource;
class RigidBody;
class WheelCollider;

// Drives a car through the wheel colliders below it, like a small arcade car:
// throttle on all four wheels, steering on the front pair (less of it at speed),
// the brake when the throttle points against the motion, reverse once stopped.
//
// Input each physics step: the on-screen driving controls (the virtual axes
// "Vertical" and "Horizontal", the virtual button "Handbrake") or the keyboard
// (the standard axes, Space for the handbrake). Whichever of the two was used
// last drives; `useKeyboard` tells which one that is.
//
// While it drives, the audio source on the child named `skidSound` (if any)
// plays as loud as the loudest sliding tyre's skid marks ask for.
class CarController : public Component {
 public:
  static constexpr const char* kTypeName = "CarController";

  AudioClip engineClip;
  float maxMotorTorque = 450;     // N·m per wheel at full throttle
  float maxBrakeTorque = 1800;    // N·m per wheel at full brake
  float maxSteerAngle = 40;       // degrees, at walking pace
  float highSpeedSteerAngle = 8;  // degrees, the least lock at any speed
  // m/s at which the lock above highSpeedSteerAngle is down to half: the
  // lock falls with the square of the speed, as the grip a turn needs grows.
  float halfLockSpeed = 8.5f;
  float steerSpeed = 150;  // degrees per second the front wheels turn
  float topSpeed = 25;     // m/s forward
  float reverseSpeed = 7;  // m/s backward
  bool useKeyboard = false;
  std::string skidSound;  // child whose audio source squeals with the tyres; empty: none

  // Drives for one physics step (what the input step calls): steering and
  // throttle in [-1, 1] (negative throttle brakes, then reverses), handbrake in
  // [0, 1] (locks the rear wheels).
  void Move(float steering, float throttle, float handbrake);

  // Forward speed in m/s (negative when reversing).
  float Speed() const;
  // Engine speed for the engine sound: 0 idle, 1 at top speed.
  float Revs() const { return revs_; }
  float Throttle() const { return throttle_; }
  bool Braking() const { return braking_; }

  void OnSceneStart() override;
  void OnPhysicsStep() override;

 protected:
  void OnEnabledChanged() override;

 private:
  void FindWheels();
  void ReadInput(float& steering, float& throttle, float& handbrake);
  void FollowSkids();

  // The controls it reads, looked up once (no name lookups each step).
  struct Controls {
    bool found = false;
    const float* padSteer = nullptr;
    const float* padThrottle = nullptr;
    const VirtualInput::Button* padBrake = nullptr;
    Input* keys = nullptr;
    Input::AxisHandle keySteer, keyThrottle;
  };
  Controls controls_;

  std::vector<Ref<WheelCollider>> wheels_;
  std::vector<bool> front_;
  Ref<RigidBody> body_;
  Ref<AudioSource> skidSource_;
  std::string skidFound_;  // the name skidSource_ was looked up by
  float steerAngle_ = 0;
  float throttle_ = 0;
  float revs_ = 0;
  bool braking_ = false;
};

}  // namespace bt
