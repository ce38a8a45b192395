#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace bt {

class Component;
class Scene;
class Runtime;

enum class Space { Self, World };

// A node of the scene: name, tag, layer, active flag, pose, parent, ordered
// children and components. The scene owns every object; game code holds Ref<Object>.
//
// Poses: position and rotation compose down the hierarchy. `Scale` is the object's
// own size factor for its mesh and colliders; it is not passed on to children,
// which keeps world poses free of shear and scene files easy to read. The world
// pose is kept once worked out and marked stale (with everything below) when a
// local pose or the parent changes, so reading it costs no walk up the parents.
class Object {
 public:
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string name);
  // The names from the root down, "HUD/Canvas1/PauseButtonNewX": how every
  // message names an object, so the author can find it in the scene file.
  std::string Path() const;
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag);
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer);

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  // A template is kept out of play (never active, never found by the game); its
  // copies are ordinary objects.
  bool IsTemplate() const { return template_; }
  void SetTemplate(bool isTemplate);

  Scene& GetScene() const { return *scene_; }
  Runtime& Rt() const;
  uint32_t HandleSlot() const { return slot_; }
  uint64_t Sequence() const { return seq_; }
  // Set once the object has been queued for removal (it goes at the end of the step).
  bool PendingRemoval() const { return pendingRemoval_; }

  // --- Pose ---
  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p);
  Quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q);
  Vec3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }
  Vec3 Scale() const { return scale_; }
  void SetScale(Vec3 s) { scale_ = s; }

  Vec3 Position() const {
    if (worldStale_) UpdateWorld();
    return worldPosition_;
  }
  void SetPosition(Vec3 p);
  Quat Rotation() const {
    if (worldStale_) UpdateWorld();
    return worldRotation_;
  }
  void SetRotation(Quat q);
  Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
  void SetPositionAndRotation(Vec3 p, Quat q);

  Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
  Vec3 Right() const { return Rotation() * Vec3::Right(); }
  Vec3 Up() const { return Rotation() * Vec3::Up(); }

  void Translate(Vec3 delta, Space space = Space::Self);
  // Euler angles in degrees (z, x, y), about the object's own axes or the world's.
  void Rotate(Vec3 degrees, Space space = Space::Self);
  void Rotate(Vec3 axis, float degrees, Space space = Space::Self);
  // Turns about a world axis through a world point, moving the object along.
  void RotateAround(Vec3 point, Vec3 axis, float degrees);
  void LookAt(Vec3 target, Vec3 up = Vec3::Up());

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const;
  Vec3 InverseTransformDirection(Vec3 world) const;

  // Incremented whenever this object's or an ancestor's pose is set, so systems
  // (physics) can tell a pose written by game code from one they wrote.
  uint32_t PoseVersion() const;
  // An engine module that follows this object's pose (the physics world) leaves
  // a note here; the scene's pose listener then hears of every change to it or
  // to an ancestor, with the note, instead of the module asking every step.
  void* PoseNote() const { return poseNote_; }
  void SetPoseNote(void* note);

  // --- Hierarchy ---
  Object* Parent() const { return parent_; }
  // keepWorldPose: the object stays where it is in the world (its local pose changes).
  void SetParent(Object* parent, bool keepWorldPose = true);
  const std::vector<Object*>& Children() const { return children_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Object* Child(int index) const;
  // A direct child by name, or a path "A/B/C" below this object; active or not.
  Object* FindChild(std::string_view nameOrPath) const;
  bool IsDescendantOf(const Object& ancestor) const;
  Object& Root();

  // --- Components ---
  template <class T>
  T* AddComponent();
  Component& AddComponent(const struct ComponentType& type);
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // This object first, then its descendants depth first. Inactive descendants are
  // skipped unless includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent() const;

  // Depth-first walk of this object and its descendants, in child order.
  template <class F>
  void ForEachInHierarchy(F&& f, bool includeInactive = true);

 private:
  friend class Scene;
  friend class Component;
  Object(Scene& scene, std::string name, uint64_t seq);

  void RefreshActive();
  void BumpPose();
  void PoseChangedBelow();
  void UpdateWorld() const;
  void CountNotes(Object* from, int delta);
  void AttachComponent(std::unique_ptr<Component> c);

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool template_ = false;
  bool pendingRemoval_ = false;
  uint32_t slot_ = 0;
  uint64_t seq_ = 0;
  uint32_t poseVersion_ = 0;
  // Where the scene keeps it: in its list of objects, and among the roots.
  uint32_t sceneIndex_ = 0;
  uint32_t rootIndex_ = kNotARoot;
  static constexpr uint32_t kNotARoot = ~0u;

  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 scale_ = Vec3::One();
  // The world pose as last worked out; stale from creation until first read.
  mutable Vec3 worldPosition_;
  mutable Quat worldRotation_;
  mutable bool worldStale_ = true;
  // Objects with a pose note in this one's hierarchy, itself included: a change
  // walks down only where someone listens.
  uint32_t notesBelow_ = 0;
  void* poseNote_ = nullptr;

  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace bt
