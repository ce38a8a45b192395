// Rigid bodies and colliders: records made and dropped with their components,
// and queued for the structure pass when something about them changes.

#include "engine/physics/BodySync.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"

namespace bt::physics {

namespace {

// Compares the addresses of the type objects, so only exactly these three types match. Anything
// else becomes Other and takes the slower but general path in SameShape.
ColliderClass ClassOf(const Collider& c) {
  const ComponentType& t = c.Type();
  if (&t == &TypeOf<BoxCollider>()) return ColliderClass::Box;
  if (&t == &TypeOf<SphereCollider>()) return ColliderClass::Sphere;
  if (&t == &TypeOf<CapsuleCollider>()) return ColliderClass::Capsule;
  return ColliderClass::Other;
}

}  // namespace

BodySync::~BodySync() = default;

// Takes everything out of the Bullet world and cuts the components' links to their records. The
// records stay in the lists; a component that outlives them finds a null link, so its later remove
// or live-change calls return at once.
void BodySync::Leave() {
  for (auto& b : bodies_) {
    if (b->inWorld) world_.Dynamics().removeRigidBody(b->body.get());
    b->inWorld = false;
    if (b->component) b->component->link_.record = nullptr;
  }
  for (auto& c : colliders_) {
    if (c->inWorld) world_.Dynamics().removeCollisionObject(c->object3d.get());
    c->inWorld = false;
    if (c->collider) c->collider->link_.record = nullptr;
  }
}

// --- Colliders ---

void BodySync::AddCollider(Collider& c) {
  // A component has at most one record, so adding it twice does nothing.
  if (c.link_.record) return;
  auto rec = std::make_unique<ColliderRecord>();
  rec->owner = &world_;
  rec->collider = &c;
  rec->object = &c.GetObject();
  rec->shapeClass = ClassOf(c);
  world_.Pairs().Join(*rec);
  // Room for the pairs a collider usually has, so meeting them allocates nothing.
  rec->pairKeys.reserve(8);
  rec->live = c.IsActiveAndEnabled();
  rec->index = colliders_.size();
  c.link_.record = rec.get();
  world_.Notes().Watch(*rec);
  // The record lives on the heap, so the link set above stays valid when the list grows. After the
  // move rec is empty, hence the access through back() below.
  colliders_.push_back(std::move(rec));
  MarkDirty(*colliders_.back());
}

void BodySync::ColliderLiveChanged(Collider& c) {
  ColliderRecord* rec = c.link_.record;
  if (!rec) return;
  bool now = c.IsActiveAndEnabled();
  // Only a real change goes on; a repeated notice would otherwise end the trigger pairs and
  // rebuild the collider for nothing.
  if (now == rec->live) return;
  rec->live = now;
  // The collider left the world: its trigger pairs end; the leaves are reported
  // with the next step's reports, when both colliders still exist.
  if (!now) world_.Pairs().EndPairsOf(*rec, false);
  MarkDirty(*rec);
}

void BodySync::RemoveCollider(Collider& c) {
  ColliderRecord* rec = c.link_.record;
  if (!rec) return;
  rec->live = false;
  // The collider is about to be destroyed: whoever shares a trigger with it
  // hears the leave now, while it can still be named.
  world_.Pairs().EndPairsOf(*rec, true);
  // Order matters: Detach needs the shape to take it out of the compound, DropObject takes the
  // collision object out of the world, and only then may the record leave its list.
  Detach(*rec);
  DropObject(*rec);
  ReleaseCollider(*rec);
  c.link_.record = nullptr;
}

void BodySync::ReleaseCollider(ColliderRecord& c) {
  world_.Notes().Unwatch(c);
  dirtyColliders_.Forget(c);
  world_.Pairs().Leave(c);
  SwapRemove(colliders_, c);
}

// --- Bodies ---

void BodySync::AddBody(RigidBody& b) {
  if (b.link_.record) return;
  auto rec = std::make_unique<BodyRecord>();
  rec->owner = &world_;
  rec->component = &b;
  rec->object = &b.GetObject();
  // Live follows the object's active state alone; unlike a collider, a body has no enabled state
  // checked here.
  rec->live = rec->object->ActiveInHierarchy();
  rec->index = bodies_.size();
  b.link_.record = rec.get();
  world_.Notes().Watch(*rec);
  bodies_.push_back(std::move(rec));
  BodyRecord& body = *bodies_.back();
  MarkDirty(body);
  // Colliders and wheels below may have belonged to another body (or to none).
  for (Collider* c : body.object->GetComponentsInChildren<Collider>(true)) {
    if (c->link_.record) MarkDirty(*c->link_.record);
  }
  for (WheelCollider* w : body.object->GetComponentsInChildren<WheelCollider>(true))
    world_.Vehicles().MarkDirty(*w);
}

void BodySync::BodyLiveChanged(RigidBody& b) {
  BodyRecord* rec = b.link_.record;
  if (!rec) return;
  bool now = rec->object->ActiveInHierarchy();
  if (now == rec->live) return;
  rec->live = now;
  // Nothing leaves the world here: RebuildBody takes the body and its triggers out when it finds
  // the record no longer live.
  MarkDirty(*rec);
}

void BodySync::RemoveBody(RigidBody& b) {
  BodyRecord* rec = b.link_.record;
  if (!rec) return;
  // Cleared first so that FindBody no longer hands out this record to colliders looking for a
  // body.
  rec->live = false;
  DetachAll(*rec);
  ReleaseBody(*rec);
  b.link_.record = nullptr;
}

void BodySync::DetachAll(BodyRecord& b) {
  // Colliders and wheels that stay in the scene find their new body (or become
  // static geometry) at the next sync.
  std::vector<ColliderRecord*> attached = b.solids;
  attached.insert(attached.end(), b.triggers.begin(), b.triggers.end());
  // Walks a copy because Detach erases each collider from the solids or triggers list it is in.
  for (ColliderRecord* c : attached) {
    Detach(*c);
    DropObject(*c);
    if (c->live) MarkDirty(*c);
  }
  world_.Vehicles().DetachWheels(b);
}

void BodySync::ReleaseBody(BodyRecord& b) {
  world_.Notes().Unwatch(b);
  teleported_.Forget(b);
  sped_.Forget(b);
  world_.Vehicles().ForgetBody(b);
  if (b.inWorld) world_.Dynamics().removeRigidBody(b.body.get());
  b.inWorld = false;
  dirtyBodies_.Forget(b);
  SwapRemove(bodies_, b);
}

// --- Queued for the structure pass ---

void BodySync::MarkDirty(ColliderRecord& c) {
  dirtyColliders_.Add(c);
}

void BodySync::MarkDirty(BodyRecord& b) {
  dirtyBodies_.Add(b);
}

void BodySync::ResolveDirtyColliders() {
  dirtyColliders_.Drain([this](ColliderRecord& c) { ResolveCollider(c); });
  AddStaticsSpread();
}

void BodySync::RebuildDirtyBodies(float dt) {
  dirtyBodies_.Drain([this, dt](BodyRecord& b) { RebuildBody(b, dt); });
}

// The search starts at the object itself and ends at the first RigidBody, live or not. A collider
// under an inactive inner body therefore gets null and is not handed on to an outer body.
BodyRecord* BodySync::FindBody(Object& o) const {
  for (Object* p = &o; p; p = p->Parent()) {
    if (RigidBody* rb = p->GetComponent<RigidBody>()) {
      BodyRecord* rec = rb->link_.record;
      return rec && rec->live ? rec : nullptr;
    }
  }
  return nullptr;
}

}  // namespace bt::physics
