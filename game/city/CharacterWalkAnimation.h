#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace bt {

class ClipPlayer;
class Collider;
struct Collision;

// A pedestrian: walks straight ahead, turns a quarter turn at the turn markers,
// falls as a free body when a car, a bullet, a missile or a building hits it,
// and is removed once the player is far from where it lies.
class CharacterWalkAnimation : public Component {
 public:
  static constexpr const char* kTypeName = "CharacterWalkAnimation";

  Ref<Object> Character;                   // the pedestrian itself, set at start
  Ref<Object> Player;                      // "PlayerTransform", set at start
  Ref<ClipPlayer> CharacterMoveAnimation;  // the walk cycle, set at start
  float MovingForce = 100;                 // metres per second along its own forward axis
  float AnimationSpeed = 1;                // playback speed of the clip "Animation"
  bool StartHitTimer = false;              // the pedestrian is down
  float HitTimer = 0;                      // seconds to the next removal test

  void OnSceneStart() override;
  void OnFrame() override;
  void OnTriggerEnter(Collider& other) override;
  void OnCollision(const Collision& collision) override;

  // --- shared members ---
  static inline bool PedestrianHit = false;  // request: knock a pedestrian down

 private:
  void FallDown();
  // Pushes the fallen body: a blast from its own feet, then `push` newtons along
  // the world's forward axis at `height` metres above its feet.
  void Throw(float push, float height);
  // Falls, thrown with (push, height), and lies down.
  void KnockDown(float push, float height);
};

}  // namespace bt
