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
struct Collision;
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
// While it drives, the engine is heard: the audio source on the car's own
// object that plays `engineClip` gets a pitch that follows the revs and a
// volume (up to the one the scene gave it) that follows the throttle. The
// audio source on the child named `skidSound` (if any) plays as loud as the
// loudest sliding tyre's skid marks ask for, and the one on the child named
// `crashSound` plays its clip once at every impact, as loud as the impact was
// hard.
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
  std::string skidSound;   // child whose audio source squeals with the tyres; empty: none
  std::string crashSound;  // child whose audio source bangs at impacts; empty: none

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
  void OnCollision(const Collision& collision) override;

  // How loud an impact closing at this speed (m/s) sounds, 0..1: a nudge is
  // silent, a lamp post at 30 km/h is a solid bang, 40 km/h into a wall the
  // loudest.
  static float ImpactLoudness(float impactSpeed);

 protected:
  void OnEnabledChanged() override;

 private:
  void FindWheels();
  void ReadInput(float& steering, float& throttle, float& handbrake);
  void FollowSkids();
  void FollowEngine();
  // The audio source of a child named `name` (looked up again when it changes).
  struct ChildSound {
    std::string name;
    Ref<AudioSource> source;
  };
  AudioSource* SoundOf(ChildSound& sound, const std::string& name);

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
  ChildSound skid_, crash_;
  Ref<AudioSource> engine_;
  std::string engineFound_;  // the clip engine_ was looked up by
  float engineVolume_ = 0;   // the volume the scene gave the engine's source
  float crashQuiet_ = 0;     // seconds of physics time before the next impact sounds
  float steerAngle_ = 0;
  float throttle_ = 0;
  float revs_ = 0;
  float heardThrottle_ = 0;  // the throttle the engine's volume has caught up with
  bool braking_ = false;
};

}  // namespace bt
