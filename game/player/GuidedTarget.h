#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/missions/CompleteMissions.h"

namespace bt {

// Where the mission arrow leads while it shows: the object it was last turned
// to. Nothing while the arrow is hidden (mission 5 on foot, a set bomb) or its
// target is gone.
inline Object* GuidedTarget(const Ref<Object>& arrow) {
  if (!arrow || !arrow->ActiveInHierarchy()) return nullptr;
  return CompleteMissions::ArrowTarget.Get();
}

}  // namespace bt
