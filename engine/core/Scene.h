#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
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
  std::vector<Object*> FindAllWithTag(std::string_view tag) const;
  // Every object with that name, active or not (scripts and the console).
  std::vector<Object*> FindAll(std::string_view name) const;
  // "Parent/Child/…" from a uniquely named object, active or not; nullptr when
  // the path matches nothing. `ambiguous` is set when the first name repeats.
  Object* FindPath(std::string_view path, bool* ambiguous = nullptr) const;

  template <class T>
  std::vector<T*> FindComponents(bool includeInactive = false) const;

  const std::vector<Object*>& Roots() const { return roots_; }
  size_t ObjectCount() const { return objects_.size(); }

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

  template <class T>
  T& Extension();
  template <class T>
  T* FindExtension() const;

 private:
  friend class Object;
  friend class Component;

  struct StepList {
    std::vector<Component*> items;
    std::vector<Component*> incoming;
    bool hasRemoved = false;
    void Merge();
  };

  void Index(Object& o);
  void Unindex(Object& o);
  void IndexTag(Object& o);
  void UnindexTag(Object& o);
  void AddRoot(Object& o);
  void RemoveRoot(Object& o);
  void ComponentAdded(Component& c);
  void ObjectBecameActive(Object& o);
  void Create(Component& c);
  void QueueStart(Component& c);
  void JoinStepLists(Component& c);
  void Dispatch(StepList& list, Step step, void (Component::*fn)());
  void DropFromLists(const std::unordered_set<Object*>& doomed,
                     const std::vector<Component*>& comps);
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

  std::vector<std::unique_ptr<Object>> objects_;
  std::vector<Object*> roots_;
  std::unordered_map<std::string, std::vector<Object*>> byName_;
  std::unordered_map<std::string, std::vector<Object*>> byTag_;

  std::vector<Component*> pendingStart_;
  StepList physicsList_, frameList_, ikList_, afterFrameList_;

  std::vector<Object*> removeObjects_;
  std::vector<Component*> removeComponents_;
  struct DelayedRemoval {
    Ref<Object> target;
    float remaining;
  };
  std::vector<DelayedRemoval> delayed_;

  std::unordered_map<std::type_index, std::unique_ptr<SceneExtension>> extensions_;
};

template <class T>
std::vector<T*> Scene::FindComponents(bool includeInactive) const {
  std::vector<T*> out;
  for (const auto& o : objects_) {
    if (!includeInactive && !o->ActiveInHierarchy()) continue;
    for (T* t : o->GetComponents<T>()) out.push_back(t);
  }
  return out;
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
