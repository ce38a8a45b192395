#pragma once

#include <vector>

#include "engine/core/Scene.h"

namespace bt {

class MoveStick;
class Touchpad;

// The scene's touch pads and move sticks, for the kit's frame hook.
class TouchKitScene : public SceneExtension {
 public:
  explicit TouchKitScene(Scene&) {}
  std::vector<Touchpad*> pads;
  std::vector<MoveStick*> sticks;
};

}  // namespace bt
