/*
 * Passes a collider's life events on to its scene's BodySync. Creation registers it; later events
 * are forwarded only while link_ holds a record.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsWorld.h"

namespace bt {

namespace {
physics::BulletWorld& WorldOf(Component& c) {
  return c.GetScene().Extension<PhysicsWorld>().Internals();
}
}  // namespace

RigidBody* Collider::AttachedRigidBody() const {
  // A collider without a record also gives nullptr, just like static geometry.
  if (!link_.record || !link_.record->body) return nullptr;
  return link_.record->body->component;
}

void Collider::OnCreate() {
  WorldOf(*this).Bodies().AddCollider(*this);
}

void Collider::OnEnabledChanged() {
  if (link_.record) WorldOf(*this).Bodies().ColliderLiveChanged(*this);
}

void Collider::OnActiveInHierarchyChanged() {
  if (link_.record) WorldOf(*this).Bodies().ColliderLiveChanged(*this);
}

void Collider::OnRemove() {
  // Once BodySync::Leave has cut the link, removal has nothing left to undo.
  if (link_.record) WorldOf(*this).Bodies().RemoveCollider(*this);
}

}  // namespace bt
