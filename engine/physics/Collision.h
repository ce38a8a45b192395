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
//
// The other side is named twice, because a body's colliders often sit on its
// children: for a car hit by this one, `colliderObject` is its child
// "CarCollider" and `bodyObject` is the car itself. A rule about what was hit
// (a bullet's target part) reads the collider's object; a rule about who hit
// (car against car) reads the body's object.
struct Collision {
  Collider* collider = nullptr;  // the other collider
  // The object the other collider sits on.
  Object* colliderObject = nullptr;
  // The object that carries the other side's rigid body; for a collider without
  // a body (static world geometry) the collider's own object.
  Object* bodyObject = nullptr;
  RigidBody* rigidBody = nullptr;  // the other side's body, if it has one
  Collider* thisCollider = nullptr;
  // Velocity of the other side relative to this one at the first contact point.
  Vec3 relativeVelocity;
  // How hard the two met: the speed, m/s, at which they closed along the first
  // contact's normal (0 for a touch that was not closing). What an impact's
  // sound and damage scale with; a scrape along a wall is fast but soft.
  float impactSpeed = 0;
  std::vector<ContactPoint> contacts;
};

}  // namespace bt
