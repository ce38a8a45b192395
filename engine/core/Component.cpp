#include "engine/core/Component.h"

namespace bt {

Component::~Component() {
  if (slot_) HandleSlots::Release(slot_);
}

void Component::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  RefreshLive();
  OnEnabledChanged();
}

void Component::RefreshLive() {
  live_ = enabled_ && started_ && !removed_ && object_ && object_->ActiveInHierarchy();
}

}  // namespace bt
