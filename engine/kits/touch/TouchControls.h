#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Math.h"

namespace bt {

class Runtime;

// The touch-controls kit's shared face, a service of each runtime the kit is
// installed in: this frame's axes by controller name, fed by that runtime's
// scenes only, and each controller's sensitivity, the player's setting, which
// the HUD sets from its store.
//   rt.Service<TouchControls>().Axis("Touchpad", "Horizontal")
class TouchControls {
 public:
  // "Horizontal" or "Vertical" of this frame; 0 for a controller nothing feeds.
  float Axis(std::string_view controller, std::string_view axis) const;
  // 1 until set.
  float Sensitivity(std::string_view controller) const;
  void SetSensitivity(std::string_view controller, float sensitivity);

  // The kit's frame hook: every controller starts the frame at zero, then the
  // scene's touch pads add their drags.
  void ClearAxes();
  void AddAxes(const std::string& controller, Vec2 value);
  // A controller's axes and sensitivity, looked up once by the pads that feed
  // it (no name lookups each frame); both stay for the runtime's life.
  Vec2& AxesSlot(const std::string& controller);
  float& SensitivitySlot(const std::string& controller);

 private:
  std::unordered_map<std::string, Vec2> axes_;
  std::unordered_map<std::string, float> sensitivity_;
};

// Provides the widgets and input it builds on and the runtime's TouchControls,
// and samples the scene's touch pads and move sticks when each frame begins
// (after the input is folded).
void InstallTouchKit(Runtime& rt);

// Touchpad and MoveStick, with the fields scene files may set.
void RegisterTouchComponents();

}  // namespace bt
