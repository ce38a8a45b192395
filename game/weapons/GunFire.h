#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace bt {

// A keyboard test gun: the T key fires a bullet from a marker along this
// object's forward axis.
class GunFire : public Component {
 public:
  static constexpr const char* kTypeName = "GunFire";

  // --- settings, wired by the scene ---
  Ref<Object> Bullet;           // template to copy
  Ref<Object> BulletsLocation;  // marker whose world position is the muzzle
  float BulletSpeed = 1;        // metres per second along this object's forward axis

  // --- steps ---
  void OnSceneStart() override;
  void OnFrame() override;

 private:
  Vec3 BulletLocation;  // muzzle position taken this frame
};

}  // namespace bt
