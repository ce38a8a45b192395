#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace bt {

class Runtime;

// Per-scene state of an engine module (the physics world, the widget tree...),
// created on first use and destroyed after the scene's objects.
class SceneExtension {
 public:
  virtual ~SceneExtension() = default;
};

// Hears of every pose change of an object that carries a pose note, or of one
// of its ancestors (Object::SetPoseNote). Called in the middle of game code:
// it should only take note.
class PoseListener {
 public:
  virtual ~PoseListener() = default;
  virtual void PoseChanged(Object& object, void* note) = 0;
};

// Which step the scene is running; removal requested during a step happens at its end.
enum class Step { None, Create, SceneStart, Physics, Frame, IK, AfterFrame, Notify };

// Owns the objects of one loaded scene, keeps the name and tag indexes and the
// per-step lists, and runs the steps in order: creation steps first, then every
// scene start, then frames. Within a step: class priority (lower first), then scene
// order (the order objects and components were made).
class Scene {
 public:
  Scene(Runtime& runtime, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  Runtime& Rt() const { return *runtime_; }

  // --- Objects ---
  Object& CreateObject(std::string name, Object* parent = nullptr);
  // Deep copy of an object and its descendants with all components; the copy is
  // named "<name>(Clone)". References inside the copied hierarchy are pointed at
  // the copies. Active copies run their creation step at once; their scene start
  // comes before their first frame.
  Object& Copy(const Object& original, Object* parent = nullptr);
  Object& Copy(const Object& original, Vec3 position, Quat rotation, Object* parent = nullptr);
  // Removal at the end of the current step (at once outside a step).
  void Remove(Object& object);
  void Remove(Object& object, float delaySeconds);
  void Remove(Component& component);

  // The game's lookups: active objects only, first in scene order.
  Object* Find(std::string_view name) const;
  Object* FindWithTag(std::string_view tag) const;
  // A tag looked up once, for FindWithTag without a lookup each frame.
  struct TagHandle {
    const void* list = nullptr;
  };
  TagHandle FindTag(std::string_view tag);
  Object* FindWithTag(TagHandle tag) const;
  std::vector<Object*> FindAllWithTag(std::string_view tag) const;
  // Every object with that name, active or not (scripts and the console).
  std::vector<Object*> FindAll(std::string_view name) const;
  // "Parent/Child/…" from a uniquely named object, active or not; nullptr when
  // the path matches nothing. `ambiguous` is set when the first name repeats.
  Object* FindPath(std::string_view path, bool* ambiguous = nullptr) const;

  // Every component that is a T, in scene order (its object's, then its own
  // place on the object); inactive objects' too with includeInactive. Read
  // from the scene's lists by class, not by walking every object.
  template <class T>
  std::vector<T*> FindComponents(bool includeInactive = false) const;
  // The same into `out`, which keeps its capacity between calls.
  template <class T>
  void FindComponents(std::vector<T*>& out, bool includeInactive = false) const;

  // The top-level objects, in the order they became top-level objects.
  const std::vector<Object*>& Roots() const;
  size_t ObjectCount() const { return objects_.size() - objectHoles_; }

  // --- Steps ---
  // Creation and scene-start steps of everything loaded so far.
  void Start();
  bool Started() const { return started_; }
  // Scene starts of components made, activated or enabled since the last call.
  void RunPendingStarts();
  void RunPhysicsStep();
  void RunFrame();
  void RunIKPass();
  void RunAfterFrame();
  // Runs down the delayed removals by the frame's game time.
  void UpdateTimers(float deltaTime);
  // Applies removals requested so far.
  void FlushRemovals();
  Step CurrentStep() const { return step_; }

  // Runs `f` as a notification step (trigger, collision, pointer): removals it asks
  // for happen when it returns.
  template <class F>
  void Notify(F&& f) {
    Step outer = step_;
    if (outer == Step::None) step_ = Step::Notify;
    f();
    step_ = outer;
    if (outer == Step::None) FlushRemovals();
  }

  // The one module that follows poses (the physics world); nullptr to stop.
  void SetPoseListener(PoseListener* listener) { poseListener_ = listener; }

  template <class T>
  T& Extension();
  template <class T>
  T* FindExtension() const;

 private:
  friend class Object;
  friend class Component;

  // Components that run one step, by priority then scene order. A removed
  // component leaves a hole (its slot says where), so removal costs the same
  // in any size of scene; holes go when components join or when they pile up.
  struct StepList {
    std::vector<Component*> items;
    std::vector<Component*> incoming;  // joined since the last run of the step
    size_t holes = 0;
    int which = 0;  // index of this list in Component::stepSlots_
    void Join(Component& c);
    void Drop(Component& c);
    void Merge();
    void Reindex(size_t from);
  };

  // Objects of one name or tag, in scene order. A removed object leaves a
  // hole that keeps its sequence, so the binary search still works.
  struct IndexEntry {
    uint64_t seq;
    Object* object;
  };
  struct IndexList {
    std::vector<IndexEntry> entries;
    size_t holes = 0;
  };
  // Looked up by a string_view without making a string of it.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  using NameIndex = std::unordered_map<std::string, IndexList, NameHash, std::equal_to<>>;
  static void Insert(IndexList& list, Object& o);
  static void Erase(IndexList& list, Object& o);
  static const IndexList* Lookup(const NameIndex& index, std::string_view key);

  void TellPoseChanged(Object& o, void* note) {
    if (poseListener_) poseListener_->PoseChanged(o, note);
  }
  void Index(Object& o);
  void Unindex(Object& o);
  void IndexTag(Object& o);
  void UnindexTag(Object& o);
  // The last child of `parent`, or the last root when it is nullptr.
  void Attach(Object& o, Object* parent);
  void RemoveRoot(Object& o);
  void ComponentAdded(Component& c);
  void ObjectBecameActive(Object& o);
  void Create(Component& c);
  void QueueStart(Component& c);
  void JoinStepLists(Component& c);
  void Dispatch(StepList& list, Step step, void (Component::*fn)());
  void DropFromLists(Component& c);
  void ListByType(Component& c);
  void UnlistByType(Component& c);
  static bool InSceneOrder(const Component* a, const Component* b);
  // Which classes (by ComponentType::index) are a T: -1 not known yet, 0, 1.
  template <class T>
  static std::vector<int8_t>& KindsOf() {
    static std::vector<int8_t> kinds;
    return kinds;
  }
  void CompactObjects();
  Object& CopyPlaced(const Object& original, Object* parent, const Vec3* position,
                     const Quat* rotation);
  Object& CopyHierarchy(const Object& original, Object* parent,
                        std::unordered_map<const Object*, Object*>& map);
  std::unique_ptr<Component> CopyComponent(const Component& c);
  void RemapReferences(Component& copy, const std::unordered_map<const Object*, Object*>& map);

  Runtime* runtime_;
  std::string name_;
  bool started_ = false;
  bool closing_ = false;
  Step step_ = Step::None;
  uint64_t nextSeq_ = 1;

  // In the order they were made; a removed object leaves a hole (its index
  // says where) until the holes are many.
  std::vector<std::unique_ptr<Object>> objects_;
  size_t objectHoles_ = 0;
  // Holes too, closed when the roots are read.
  mutable std::vector<Object*> roots_;
  mutable size_t rootHoles_ = 0;
  NameIndex byName_;
  NameIndex byTag_;

  // The components of each class (by ComponentType::index), in scene order:
  // their object's sequence, then their own. Holes again for removals.
  struct TypeEntry {
    uint64_t objectSeq;
    uint64_t seq;
    Component* component;
  };
  struct TypeList {
    std::vector<TypeEntry> entries;
    size_t holes = 0;
  };
  std::vector<TypeList> byType_;

  std::vector<Component*> pendingStart_;
  std::vector<Component*> startBatch_;
  StepList physicsList_, frameList_, ikList_, afterFrameList_;

  std::vector<Object*> removeObjects_;
  std::vector<Component*> removeComponents_;
  // Scratch lists of FlushRemovals, kept so that a removal allocates nothing.
  std::vector<Component*> askedComponents_, removedComponents_;
  std::vector<Object*> askedObjects_, doomedTops_, doomedObjects_;
  struct DelayedRemoval {
    Ref<Object> target;
    float remaining;
  };
  std::vector<DelayedRemoval> delayed_;

  std::unordered_map<std::type_index, std::unique_ptr<SceneExtension>> extensions_;
  PoseListener* poseListener_ = nullptr;
};

template <class T>
std::vector<T*> Scene::FindComponents(bool includeInactive) const {
  std::vector<T*> out;
  FindComponents(out, includeInactive);
  return out;
}

template <class T>
void Scene::FindComponents(std::vector<T*>& out, bool includeInactive) const {
  out.clear();
  std::vector<int8_t>& kinds = KindsOf<T>();
  if (kinds.size() < byType_.size()) kinds.resize(byType_.size(), -1);
  int classes = 0;
  for (size_t i = 0; i < byType_.size(); ++i) {
    const TypeList& list = byType_[i];
    if (list.entries.size() == list.holes) continue;
    if (kinds[i] < 0) {
      for (const TypeEntry& e : list.entries) {
        if (!e.component) continue;
        kinds[i] = dynamic_cast<T*>(e.component) ? 1 : 0;
        break;
      }
    }
    if (kinds[i] != 1) continue;
    ++classes;
    for (const TypeEntry& e : list.entries) {
      if (!e.component) continue;
      if (!includeInactive && !e.component->GetObject().ActiveInHierarchy()) continue;
      out.push_back(static_cast<T*>(e.component));
    }
  }
  // A base class (Collider) gathers several lists; they interleave in scene order.
  if (classes > 1) std::sort(out.begin(), out.end(), InSceneOrder);
}

template <class T>
T& Scene::Extension() {
  auto& slot = extensions_[std::type_index(typeid(T))];
  if (!slot) slot = std::make_unique<T>(*this);
  return static_cast<T&>(*slot);
}

template <class T>
T* Scene::FindExtension() const {
  auto it = extensions_.find(std::type_index(typeid(T)));
  return it == extensions_.end() ? nullptr : static_cast<T*>(it->second.get());
}

}  // namespace bt
