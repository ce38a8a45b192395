#include "engine/core/Component.h"

#include "engine/core/Scene.h"

namespace bt {

Component::~Component() {
  if (slot_) HandleSlots::Release(slot_);
}

void Component::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  RefreshLive();
  // First enabled after its creation: its scene start comes before its first frame.
  if (enabled_ && created_ && !started_) object_->GetScene().QueueStart(*this);
  OnEnabledChanged();
}

void Component::RefreshLive() {
  live_ = enabled_ && started_ && !removed_ && object_ && object_->ActiveInHierarchy();
}

}  // namespace bt
