#pragma once

#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace bt {

class AudioSource;
class RigidBody;

// A car's health and explosion, its quiet engine sound near the player, the
// removal of wrecks, left cars and crashed traffic, and the restart of a
// stopped traffic car.
class CarScript : public Component {
 public:
  static constexpr const char* kTypeName = "CarScript";

  float CarTotals = 100;          // health; bullets and missiles lower it, at 0 the car explodes
  bool DidExplode = false;        // the car has blown up
  std::string ExplosionMaterial;  // the burnt look the car's first mesh gets when it explodes
  bool DroveCar = false;          // the player drove this car and left it
  bool StartDriveTimer = false;   // the waypoint driver asks to set off again
  float DriveTimer = 0;           // seconds until that restart is tried

  void OnSceneStart() override;
  void OnFrame() override;
  void OnCollision(const Collision& collision) override;

  // --- shared members ---
  // The player's position marker "PlayerPos", looked up by every car.
  static inline Ref<Object> Player;

 private:
  void UpdateEnginePitch(float dt);
  void Explode();
  // The wreck and the left-car countdowns: the car goes once the timer has
  // run out with the player more than 40 away.
  void RunRemovalCountdown(float& timer, float dt, bool wreck);
  // Removes the car once; only traffic copies leave the spawner's count.
  void RemoveCar();
  float DistanceToPlayer() const;
  bool NamedCars() const;

  float DestroyTimer = 10;  // seconds before a wreck may be removed
  float DroveTimer = 10;    // seconds before a left car may be removed
  Ref<Object> EngineAudio;  // the car's own engine-sound object "CarEngineAudio"
  AudioClip EngineAudioClip;
  float Magnitude = 0;      // pitch added to the base pitch
  float Pitch = 0;          // the base pitch, 0.5 to 0.8
  float DistanceTimer = 5;  // seconds to the next distance check
  bool CalculatePitch = false;
  float AccelerationTimer = 0;  // seconds to the next speed sample
  float Acceleration = 0;       // m/s, the speed at the last sample
  bool Accelerating = true;     // raises the pitch while set

  Ref<RigidBody> body_;
  Ref<AudioSource> engineSource_;
  bool removing_ = false;  // asked to go; it goes at the end of the step
};

}  // namespace bt
