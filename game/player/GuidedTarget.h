#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "game/missions/CompleteMissions.h"
#include "game/player/GUIControls.h"

namespace bt {

// Where the mission arrow leads while it shows: the object it was last turned
// to. Nothing while the arrow is hidden (mission 5 on foot, a set bomb) or its
// target is gone.
inline Object* GuidedTarget(const Ref<Object>& arrow) {
  if (!arrow || !arrow->ActiveInHierarchy()) return nullptr;
  return CompleteMissions::ArrowTarget.Get();
}

// The game is being played with the HUD's controls up: not held by a dialog,
// the pause menu or a video (time scale 0), nor looked at from the overhead
// sweep (which hides the controls).
inline bool PlayingWithControls(const Runtime& rt, const Ref<Object>& controls) {
  return rt.time.timeScale > 0 && controls && controls->ActiveSelf() && !GUIControls::GamePaused;
}

}  // namespace bt
