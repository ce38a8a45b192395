/*
 * Stores what game code sets on an animator and hands it back through the getters; nothing here
 * advances with time. Layer weights are kept sparsely: until one is set the vector is empty and
 * the getter works out the defaults itself. IK weights are clamped to 0..1 on the way in, while
 * layer weights are stored as given.
 */
#include "engine/anim/Animator.h"

#include "engine/core/Runtime.h"

namespace bt {

void Animator::SetFloat(std::string_view name, float value) {
  floats_[std::string(name)] = value;
}

float Animator::GetFloat(std::string_view name) const {
  auto it = floats_.find(std::string(name));
  return it == floats_.end() ? 0.0f : it->second;
}

bool Animator::LayerInRange(int layer) const {
  return layer >= 0 && layer < layerCount;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (!LayerInRange(layer)) {
    if (!warnedLayer_) {
      warnedLayer_ = true;
      Rt().log.Warning("Animator on \"" + GetObject().Path() + "\": layer " +
                       std::to_string(layer) + " set but layerCount is " +
                       std::to_string(layerCount));
    }
    return;
  }
  // The vector grows on demand. With layerCount 3 and nothing stored, setting layer 2 to 0.5 gives
  // {1, 0, 0.5}. Layer 0 gets its 1 only on the first growth, so a later one keeps the weight it
  // was given.
  if (weights_.size() < static_cast<size_t>(layerCount)) {
    size_t old = weights_.size();
    weights_.resize(static_cast<size_t>(layerCount), 0.0f);
    if (old == 0) weights_[0] = 1;
  }
  weights_[static_cast<size_t>(layer)] = weight;
}

float Animator::GetLayerWeight(int layer) const {
  // Checked first because weights_ does not shrink when layerCount is lowered.
  if (!LayerInRange(layer)) return 0;
  if (static_cast<size_t>(layer) < weights_.size()) return weights_[static_cast<size_t>(layer)];
  return layer == 0 ? 1.0f : 0.0f;
}

void Animator::SetIKPosition(AvatarIKGoal goal, Vec3 position) {
  Goal(goal).position = position;
}

void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
  Goal(goal).positionWeight = Clamp01(weight);
}

void Animator::SetIKRotation(AvatarIKGoal goal, Quat rotation) {
  Goal(goal).rotation = rotation;
}

void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
  Goal(goal).rotationWeight = Clamp01(weight);
}

}  // namespace bt
