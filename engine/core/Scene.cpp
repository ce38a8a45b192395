#include "engine/core/Scene.h"

#include <algorithm>
#include <cassert>
#include <unordered_set>

#include "engine/core/ComponentType.h"

namespace bt {

namespace {

bool StepOrder(const Component* a, const Component* b) {
  int pa = a->Type().priority, pb = b->Type().priority;
  if (pa != pb) return pa < pb;
  return a->Sequence() < b->Sequence();
}

void InsertBySequence(std::vector<Object*>& list, Object* o) {
  auto at = std::upper_bound(list.begin(), list.end(), o, [](const Object* a, const Object* b) {
    return a->Sequence() < b->Sequence();
  });
  list.insert(at, o);
}

void Erase(std::vector<Object*>& list, const Object* o) {
  // The lists are sorted by sequence: a binary search, not a scan of every
  // "Untagged" object.
  auto it = std::lower_bound(list.begin(), list.end(), o, [](const Object* a, const Object* b) {
    return a->Sequence() < b->Sequence();
  });
  if (it != list.end() && *it == o) list.erase(it);
}

}  // namespace

Scene::Scene(Runtime& runtime, std::string name) : runtime_(&runtime), name_(std::move(name)) {}

Scene::~Scene() {
  closing_ = true;
  // Components hear OnRemove while the whole scene still stands, so colliders can
  // leave their physics world before any object is gone.
  for (auto& o : objects_) {
    for (auto& c : o->components_) {
      if (!c->removed_) {
        c->removed_ = true;
        c->RefreshLive();
        c->OnRemove();
      }
    }
  }
  // Children before parents does not matter: objects only point at each other.
  objects_.clear();
  extensions_.clear();
}

// --- Objects ---

Object& Scene::CreateObject(std::string name, Object* parent) {
  auto owned = std::unique_ptr<Object>(new Object(*this, std::move(name), nextSeq_++));
  Object& o = *owned;
  objects_.push_back(std::move(owned));
  Index(o);
  IndexTag(o);
  if (parent) {
    o.parent_ = parent;
    parent->children_.push_back(&o);
  } else {
    AddRoot(o);
  }
  o.RefreshActive();
  return o;
}

void Scene::Index(Object& o) {
  InsertBySequence(byName_[o.name_], &o);
}
void Scene::Unindex(Object& o) {
  Erase(byName_[o.name_], &o);
}
void Scene::IndexTag(Object& o) {
  InsertBySequence(byTag_[o.tag_], &o);
}
void Scene::UnindexTag(Object& o) {
  Erase(byTag_[o.tag_], &o);
}
void Scene::AddRoot(Object& o) {
  roots_.push_back(&o);
}
void Scene::RemoveRoot(Object& o) {
  Erase(roots_, &o);
}

Object* Scene::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  if (it == byName_.end()) return nullptr;
  for (Object* o : it->second) {
    if (o->ActiveInHierarchy()) return o;
  }
  return nullptr;
}

Object* Scene::FindWithTag(std::string_view tag) const {
  auto it = byTag_.find(std::string(tag));
  if (it == byTag_.end()) return nullptr;
  for (Object* o : it->second) {
    if (o->ActiveInHierarchy()) return o;
  }
  return nullptr;
}

std::vector<Object*> Scene::FindAllWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  auto it = byTag_.find(std::string(tag));
  if (it == byTag_.end()) return out;
  for (Object* o : it->second) {
    if (o->ActiveInHierarchy()) out.push_back(o);
  }
  return out;
}

std::vector<Object*> Scene::FindAll(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  if (it == byName_.end()) return {};
  return it->second;
}

Object* Scene::FindPath(std::string_view path, bool* ambiguous) const {
  if (ambiguous) *ambiguous = false;
  size_t slash = path.find('/');
  std::vector<Object*> heads = FindAll(path.substr(0, slash));
  if (heads.empty()) return nullptr;
  if (heads.size() > 1) {
    if (ambiguous) *ambiguous = true;
    return nullptr;
  }
  if (slash == std::string_view::npos) return heads[0];
  return heads[0]->FindChild(path.substr(slash + 1));
}

// --- Components and their life cycle ---

void Scene::ComponentAdded(Component& c) {
  if (c.object_->ActiveInHierarchy() && started_) Create(c);
}

void Scene::ObjectBecameActive(Object& o) {
  if (!started_) return;
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (!c.created_)
      Create(c);
    else if (!c.started_)
      QueueStart(c);
  }
}

void Scene::Create(Component& c) {
  if (c.created_ || c.removed_) return;
  c.created_ = true;
  if (c.type_->Has(kStepCreate)) {
    Step outer = step_;
    if (outer == Step::None) step_ = Step::Create;
    c.OnCreate();
    step_ = outer;
  }
  QueueStart(c);
}

void Scene::QueueStart(Component& c) {
  if (c.startQueued_ || c.started_ || c.removed_) return;
  // Only enabled components on objects active in the hierarchy start; others wait
  // for SetEnabled or the object's activation to queue them again.
  if (!c.enabled_ || !c.object_->ActiveInHierarchy()) return;
  c.startQueued_ = true;
  pendingStart_.push_back(&c);
}

void Scene::Start() {
  assert(!started_);
  started_ = true;
  step_ = Step::Create;
  // Everything loaded so far, in scene order; priorities order the steps.
  std::vector<Component*> creates;
  for (auto& o : objects_) {
    if (!o->ActiveInHierarchy()) continue;
    for (auto& c : o->components_) creates.push_back(c.get());
  }
  std::stable_sort(creates.begin(), creates.end(), StepOrder);
  for (Component* c : creates) {
    if (c->object_->ActiveInHierarchy()) Create(*c);
  }
  step_ = Step::None;
  FlushRemovals();
  RunPendingStarts();
}

void Scene::RunPendingStarts() {
  // A scene start may copy or activate objects; their starts run in this loop too.
  while (!pendingStart_.empty()) {
    std::vector<Component*> batch;
    batch.swap(pendingStart_);
    std::stable_sort(batch.begin(), batch.end(), StepOrder);
    step_ = Step::SceneStart;
    for (Component* c : batch) {
      c->startQueued_ = false;
      if (c->removed_ || c->started_) continue;
      // Switched off (or its object deactivated) since it was queued.
      if (!c->enabled_ || !c->object_->ActiveInHierarchy()) continue;
      c->started_ = true;
      if (c->type_->Has(kStepSceneStart)) c->OnSceneStart();
      c->RefreshLive();
      JoinStepLists(*c);
    }
    step_ = Step::None;
    FlushRemovals();
  }
}

void Scene::JoinStepLists(Component& c) {
  const ComponentType& t = *c.type_;
  if (t.Has(kStepPhysics)) physicsList_.incoming.push_back(&c);
  if (t.Has(kStepFrame)) frameList_.incoming.push_back(&c);
  if (t.Has(kStepIK)) ikList_.incoming.push_back(&c);
  if (t.Has(kStepAfterFrame)) afterFrameList_.incoming.push_back(&c);
}

void Scene::StepList::Merge() {
  if (hasRemoved) {
    items.erase(
        std::remove_if(items.begin(), items.end(), [](Component* c) { return c->removed_; }),
        items.end());
    hasRemoved = false;
  }
  if (incoming.empty()) return;
  std::stable_sort(incoming.begin(), incoming.end(), StepOrder);
  size_t mid = items.size();
  items.insert(items.end(), incoming.begin(), incoming.end());
  std::inplace_merge(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(mid), items.end(),
                     StepOrder);
  incoming.clear();
}

void Scene::Dispatch(StepList& list, Step step, void (Component::*fn)()) {
  list.Merge();
  step_ = step;
  // Components that join during the step wait in `incoming` until the next one.
  for (Component* c : list.items) {
    if (c->live_) (c->*fn)();
  }
  step_ = Step::None;
  FlushRemovals();
}

void Scene::RunPhysicsStep() {
  Dispatch(physicsList_, Step::Physics, &Component::OnPhysicsStep);
}
void Scene::RunFrame() {
  Dispatch(frameList_, Step::Frame, &Component::OnFrame);
}
void Scene::RunAfterFrame() {
  Dispatch(afterFrameList_, Step::AfterFrame, &Component::OnAfterFrame);
}

void Scene::RunIKPass() {
  ikList_.Merge();
  step_ = Step::IK;
  for (Component* c : ikList_.items) {
    if (c->live_) c->OnIKPass(0);
  }
  step_ = Step::None;
  FlushRemovals();
}

// --- Removal ---

void Scene::Remove(Object& object) {
  if (object.pendingRemoval_) return;
  removeObjects_.push_back(&object);
  if (step_ == Step::None) FlushRemovals();
}

void Scene::Remove(Object& object, float delaySeconds) {
  if (delaySeconds <= 0) {
    Remove(object);
    return;
  }
  delayed_.push_back({Ref<Object>(&object), delaySeconds});
}

void Scene::Remove(Component& component) {
  // On an object already being removed it goes with the object.
  if (component.removed_ || component.object_->pendingRemoval_) return;
  removeComponents_.push_back(&component);
  if (step_ == Step::None) FlushRemovals();
}

void Scene::UpdateTimers(float deltaTime) {
  if (delayed_.empty()) return;
  std::vector<Object*> due;
  for (DelayedRemoval& d : delayed_) {
    d.remaining -= deltaTime;
    if (d.remaining <= 0 && d.target) due.push_back(d.target.Get());
  }
  delayed_.erase(
      std::remove_if(delayed_.begin(), delayed_.end(),
                     [](const DelayedRemoval& d) { return d.remaining <= 0 || !d.target; }),
      delayed_.end());
  // Queued together: removing one at a time could free a child that is also due.
  for (Object* o : due) removeObjects_.push_back(o);
  FlushRemovals();
}

void Scene::FlushRemovals() {
  // OnRemove hooks may ask for more removals (a trigger leave that removes
  // something); keep going until nothing is left. They run as a notification, so
  // what they ask for queues for this loop instead of freeing objects under it.
  Step outer = step_;
  if (outer == Step::None) step_ = Step::Notify;
  while (!removeObjects_.empty() || !removeComponents_.empty()) {
    std::vector<Component*> asked;
    asked.swap(removeComponents_);
    // A component asked for twice in one step is removed once.
    std::vector<Component*> comps;
    for (Component* c : asked) {
      if (c->removed_) continue;
      c->removed_ = true;
      c->RefreshLive();
      c->OnRemove();
      comps.push_back(c);
    }

    std::vector<Object*> objs;
    objs.swap(removeObjects_);
    std::unordered_set<Object*> doomed;
    std::vector<Object*> tops;
    for (Object* o : objs) {
      if (o->pendingRemoval_) continue;
      // Mark the whole hierarchy first so nothing in it runs or is found again.
      o->ForEachInHierarchy([&](Object& x) {
        x.pendingRemoval_ = true;
        doomed.insert(&x);
      });
      tops.push_back(o);
    }
    for (Object* o : tops) o->RefreshActive();
    for (Object* o : tops) {
      o->ForEachInHierarchy([](Object& x) {
        for (auto& c : x.components_) {
          if (!c->removed_) {
            c->removed_ = true;
            c->RefreshLive();
            c->OnRemove();
          }
        }
      });
    }
    DropFromLists(doomed, comps);
    for (Component* c : comps) {
      if (doomed.count(c->object_)) continue;
      auto& list = c->object_->components_;
      list.erase(std::find_if(list.begin(), list.end(),
                              [&](const std::unique_ptr<Component>& p) { return p.get() == c; }));
    }
    if (doomed.empty()) continue;
    for (Object* o : tops) {
      if (o->parent_ && doomed.count(o->parent_)) continue;
      if (o->parent_) {
        auto& siblings = o->parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), o));
      } else {
        RemoveRoot(*o);
      }
    }
    std::vector<std::unique_ptr<Object>> freed;
    for (auto& p : objects_) {
      if (doomed.count(p.get())) {
        Unindex(*p);
        UnindexTag(*p);
        freed.push_back(std::move(p));
      }
    }
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
    // Components go before their objects so their destructors may still look at them.
    for (auto& x : freed) x->components_.clear();
  }
  step_ = outer;
}

void Scene::DropFromLists(const std::unordered_set<Object*>& doomed,
                          const std::vector<Component*>& comps) {
  auto gone = [&](Component* c) {
    return c->removed_ &&
           (doomed.count(c->object_) || std::find(comps.begin(), comps.end(), c) != comps.end());
  };
  for (StepList* l : {&physicsList_, &frameList_, &ikList_, &afterFrameList_}) {
    l->items.erase(std::remove_if(l->items.begin(), l->items.end(), gone), l->items.end());
    l->incoming.erase(std::remove_if(l->incoming.begin(), l->incoming.end(), gone),
                      l->incoming.end());
  }
  pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), gone),
                      pendingStart_.end());
}

// --- Copies ---

Object& Scene::Copy(const Object& original, Object* parent) {
  if (parent) return CopyPlaced(original, parent, nullptr, nullptr);
  Vec3 position = original.Position();
  Quat rotation = original.Rotation();
  return CopyPlaced(original, nullptr, &position, &rotation);
}

Object& Scene::Copy(const Object& original, Vec3 position, Quat rotation, Object* parent) {
  return CopyPlaced(original, parent, &position, &rotation);
}

Object& Scene::CopyPlaced(const Object& original, Object* parent, const Vec3* position,
                          const Quat* rotation) {
  std::unordered_map<const Object*, Object*> map;
  Object& root = CopyHierarchy(original, parent, map);
  root.SetName(original.name_ + "(Clone)");
  root.template_ = false;
  if (position) root.SetPosition(*position);
  if (rotation) root.SetRotation(*rotation);
  for (auto& [from, to] : map) {
    for (auto& c : to->components_) RemapReferences(*c, map);
  }
  // Activity last: creation steps see a complete copy.
  root.RefreshActive();
  return root;
}

Object& Scene::CopyHierarchy(const Object& original, Object* parent,
                             std::unordered_map<const Object*, Object*>& map) {
  auto owned = std::unique_ptr<Object>(new Object(*this, original.name_, nextSeq_++));
  Object& o = *owned;
  objects_.push_back(std::move(owned));
  o.tag_ = original.tag_;
  o.layer_ = original.layer_;
  o.activeSelf_ = original.activeSelf_;
  o.template_ = original.template_ && map.size() > 0;
  o.localPosition_ = original.localPosition_;
  o.localRotation_ = original.localRotation_;
  o.scale_ = original.scale_;
  // Inactive until the whole copy exists; Copy() refreshes activity at the end.
  o.pendingRemoval_ = false;
  o.activeInHierarchy_ = false;
  Index(o);
  IndexTag(o);
  if (parent) {
    o.parent_ = parent;
    parent->children_.push_back(&o);
  } else {
    AddRoot(o);
  }
  map[&original] = &o;
  // Components join without creation steps; they run when the copy becomes active.
  for (const auto& c : original.components_) {
    if (c->removed_) continue;
    std::unique_ptr<Component> copy = CopyComponent(*c);
    copy->object_ = &o;
    copy->slot_ = HandleSlots::Acquire(copy.get());
    copy->seq_ = nextSeq_++;
    o.components_.push_back(std::move(copy));
  }
  for (const Object* child : original.children_) CopyHierarchy(*child, &o, map);
  return o;
}

std::unique_ptr<Component> Scene::CopyComponent(const Component& c) {
  const ComponentType& type = *c.type_;
  std::unique_ptr<Component> copy;
  if (type.copy) {
    copy = type.copy(c);
  } else {
    copy = type.create();
    copy->enabled_ = c.enabled_;
    for (const FieldInfo& f : type.fields) f.copyValue(*copy, c);
  }
  copy->type_ = &type;
  return copy;
}

namespace {

void RemapOne(RefBase& ref, FieldKind kind, const std::unordered_map<const Object*, Object*>& map) {
  void* raw = ref.Raw();
  if (!raw) return;
  if (kind == FieldKind::ObjectRef) {
    auto it = map.find(static_cast<Object*>(raw));
    if (it != map.end()) {
      Ref<Object> r(it->second);
      ref = r;
    }
    return;
  }
  auto* target = static_cast<Component*>(raw);
  auto it = map.find(&target->GetObject());
  if (it == map.end()) return;
  // Same position among the components of the copied object.
  const auto& from = target->GetObject().Components();
  const auto& to = it->second->Components();
  for (size_t i = 0; i < from.size() && i < to.size(); ++i) {
    if (from[i].get() == target) {
      Ref<Component> r(to[i].get());
      ref = r;
      return;
    }
  }
}

}  // namespace

void Scene::RemapReferences(Component& copy,
                            const std::unordered_map<const Object*, Object*>& map) {
  for (const FieldInfo& f : copy.type_->fields) {
    if (f.kind == FieldKind::ObjectRef || f.kind == FieldKind::ComponentRef) {
      RemapOne(f.Get<RefBase>(copy), f.kind, map);
    } else if (f.eachRef) {
      f.eachRef(copy, [&](RefBase& r) { RemapOne(r, f.elementKind, map); });
    }
  }
}

}  // namespace bt
