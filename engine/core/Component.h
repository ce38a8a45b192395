#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/ComponentType.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace bt {

class Collider;
struct Collision;
struct PointerEvent;
class Runtime;

// Behaviour attached to a scene object. A class overrides the steps it needs; a
// step it does not override costs nothing (the scene keeps one list per step of
// the components that override it).
//
// Every component class names itself for scene files and the registry:
//   static constexpr const char* kTypeName = "CarScript";
// and may give a step priority (lower runs first; default 0):
//   static constexpr int kPriority = -10;
// Steps must be public so the scene can see which ones a class overrides.
//
// Life cycle:
//  - creation (OnCreate) runs once, when the object is first active in the
//    hierarchy, whether the component is enabled or not;
//  - scene start (OnSceneStart) runs once, before the component's first frame
//    step, the first time it is both enabled and on an object active in the
//    hierarchy. A component disabled at load starts when it is first enabled (a
//    parked car's driver switched on later); disabling and enabling it again
//    does not start it again; a component that is never enabled never gets it;
//  - the running steps (physics, frame, IK, after frame) run while it is
//    enabled, started and on an active object.
class Component {
 public:
  Component() = default;
  // Copies the settings only; the copy gets its own object, slot and life cycle.
  Component(const Component& other) : enabled_(other.enabled_), type_(other.type_) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  Object& GetObject() const { return *object_; }
  Scene& GetScene() const { return object_->GetScene(); }
  Runtime& Rt() const { return object_->Rt(); }
  const ComponentType& Type() const { return *type_; }
  uint32_t HandleSlot() const { return slot_; }
  uint64_t Sequence() const { return seq_; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and on an object that is active in the hierarchy.
  bool IsActiveAndEnabled() const { return enabled_ && object_ && object_->ActiveInHierarchy(); }

  // --- Steps, in the order the engine runs them ---
  virtual void OnCreate() {}
  virtual void OnSceneStart() {}
  virtual void OnPhysicsStep() {}
  virtual void OnFrame() {}
  virtual void OnIKPass(int /*layer*/) {}
  virtual void OnAfterFrame() {}
  // Notifications reach disabled components too.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerLeave(Collider& /*other*/) {}
  virtual void OnCollision(const Collision& /*collision*/) {}
  virtual void OnPointerDown(const PointerEvent& /*event*/) {}
  virtual void OnPointerUp(const PointerEvent& /*event*/) {}
  virtual void OnPointerEnter(const PointerEvent& /*event*/) {}
  virtual void OnPointerLeave(const PointerEvent& /*event*/) {}

 protected:
  // Engine hooks, not game steps: engine components (colliders, audio sources)
  // follow their object's life through them.
  virtual void OnEnabledChanged() {}
  virtual void OnActiveInHierarchyChanged() {}
  // Called once, before the component is destroyed (also when its scene closes).
  virtual void OnRemove() {}

 private:
  friend class Object;
  friend class Scene;

  Object* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool removed_ = false;
  // enabled, started, not removed and on an active object: the step lists run it.
  bool live_ = false;
  const ComponentType* type_ = nullptr;
  uint32_t slot_ = 0;
  uint64_t seq_ = 0;
  // Where it sits in each of the scene's step lists (physics, frame, IK, after
  // frame), so that leaving one costs no search.
  static constexpr uint32_t kUnlisted = ~0u;
  static constexpr uint32_t kIncoming = 1u << 31;
  uint32_t stepSlots_[4] = {kUnlisted, kUnlisted, kUnlisted, kUnlisted};
  // Where it sits in the scene's list of its class.
  uint32_t typeSlot_ = kUnlisted;

  void RefreshLive();
};

// A step counts as overridden when the class (or a base between it and Component)
// declares it: &T::Step then has another type than &Component::Step.
template <class T>
uint32_t StepsOf() {
#define BT_OVERRIDES(step) (!std::is_same_v<decltype(&T::step), decltype(&Component::step)>)
  uint32_t steps = 0;
  if (BT_OVERRIDES(OnCreate)) steps |= kStepCreate;
  if (BT_OVERRIDES(OnSceneStart)) steps |= kStepSceneStart;
  if (BT_OVERRIDES(OnPhysicsStep)) steps |= kStepPhysics;
  if (BT_OVERRIDES(OnFrame)) steps |= kStepFrame;
  if (BT_OVERRIDES(OnIKPass)) steps |= kStepIK;
  if (BT_OVERRIDES(OnAfterFrame)) steps |= kStepAfterFrame;
  if (BT_OVERRIDES(OnTriggerEnter) || BT_OVERRIDES(OnTriggerLeave)) steps |= kStepTrigger;
  if (BT_OVERRIDES(OnCollision)) steps |= kStepCollision;
  if (BT_OVERRIDES(OnPointerDown) || BT_OVERRIDES(OnPointerUp) || BT_OVERRIDES(OnPointerEnter) ||
      BT_OVERRIDES(OnPointerLeave))
    steps |= kStepPointer;
#undef BT_OVERRIDES
  return steps;
}

// --- Templates that need both Object and Component ---

template <class T>
void Ref<T>::Assign(T* target) {
  if (!target) {
    Reset();
    return;
  }
  if constexpr (std::is_same_v<T, Object>) {
    index = target->HandleSlot();
  } else {
    index = static_cast<const Component*>(target)->HandleSlot();
  }
  generation = HandleSlots::Generation(index);
}

// A handle to a component of a given class, from any component pointer (empty
// when the component is not of that class).
template <class T>
Ref<T> RefTo(Component* c) {
  return Ref<T>(dynamic_cast<T*>(c));
}

template <class T>
T* Object::AddComponent() {
  static_assert(std::is_base_of_v<Component, T>);
  return static_cast<T*>(&AddComponent(TypeOf<T>()));
}

template <class T>
T* Object::GetComponent() const {
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Object::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  return out;
}

template <class F>
void Object::ForEachInHierarchy(F&& f, bool includeInactive) {
  if (!includeInactive && !activeInHierarchy_) return;
  f(*this);
  for (size_t i = 0; i < children_.size(); ++i)
    children_[i]->ForEachInHierarchy(f, includeInactive);
}

template <class T>
T* Object::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Object* child : children_) {
    if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  const_cast<Object*>(this)->ForEachInHierarchy(
      [&](Object& o) {
        for (T* t : o.GetComponents<T>()) out.push_back(t);
      },
      includeInactive);
  return out;
}

template <class T>
T* Object::GetComponentInParent() const {
  for (const Object* o = this; o; o = o->parent_) {
    if (T* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

}  // namespace bt
