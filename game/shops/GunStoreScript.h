#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace bt {

// The gun store entrance: lets the walking player in, tells a driver to get out first.
class GunStoreScript : public Component {
 public:
  static constexpr const char* kTypeName = "GunStoreScript";

  // --- shared members ---
  static inline Vec3 GunStoreEnterPointV3;      // world enter point, taken at scene start
  static inline float GunStoreTextTime = 1.5f;  // seconds left for the get-out-of-the-car message
  static inline bool EnteredGunStore = false;   // the player is inside
  static inline bool ShowGunStoreText = false;  // the message is showing
};

}  // namespace bt
