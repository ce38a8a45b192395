#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace bt {

class Input;
class VirtualInput;
class Widget;

// An on-screen joystick: a finger (or the mouse) that goes down on its Widget
// rectangle and drags from the centre gives a value in the unit circle, x right
// and y up, reaching 1 at the rectangle's nearer edge. It is written to the
// virtual axes while it changes and drops to 0 when the finger lifts.
class MoveStick : public Component {
 public:
  static constexpr const char* kTypeName = "MoveStick";

  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";

  Vec2 Value() const { return value_; }

  void OnCreate() override;
  void OnPointerDown(const struct PointerEvent& event) override;

  // Follows the held finger (the kit's frame hook).
  void Sample(const Input& input, VirtualInput& axes);

 protected:
  void OnRemove() override;

 private:
  void Publish(VirtualInput& axes, Vec2 value);

  // The axes it writes, for the names they were looked up by, and its widget.
  std::string slotsFor_[2];
  float* slots_[2] = {nullptr, nullptr};
  Ref<Widget> widget_;
  bool held_ = false;
  int pointerId_ = 0;
  Vec2 value_;
};

}  // namespace bt
