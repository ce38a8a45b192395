#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace bt {

class Collider;
class Object;
class RigidBody;

// One point where two solid colliders touch, seen from the side that hears it.
struct ContactPoint {
  Vec3 point;
  // Points from the other collider toward this one: the way this side is pushed.
  Vec3 normal;
  // Negative while the shapes overlap.
  float separation = 0;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// A contact that began during the last physics step. The pointers are valid for
// the duration of the notification only.
struct Collision {
  Collider* collider = nullptr;    // the other collider
  Object* object = nullptr;        // the other collider's object
  RigidBody* rigidBody = nullptr;  // the other side's body, if it has one
  Collider* thisCollider = nullptr;
  // Velocity of the other side relative to this one at the first contact point.
  Vec3 relativeVelocity;
  std::vector<ContactPoint> contacts;
};

}  // namespace bt
