#pragma once

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace bt {

enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };

// An animation controller's state as the game sets it and the renderer reads it:
// float parameters by name, a weight per layer and inverse-kinematics goals.
// Game code sets the IK goals in its OnIKPass step; they hold until set again.
class Animator : public Component {
 public:
  static constexpr const char* kTypeName = "Animator";

  // Which of the renderer's animation sets drives the model.
  std::string controller;
  int layerCount = 1;
  float speed = 1;

  void SetFloat(std::string_view name, float value);
  // 0 for a parameter never set.
  float GetFloat(std::string_view name) const;

  // Layer 0 starts at weight 1, the others at 0. A layer beyond layerCount is a
  // scene mistake: said once, and the call does nothing.
  void SetLayerWeight(int layer, float weight);
  float GetLayerWeight(int layer) const;

  void SetIKPosition(AvatarIKGoal goal, Vec3 position);
  void SetIKPositionWeight(AvatarIKGoal goal, float weight);
  void SetIKRotation(AvatarIKGoal goal, Quat rotation);
  void SetIKRotationWeight(AvatarIKGoal goal, float weight);
  Vec3 GetIKPosition(AvatarIKGoal goal) const { return Goal(goal).position; }
  float GetIKPositionWeight(AvatarIKGoal goal) const { return Goal(goal).positionWeight; }
  Quat GetIKRotation(AvatarIKGoal goal) const { return Goal(goal).rotation; }
  float GetIKRotationWeight(AvatarIKGoal goal) const { return Goal(goal).rotationWeight; }

 private:
  struct IKGoal {
    Vec3 position;
    Quat rotation;
    float positionWeight = 0;
    float rotationWeight = 0;
  };
  const IKGoal& Goal(AvatarIKGoal g) const { return goals_[static_cast<size_t>(g)]; }
  IKGoal& Goal(AvatarIKGoal g) { return goals_[static_cast<size_t>(g)]; }
  bool LayerInRange(int layer) const;

  std::unordered_map<std::string, float> floats_;
  std::vector<float> weights_;
  std::array<IKGoal, 4> goals_{};
  bool warnedLayer_ = false;
};

}  // namespace bt
