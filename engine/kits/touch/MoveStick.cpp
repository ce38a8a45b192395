/*
 * Turns one held pointer into the values of two virtual axes. A press only records the pointer's
 * id; the frame hook then calls Sample, which follows that pointer, and Publish writes the result.
 * Nothing is written while the value stays the same.
 */
#include "engine/kits/touch/MoveStick.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/kits/touch/TouchKitScene.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/Widget.h"

namespace bt {

void MoveStick::OnCreate() {
  widget_ = Ref<Widget>();  // a copy looks for its own
  GetScene().Extension<TouchKitScene>().sticks.push_back(this);
}

void MoveStick::OnRemove() {
  if (auto* kit = GetScene().FindExtension<TouchKitScene>())
    kit->sticks.erase(std::remove(kit->sticks.begin(), kit->sticks.end(), this), kit->sticks.end());
}

void MoveStick::OnPointerDown(const PointerEvent& event) {
  if (held_) return;  // one finger steers
  held_ = true;
  pointerId_ = event.pointerId;
}

void MoveStick::Publish(VirtualInput& axes, Vec2 value) {
  if (value == value_) return;
  value_ = value;
  const std::string* names[2] = {&horizontalAxis, &verticalAxis};
  for (int i = 0; i < 2; ++i) {
    // The slot is looked up by name on first use and again only after a rename.
    if (!slots_[i] || slotsFor_[i] != *names[i]) {
      slotsFor_[i] = *names[i];
      slots_[i] = &axes.AxisSlot(*names[i]);
    }
  }
  *slots_[0] = value.x;
  *slots_[1] = value.y;
}

void MoveStick::Sample(const Input& input, VirtualInput& axes) {
  if (!held_) return;
  PointerSample s = input.FindPointer(pointerId_);
  if (!widget_) widget_ = GetObject().GetComponent<Widget>();
  const Widget* w = widget_.Get();
  // Losing the pointer, the widget or the enabled state counts as a lift, so the axes don't stay
  // at their last value.
  if (!s.present || s.ending || !w || !IsActiveAndEnabled()) {
    held_ = false;
    Publish(axes, {});
    return;
  }
  Rect r = w->ScreenRect();
  float radius = std::min(r.width, r.height) * 0.5f;
  if (radius <= 0) return;
  // On a 200 by 100 rectangle the radius is 50, so (60, -80) pixels from the centre gives (1.2,
  // 1.6), length 2, cut back to (0.6, 0.8).
  Vec2 offset = (s.position - r.Center()) * (1 / radius);
  Vec2 v{offset.x, -offset.y};
  float length = v.Length();
  if (length > 1) v = v * (1 / length);
  Publish(axes, v);
}

}  // namespace bt
