#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace bt {

// A helicopter missile: damages the cars its trigger meets, knocks a
// pedestrian down, and explodes at its first solid contact.
class MissileScript : public Component {
 public:
  static constexpr const char* kTypeName = "MissileScript";

  Ref<Object> Explosion;  // effect template copied where the missile hits

  void OnCreate() override;
  void OnTriggerEnter(Collider& other) override;
  void OnCollision(const Collision& collision) override;

 private:
  Ref<Object> Missile;    // its own object
  bool Exploded = false;  // guards against a second explosion in the same step
};

}  // namespace bt
