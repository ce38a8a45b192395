#pragma once

#include "engine/core/Math.h"

namespace bt {

class Object;
class Scene;

// Where a player leaving `car` stands: on `door` (the car's exit position) when
// that spot is free, else on the free spot a metre out from the car's body,
// beside it, behind or ahead, nearest the door; on `door` when none is free.
// A spot is free when nothing solid stands in the player's capsule there or
// between it and the car, and the capsule is clear of the car's own body (a car
// on its side puts its door spot in the ground or in its own roof).
Vec3 CarExitSpot(Scene& scene, const Object& car, Vec3 door);

}  // namespace bt
