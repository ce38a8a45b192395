#pragma once

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace bt {

struct Collision;

// A fired bullet: at its first contact it damages the car it hit, plays the hit
// sound (not on traffic cars) and is gone. The scene's template "RealBullet"
// itself survives contacts.
class Bullet : public Component {
 public:
  static constexpr const char* kTypeName = "Bullet";

  // --- settings ---
  AudioClip BulletSound;  // hit sound

  // --- steps ---
  void OnCollision(const Collision& collision) override;

  // --- shared members ---
  static inline int GunDamge = 10;  // damage a bullet does to a car's CarTotals

 private:
  Ref<Object> hitSound_;  // the last hit-sound object this bullet made
  // A fired copy ends at its first contact; the physics step may report more
  // contacts of the same step before the removal takes effect.
  bool spent_ = false;
};

}  // namespace bt
