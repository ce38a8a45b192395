#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/Label.h"
#include "game/shops/StoreEntrance.h"

namespace bt {

// The garage entrance: lets the walking player in, tells a driver to get out first.
class GarageScript : public StoreEntrance {
 public:
  static constexpr const char* kTypeName = "GarageScript";

  // --- settings, wired by the scene ---
  Ref<Object> Player;            // moved inside on entering
  Ref<Object> GarageCars;        // the cars for sale; off until the player first enters
  Ref<Object> GarageEnterPoint;  // where the player stands after entering
  Ref<Label> GarageText;         // the get-out-of-the-car message

  // --- steps: scene start, trigger and frame, as every store entrance ---

  // --- shared members ---
  static inline Vec3 GarageEnterPointV3;      // world enter point, taken at scene start
  static inline float GarageTextTime = 1.5f;  // seconds left for the get-out-of-the-car message
  static inline bool EnteredGarage = false;   // the player is inside
  static inline bool ShowGarageText = false;  // the message is showing

 protected:
  const Twin& Table() const override;
  Parts Wired() const override;
};

}  // namespace bt
