#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/Label.h"
#include "game/shops/StoreEntrance.h"

namespace bt {

// The gun store entrance: lets the walking player in, tells a driver to get out first.
class GunStoreScript : public StoreEntrance {
 public:
  static constexpr const char* kTypeName = "GunStoreScript";

  // --- settings, wired by the scene ---
  Ref<Object> Player;              // moved inside on entering
  Ref<Object> GunObjects;          // the weapons for sale; off until the player first enters
  Ref<Object> GunStoreEnterPoint;  // where the player stands after entering
  Ref<Label> GunStoreText;         // the get-out-of-the-car message

  // --- steps: scene start, trigger and frame, as every store entrance ---

  // --- shared members ---
  static inline Vec3 GunStoreEnterPointV3;      // world enter point, taken at scene start
  static inline float GunStoreTextTime = 1.5f;  // seconds left for the get-out-of-the-car message
  static inline bool EnteredGunStore = false;   // the player is inside
  static inline bool ShowGunStoreText = false;  // the message is showing

 protected:
  const Twin& Table() const override;
  Parts Wired() const override;
};

}  // namespace bt
