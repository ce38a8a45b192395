#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"

namespace bt {

class ThirdPersonCharacter;

// Feeds the motor on its object from the player: the on-screen move stick (the
// virtual axes "Horizontal" and "Vertical") or the keyboard's standard axes,
// taken relative to the camera (the `camera` object, or the scene's object
// tagged "MainCamera"); the virtual button "Jump" (or Space) jumps, C crouches,
// Left Shift walks.
class ThirdPersonUserControl : public Component {
 public:
  static constexpr const char* kTypeName = "ThirdPersonUserControl";

  Ref<Object> camera;
  float walkFactor = 0.5f;

  void OnSceneStart() override;
  void OnFrame() override;
  void OnPhysicsStep() override;

 private:
  void FindControls();

  Ref<ThirdPersonCharacter> character_;
  // A jump pressed in a frame waits for the next physics step.
  bool jump_ = false;
  // The controls and the camera tag, looked up once (no name lookups each step).
  struct Controls {
    bool found = false;
    const float* padH = nullptr;
    const float* padV = nullptr;
    const VirtualInput::Button* jump = nullptr;
    Input* keys = nullptr;
    Input::AxisHandle keyH, keyV;
    Scene::TagHandle mainCamera;
  };
  Controls controls_;
};

}  // namespace bt
