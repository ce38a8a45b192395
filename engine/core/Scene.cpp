#include "engine/core/Scene.h"

#include <algorithm>
#include <cassert>

#include "engine/core/ComponentType.h"

namespace bt {

namespace {

bool StepOrder(const Component* a, const Component* b) {
  int pa = a->Type().priority, pb = b->Type().priority;
  if (pa != pb) return pa < pb;
  return a->Sequence() < b->Sequence();
}

bool BySequence(const Object* a, const Object* b) {
  return a->Sequence() < b->Sequence();
}

// Holes are closed once they are this many and half of a list: a removal then
// costs a constant on average, whatever the size of the scene.
constexpr size_t kFewHoles = 32;
bool ManyHoles(size_t holes, size_t size) {
  return holes > kFewHoles && holes * 2 > size;
}

}  // namespace

Scene::Scene(Runtime& runtime, std::string name) : runtime_(&runtime), name_(std::move(name)) {
  physicsList_.which = 0;
  frameList_.which = 1;
  ikList_.which = 2;
  afterFrameList_.which = 3;
}

Scene::~Scene() {
  closing_ = true;
  // Components hear OnRemove while the whole scene still stands, so colliders can
  // leave their physics world before any object is gone.
  for (auto& o : objects_) {
    if (!o) continue;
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
  o.sceneIndex_ = static_cast<uint32_t>(objects_.size());
  objects_.push_back(std::move(owned));
  Index(o);
  IndexTag(o);
  Attach(o, parent);
  o.RefreshActive();
  return o;
}

void Scene::Insert(IndexList& list, Object& o) {
  auto at = std::upper_bound(list.entries.begin(), list.entries.end(), o.Sequence(),
                             [](uint64_t seq, const IndexEntry& e) { return seq < e.seq; });
  list.entries.insert(at, {o.Sequence(), &o});
}

void Scene::Erase(IndexList& list, Object& o) {
  // Sorted by sequence: a binary search, not a scan of every "Untagged"
  // object. A hole of the same object (renamed back) may come first.
  auto it = std::lower_bound(list.entries.begin(), list.entries.end(), o.Sequence(),
                             [](const IndexEntry& e, uint64_t seq) { return e.seq < seq; });
  for (; it != list.entries.end() && it->seq == o.Sequence(); ++it) {
    if (it->object != &o) continue;
    it->object = nullptr;
    ++list.holes;
    break;
  }
  if (ManyHoles(list.holes, list.entries.size())) {
    std::erase_if(list.entries, [](const IndexEntry& e) { return !e.object; });
    list.holes = 0;
  }
}

const Scene::IndexList* Scene::Lookup(const NameIndex& index, std::string_view key) {
  auto it = index.find(key);
  return it == index.end() ? nullptr : &it->second;
}

void Scene::Index(Object& o) {
  Insert(byName_[o.name_], o);
}
void Scene::Unindex(Object& o) {
  Erase(byName_[o.name_], o);
}
void Scene::IndexTag(Object& o) {
  Insert(byTag_[o.tag_], o);
}
void Scene::UnindexTag(Object& o) {
  Erase(byTag_[o.tag_], o);
}

void Scene::Attach(Object& o, Object* parent) {
  o.parent_ = parent;
  if (parent) {
    parent->children_.push_back(&o);
  } else {
    o.rootIndex_ = static_cast<uint32_t>(roots_.size());
    roots_.push_back(&o);
  }
}

void Scene::RemoveRoot(Object& o) {
  assert(o.rootIndex_ < roots_.size() && roots_[o.rootIndex_] == &o);
  roots_[o.rootIndex_] = nullptr;
  o.rootIndex_ = Object::kNotARoot;
  ++rootHoles_;
  if (ManyHoles(rootHoles_, roots_.size())) Roots();
}

const std::vector<Object*>& Scene::Roots() const {
  if (rootHoles_ > 0) {
    std::erase(roots_, nullptr);
    for (size_t i = 0; i < roots_.size(); ++i) roots_[i]->rootIndex_ = static_cast<uint32_t>(i);
    rootHoles_ = 0;
  }
  return roots_;
}

Object* Scene::Find(std::string_view name) const {
  if (const IndexList* list = Lookup(byName_, name)) {
    for (const IndexEntry& e : list->entries) {
      if (e.object && e.object->ActiveInHierarchy()) return e.object;
    }
  }
  return nullptr;
}

Object* Scene::FindWithTag(std::string_view tag) const {
  if (const IndexList* list = Lookup(byTag_, tag)) {
    for (const IndexEntry& e : list->entries) {
      if (e.object && e.object->ActiveInHierarchy()) return e.object;
    }
  }
  return nullptr;
}

Scene::TagHandle Scene::FindTag(std::string_view tag) {
  // A tag no object carries yet gets its (empty) list now, so the handle holds.
  auto it = byTag_.find(tag);
  if (it == byTag_.end()) it = byTag_.emplace(std::string(tag), IndexList()).first;
  return {&it->second};
}

Object* Scene::FindWithTag(TagHandle tag) const {
  if (!tag.list) return nullptr;
  for (const IndexEntry& e : static_cast<const IndexList*>(tag.list)->entries) {
    if (e.object && e.object->ActiveInHierarchy()) return e.object;
  }
  return nullptr;
}

std::vector<Object*> Scene::FindAllWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  if (const IndexList* list = Lookup(byTag_, tag)) {
    for (const IndexEntry& e : list->entries) {
      if (e.object && e.object->ActiveInHierarchy()) out.push_back(e.object);
    }
  }
  return out;
}

std::vector<Object*> Scene::FindAll(std::string_view name) const {
  std::vector<Object*> out;
  if (const IndexList* list = Lookup(byName_, name)) {
    for (const IndexEntry& e : list->entries) {
      if (e.object) out.push_back(e.object);
    }
  }
  return out;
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
  ListByType(c);
  if (c.object_->ActiveInHierarchy() && started_) Create(c);
}

bool Scene::InSceneOrder(const Component* a, const Component* b) {
  uint64_t oa = a->object_->seq_, ob = b->object_->seq_;
  if (oa != ob) return oa < ob;
  return a->seq_ < b->seq_;
}

void Scene::ListByType(Component& c) {
  uint32_t index = c.type_->index;
  assert(index > 0 && "component type made outside TypeOf");
  if (byType_.size() <= index) byType_.resize(index + 1);
  std::vector<TypeEntry>& entries = byType_[index].entries;
  TypeEntry entry{c.object_->seq_, c.seq_, &c};
  auto later = [](const TypeEntry& a, const TypeEntry& b) {
    return a.objectSeq != b.objectSeq ? a.objectSeq < b.objectSeq : a.seq < b.seq;
  };
  size_t at = entries.size();
  // Usually last (a new object); a component added to an older object goes in its place.
  if (!entries.empty() && later(entry, entries.back()))
    at = static_cast<size_t>(std::upper_bound(entries.begin(), entries.end(), entry, later) -
                             entries.begin());
  entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(at), entry);
  for (size_t i = at; i < entries.size(); ++i) {
    if (entries[i].component) entries[i].component->typeSlot_ = static_cast<uint32_t>(i);
  }
}

void Scene::UnlistByType(Component& c) {
  if (c.typeSlot_ == Component::kUnlisted) return;
  TypeList& list = byType_[c.type_->index];
  list.entries[c.typeSlot_].component = nullptr;
  c.typeSlot_ = Component::kUnlisted;
  ++list.holes;
  if (ManyHoles(list.holes, list.entries.size())) {
    std::erase_if(list.entries, [](const TypeEntry& e) { return !e.component; });
    list.holes = 0;
    for (size_t i = 0; i < list.entries.size(); ++i)
      list.entries[i].component->typeSlot_ = static_cast<uint32_t>(i);
  }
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
    if (!o || !o->ActiveInHierarchy()) continue;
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
    std::vector<Component*>& batch = startBatch_;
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
    batch.clear();
    step_ = Step::None;
    FlushRemovals();
  }
}

void Scene::JoinStepLists(Component& c) {
  const ComponentType& t = *c.type_;
  if (t.Has(kStepPhysics)) physicsList_.Join(c);
  if (t.Has(kStepFrame)) frameList_.Join(c);
  if (t.Has(kStepIK)) ikList_.Join(c);
  if (t.Has(kStepAfterFrame)) afterFrameList_.Join(c);
}

void Scene::StepList::Join(Component& c) {
  c.stepSlots_[which] = Component::kIncoming | static_cast<uint32_t>(incoming.size());
  incoming.push_back(&c);
}

void Scene::StepList::Drop(Component& c) {
  uint32_t& slot = c.stepSlots_[which];
  if (slot == Component::kUnlisted) return;
  if (slot & Component::kIncoming) {
    incoming[slot & ~Component::kIncoming] = nullptr;
  } else {
    items[slot] = nullptr;
    ++holes;
  }
  slot = Component::kUnlisted;
}

void Scene::StepList::Reindex(size_t from) {
  for (size_t i = from; i < items.size(); ++i) {
    if (items[i]) items[i]->stepSlots_[which] = static_cast<uint32_t>(i);
  }
}

void Scene::StepList::Merge() {
  std::erase(incoming, nullptr);
  if (incoming.empty() && !ManyHoles(holes, items.size())) return;
  if (holes > 0) {
    std::erase(items, nullptr);
    holes = 0;
    Reindex(0);
  }
  if (incoming.empty()) return;
  std::stable_sort(incoming.begin(), incoming.end(), StepOrder);
  size_t mid = items.size();
  items.insert(items.end(), incoming.begin(), incoming.end());
  incoming.clear();
  // Most joiners come after everything already listed (a higher priority or
  // made later): then they only need their slots.
  if (mid == 0 || !StepOrder(items[mid], items[mid - 1])) {
    Reindex(mid);
    return;
  }
  std::inplace_merge(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(mid), items.end(),
                     StepOrder);
  Reindex(0);
}

void Scene::Dispatch(StepList& list, Step step, void (Component::*fn)()) {
  list.Merge();
  step_ = step;
  // Components that join during the step wait in `incoming` until the next one.
  for (Component* c : list.items) {
    if (c && c->live_) (c->*fn)();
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
    if (c && c->live_) c->OnIKPass(0);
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
    std::vector<Component*>& asked = askedComponents_;
    asked.swap(removeComponents_);
    // A component asked for twice in one step is removed once.
    std::vector<Component*>& comps = removedComponents_;
    for (Component* c : asked) {
      if (c->removed_) continue;
      c->removed_ = true;
      c->RefreshLive();
      c->OnRemove();
      comps.push_back(c);
    }
    asked.clear();

    std::vector<Object*>& objs = askedObjects_;
    objs.swap(removeObjects_);
    // The objects going are those marked pending removal in this round.
    std::vector<Object*>& tops = doomedTops_;
    std::vector<Object*>& doomed = doomedObjects_;
    for (Object* o : objs) {
      if (o->pendingRemoval_) continue;
      // Mark the whole hierarchy first so nothing in it runs or is found again.
      // (A child asked for before its parent is marked already.)
      o->ForEachInHierarchy([&](Object& x) {
        if (x.pendingRemoval_) return;
        x.pendingRemoval_ = true;
        doomed.push_back(&x);
      });
      tops.push_back(o);
    }
    objs.clear();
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
    for (Component* c : comps) DropFromLists(*c);
    for (Object* o : doomed) {
      for (auto& c : o->components_) DropFromLists(*c);
    }
    for (Component* c : comps) {
      if (c->object_->pendingRemoval_) continue;
      auto& list = c->object_->components_;
      list.erase(std::find_if(list.begin(), list.end(),
                              [&](const std::unique_ptr<Component>& p) { return p.get() == c; }));
    }
    comps.clear();
    if (doomed.empty()) {
      tops.clear();
      continue;
    }
    for (Object* o : tops) {
      if (o->parent_ && o->parent_->pendingRemoval_) continue;
      if (o->parent_) {
        auto& siblings = o->parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), o));
      } else {
        RemoveRoot(*o);
      }
    }
    tops.clear();
    // Freed in scene order, as they were made.
    std::sort(doomed.begin(), doomed.end(), BySequence);
    std::vector<std::unique_ptr<Object>> freed;
    freed.reserve(doomed.size());
    for (Object* o : doomed) {
      Unindex(*o);
      UnindexTag(*o);
      freed.push_back(std::move(objects_[o->sceneIndex_]));
      ++objectHoles_;
    }
    doomed.clear();
    // Components go before their objects so their destructors may still look at them.
    for (auto& x : freed) x->components_.clear();
    freed.clear();
    if (ManyHoles(objectHoles_, objects_.size())) CompactObjects();
  }
  step_ = outer;
}

void Scene::CompactObjects() {
  std::erase(objects_, nullptr);
  for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->sceneIndex_ = static_cast<uint32_t>(i);
  objectHoles_ = 0;
}

void Scene::DropFromLists(Component& c) {
  for (StepList* l : {&physicsList_, &frameList_, &ikList_, &afterFrameList_}) l->Drop(c);
  UnlistByType(c);
  if (c.startQueued_) {
    c.startQueued_ = false;
    std::erase(pendingStart_, &c);
  }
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
  o.sceneIndex_ = static_cast<uint32_t>(objects_.size());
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
  Attach(o, parent);
  map[&original] = &o;
  // Components join without creation steps; they run when the copy becomes active.
  for (const auto& c : original.components_) {
    if (c->removed_) continue;
    std::unique_ptr<Component> copy = CopyComponent(*c);
    copy->object_ = &o;
    copy->slot_ = HandleSlots::Acquire(copy.get());
    copy->seq_ = nextSeq_++;
    Component& added = *copy;
    o.components_.push_back(std::move(copy));
    ListByType(added);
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
