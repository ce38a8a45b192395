#pragma once

#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"

namespace bt {

class AudioSource;
class RigidBody;

// The helicopter's flight: a throttle that scales lift and the rotor torques, a
// tail rotor that cancels the turning torque but for the pilot's yaw, levelling
// toward upright; six control buttons, a missile launcher, crash and landing
// sounds, and lift cut inside the ceiling volume "HelicopterMax".
class HelicopterControls : public Component {
 public:
  static constexpr const char* kTypeName = "HelicopterControls";

  Ref<Object> MainRotor;  // spun about its up axis; crash and landing sounds start here
  Ref<Object> TailRotor;  // spun about its forward axis
  float max_Rotor_Force = 22241.107f;    // newtons of lift at full throttle
  float max_Rotor_Velocity = 7200;       // degrees a second of main-rotor spin at full throttle
  float max_tail_Rotor_Force = 15000;    // N·m of tail torque per unit of tail-rotor factor
  float max_Tail_Rotor_Velocity = 2200;  // degrees a second of tail-rotor spin at full throttle
  float forward_Rotor_Torque_Multiplier = 0.5f;   // weight of the "Vertical" axis in the torque
  float sideways_Rotor_Torque_Multiplier = 0.5f;  // weight of VerticalMobileInput in the torque
  bool MobileFlying = false;        // the button-driven flight model is on (from scene start)
  float HorizontalMobileInput = 0;  // yaw input
  float VerticalMobileInput = 0;    // tilt about the local forward (z) axis
  AudioClip CrashSound;
  AudioClip LandingSound;
  Ref<Object> MissileR, MissileL;                  // missile templates
  Ref<Object> HelicopterAimTarget;                 // the point the missiles are launched toward
  Ref<Object> MissileRLocation, MissileLLocation;  // launch points
  float MissileSpeed = 10;  // the launch force is 10 × this, newtons for one physics step
  Ref<Button> HelicopterFire;

  void OnSceneStart() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  void OnCollision(const Collision& collision) override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerLeave(Collider& other) override;

  // The fire button (and the W key): asks for a missile launch.
  void OnHelicopterFireClick();

  // --- shared members ---
  static inline float rotor_Velocity = 0.0f;  // throttle, 0 to 1; only this class writes it
  static inline bool FiredMissles = false;    // request: launch a missile
  // The six control buttons' states, 12 entries; empty until the city's scene start.
  static inline std::vector<bool> ControlBools;

 private:
  void LaunchMissiles();
  // A one-shot sound object at the main rotor, removed after 3 s.
  Ref<Object> PlaySoundAtRotor(const char* name, const AudioClip& clip);
  void SpinRotors();
  void ApplyControls(float dt);

  float rotor_Rotation = 0;       // degrees, grows without wrapping
  float tail_Rotor_Velocity = 0;  // tail-rotor factor
  float tail_Rotor_Rotation = 0;  // degrees
  bool SlowDownRotor = false;     // inside "HelicopterMax"
  float NewRotorVelocity = 0;     // lift factor applied: 0.3 inside the ceiling, else the throttle
  Ref<Object> crashSound_, landingSound_;  // the last sound objects made
  bool PlayCrashSound = false;
  bool PlayLandingSound = false;
  Vec3 torqueValue;
  Vec3 MissileRLocationV3, MissileLLocationV3;
  bool CanFireMissile = false;
  bool StartMissileFireTimer = false;
  float MissileFireTimer = 0.3f;  // seconds

  Ref<RigidBody> body_;
  Ref<AudioSource> rotorSound_;
};

}  // namespace bt
