#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace bt {

class Input;

// A screen area (its object's Widget rectangle) that turns drags into the axes
// of a controller. Only fingers (or the mouse) that went down on the pad count,
// so a press that starts on a button above it is not a drag. Each frame:
//   Horizontal = dx × sensitivity / pixelsPerUnit
//   Vertical   = −dy × sensitivity / pixelsPerUnit   (positive when moving up)
// where (dx, dy) is how far those pointers moved since the previous frame, in
// screen pixels.
class Touchpad : public Component {
 public:
  static constexpr const char* kTypeName = "Touchpad";

  std::string controllerName = "Touchpad";
  float pixelsPerUnit = 1;

  Vec2 Axes() const { return axes_; }

  void OnCreate() override;
  void OnPointerDown(const struct PointerEvent& event) override;

  // Reads this frame's drag, then adds it to its controller's axes (the kit's
  // frame hook).
  void Sample(const Input& input);
  void AddToController();

 protected:
  void OnRemove() override;

 private:
  struct Finger {
    int id;
    Vec2 last;
  };
  void FindController();

  std::vector<Finger> fingers_;
  Vec2 axes_;
  // The controller's slots, for the name they were looked up by.
  std::string slotsFor_;
  Vec2* axesSlot_ = nullptr;
  float* sensitivitySlot_ = nullptr;
};

}  // namespace bt
