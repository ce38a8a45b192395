#pragma once

#include "engine/core/Math.h"

namespace bt {

class Object;
class RigidBody;

// What the two helicopter cameras share: the speed effects and the chase pose.
namespace chase {

// The sideways-speed tilt, eased toward twice the vehicle's sideways speed
// (kept to ±35) at 2 per second.
float EaseTilt(float tiltAngle, const Object& vehicle, const RigidBody& body, float dt);

// Field of view, degrees: `minimumFOV` at rest, `maximumFOV` at 50 m/s and above.
float SpeedFieldOfView(float minimumFOV, float maximumFOV, const RigidBody& body);

// Puts the camera `distance` behind the vehicle along the horizontal direction
// of `heading` (degrees), at world height `height`, looking at the point
// `heightOffset` above the vehicle, rolled by `roll` degrees.
void Place(Object& camera, const Object& vehicle, float heading, float height, float distance,
           float heightOffset, float roll);

}  // namespace chase

}  // namespace bt
