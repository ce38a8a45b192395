/*
 * Carries out renaming, activation, posing, reparenting and component attachment for a scene node,
 * keeping the scene's indexes and the derived values below it in step. Setters write local state
 * and then push the effect down: active flags through RefreshActive, poses by marking world poses
 * stale. World poses are worked out on the next read, pulling from the parent upward. World-space
 * setters convert into the parent's frame and go through the local pose.
 */
#include "engine/core/Object.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"

namespace bt {

// activeInHierarchy_ starts false, so the first RefreshActive that finds the object eligible
// counts as a change and notifies the scene.
Object::Object(Scene& scene, std::string name, uint64_t seq)
    : scene_(&scene), name_(std::move(name)), seq_(seq) {
  slot_ = HandleSlots::Acquire(this);
}

Object::~Object() {
  // The body runs before members are destroyed, so handles to this object already read empty while
  // its components' destructors run.
  HandleSlots::Release(slot_);
}

Runtime& Object::Rt() const {
  return scene_->Rt();
}

void Object::SetName(std::string name) {
  if (name == name_) return;
  // Unindexed while name_ still holds the old name, then indexed again under the new one.
  scene_->Unindex(*this);
  name_ = std::move(name);
  scene_->Index(*this);
}

std::string Object::Path() const {
  std::string path = name_;
  for (const Object* p = parent_; p; p = p->parent_) path = p->name_ + "/" + path;
  return path;
}

void Object::SetTag(std::string tag) {
  if (tag == tag_) return;
  scene_->UnindexTag(*this);
  tag_ = std::move(tag);
  scene_->IndexTag(*this);
}

void Object::SetLayer(int layer) {
  assert(layer >= 0 && layer < Layers::kCount);
  layer_ = layer;
}

void Object::SetActive(bool active) {
  if (active == activeSelf_) return;
  activeSelf_ = active;
  RefreshActive();
}

void Object::SetTemplate(bool isTemplate) {
  if (isTemplate == template_) return;
  template_ = isTemplate;
  RefreshActive();
}

void Object::RefreshActive() {
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
  // The parent's result is already combined, so one level up is enough. With activeSelf_ true
  // under an inactive parent, this gives false.
  bool now = parentActive && activeSelf_ && !template_ && !pendingRemoval_;
  bool changed = now != activeInHierarchy_;
  activeInHierarchy_ = now;
  if (changed) {
    for (auto& c : components_) {
      c->RefreshLive();
      c->OnActiveInHierarchyChanged();
    }
    if (now) scene_->ObjectBecameActive(*this);
  }
  // Children follow even when this object did not change: a child's own flag
  // may differ from what it last saw.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive();
}

// --- Pose ---

void Object::BumpPose() {
  ++poseVersion_;
  PoseChangedBelow();
}

// One walk down for both: the kept world poses go stale (a stale object's
// descendants are stale already, so the walk ends there), and objects with a
// pose note hear of it (the walk goes on only where one is below).
void Object::PoseChangedBelow() {
  bool wasStale = worldStale_;
  worldStale_ = true;
  // Told after the stale flag is set, so a listener reading Position() here gets the new pose, not
  // the kept one.
  if (poseNote_) scene_->TellPoseChanged(*this, poseNote_);
  for (Object* c : children_) {
    if ((!wasStale && !c->worldStale_) || c->notesBelow_ > 0) c->PoseChangedBelow();
  }
}

void Object::CountNotes(Object* from, int delta) {
  // A negative delta relies on unsigned wraparound: -1 becomes 0xffffffff, and 3 plus that is 2.
  for (Object* o = from; o; o = o->parent_) o->notesBelow_ += static_cast<uint32_t>(delta);
}

void Object::SetPoseNote(void* note) {
  // The counts move only when a note appears or disappears; swapping one note for another leaves
  // them alone.
  if ((note != nullptr) != (poseNote_ != nullptr)) CountNotes(this, note ? 1 : -1);
  poseNote_ = note;
}

void Object::UpdateWorld() const {
  if (!parent_) {
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
  } else {
    // Position() refreshes a stale parent first, and so on up the chain. A fresh object therefore
    // has fresh ancestors, which lets PoseChangedBelow stop early at stale ones.
    Vec3 parentPosition = parent_->Position();
    Quat parentRotation = parent_->Rotation();
    worldPosition_ = parentPosition + parentRotation * localPosition_;
    worldRotation_ = parentRotation * localRotation_;
  }
  worldStale_ = false;
}

uint32_t Object::PoseVersion() const {
  uint32_t v = 0;
  // A sum over the chain: own version 2 and parent's 3 give 5, and moving the parent gives 6
  // without touching this object.
  for (const Object* o = this; o; o = o->parent_) v += o->poseVersion_;
  return v;
}

void Object::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  BumpPose();
}

void Object::SetLocalRotation(Quat q) {
  // Kept at unit length because Quat::Inverse only negates x, y and z, which is the inverse for
  // unit quaternions alone.
  localRotation_ = q.Normalized();
  BumpPose();
}

void Object::SetPosition(Vec3 p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Object::SetRotation(Quat q) {
  // World rotation is parent * local, so local is the parent's inverse * world.
  SetLocalRotation(parent_ ? parent_->Rotation().Inverse() * q : q);
}

void Object::SetPositionAndRotation(Vec3 p, Quat q) {
  // Both locals first, then one change: what sits below is marked stale once.
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  localRotation_ = (parent_ ? parent_->Rotation().Inverse() * q : q).Normalized();
  BumpPose();
}

void Object::Translate(Vec3 delta, Space space) {
  Vec3 world = space == Space::Self ? Rotation() * delta : delta;
  SetPosition(Position() + world);
}

void Object::Rotate(Vec3 degrees, Space space) {
  Quat q = Quat::Euler(degrees);
  if (space == Space::Self) {
    // Multiplying on the right turns about the object's own axes; on the left, as below, about the
    // world's.
    SetLocalRotation(localRotation_ * q);
  } else {
    SetRotation(q * Rotation());
  }
}

void Object::Rotate(Vec3 axis, float degrees, Space space) {
  if (space == Space::Self) {
    SetLocalRotation(localRotation_ * Quat::AngleAxis(degrees, axis));
  } else {
    SetRotation(Quat::AngleAxis(degrees, axis) * Rotation());
  }
}

void Object::RotateAround(Vec3 point, Vec3 axis, float degrees) {
  Quat q = Quat::AngleAxis(degrees, axis);
  SetPosition(point + q * (Position() - point));
  SetRotation(q * Rotation());
}

void Object::LookAt(Vec3 target, Vec3 up) {
  Vec3 dir = target - Position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it was.
  if (dir.SqrLength() < 1e-12f) return;
  SetRotation(Quat::LookRotation(dir, up));
}

Vec3 Object::TransformPoint(Vec3 local) const {
  return Position() + Rotation() * local;
}
Vec3 Object::InverseTransformPoint(Vec3 world) const {
  return Rotation().Inverse() * (world - Position());
}
Vec3 Object::TransformDirection(Vec3 local) const {
  return Rotation() * local;
}
Vec3 Object::InverseTransformDirection(Vec3 world) const {
  return Rotation().Inverse() * world;
}

// --- Hierarchy ---

void Object::SetParent(Object* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  assert(!parent || &parent->GetScene() == scene_);
  // A cycle would keep the loops that climb parent_ until null, such as Path and Root, from
  // ending.
  assert(!parent || (parent != this && !parent->IsDescendantOf(*this)));
  // Read before unlinking, since a later read may go through the new parent.
  Vec3 worldPos = Position();
  Quat worldRot = Rotation();
  // The whole subtree's notes leave the old ancestors while parent_ still points to them, and join
  // the new ones after the switch.
  if (notesBelow_ > 0) CountNotes(parent_, -static_cast<int>(notesBelow_));
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  } else {
    scene_->RemoveRoot(*this);
  }
  parent_ = parent;
  if (notesBelow_ > 0) CountNotes(parent_, static_cast<int>(notesBelow_));
  scene_->Attach(*this, parent_);
  if (keepWorldPose) {
    SetPosition(worldPos);
    SetRotation(worldRot);
  } else {
    BumpPose();
  }
  RefreshActive();
}

Object* Object::Child(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[index];
}

Object* Object::FindChild(std::string_view path) const {
  const Object* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Object* next = nullptr;
    // The first child with the name wins, with no backtracking: if two are called "A", "A/B" looks
    // only in the first.
    for (Object* c : at->children_) {
      if (c->name_ == part) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
    if (slash == std::string_view::npos) break;
    path = path.substr(slash + 1);
  }
  // An empty path never leaves this object and gives null.
  return at == this ? nullptr : const_cast<Object*>(at);
}

bool Object::IsDescendantOf(const Object& ancestor) const {
  for (const Object* o = parent_; o; o = o->parent_) {
    if (o == &ancestor) return true;
  }
  return false;
}

Object& Object::Root() {
  Object* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

// --- Components ---

Component& Object::AddComponent(const ComponentType& type) {
  assert(type.create && "component class has no default constructor");
  std::unique_ptr<Component> c = type.create();
  c->type_ = &type;
  Component& ref = *c;
  AttachComponent(std::move(c));
  return ref;
}

void Object::AttachComponent(std::unique_ptr<Component> c) {
  c->object_ = this;
  c->slot_ = HandleSlots::Acquire(c.get());
  c->seq_ = scene_->nextSeq_++;
  // Taken before the move below empties c; the component is already in the list when the scene
  // hears of it.
  Component& ref = *c;
  components_.push_back(std::move(c));
  scene_->ComponentAdded(ref);
}

}  // namespace bt
