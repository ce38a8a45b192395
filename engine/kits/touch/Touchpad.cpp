/*
 * Turns the movement of fingers that went down on the pad into axes. OnPointerDown records a
 * finger, Sample measures and scales the drag, and AddToController then adds it to the axes shared
 * by pads with the same controller name.
 */
#include "engine/kits/touch/Touchpad.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/kits/touch/TouchControls.h"
#include "engine/kits/touch/TouchKitScene.h"
#include "engine/ui/PointerEvent.h"

namespace bt {

void Touchpad::OnCreate() {
  GetScene().Extension<TouchKitScene>().pads.push_back(this);
}

void Touchpad::OnRemove() {
  if (auto* kit = GetScene().FindExtension<TouchKitScene>())
    kit->pads.erase(std::remove(kit->pads.begin(), kit->pads.end(), this), kit->pads.end());
}

void Touchpad::OnPointerDown(const PointerEvent& event) {
  for (const Finger& f : fingers_) {
    if (f.id == event.pointerId) return;
  }
  fingers_.push_back({event.pointerId, event.position});
}

void Touchpad::FindController() {
  // A name compared, not looked up; looked up again only when it changes.
  if (axesSlot_ && slotsFor_ == controllerName) return;
  slotsFor_ = controllerName;
  TouchControls& controls = Rt().Service<TouchControls>();
  axesSlot_ = &controls.AxesSlot(controllerName);
  sensitivitySlot_ = &controls.SensitivitySlot(controllerName);
}

void Touchpad::AddToController() {
  FindController();
  *axesSlot_ = *axesSlot_ + axes_;
}

void Touchpad::Sample(const Input& input) {
  Vec2 drag;
  // Runs backwards so that erasing a finger does not shift those still to visit. An ending finger
  // adds its last movement before it goes.
  for (size_t i = fingers_.size(); i-- > 0;) {
    Finger& f = fingers_[i];
    PointerSample s = input.FindPointer(f.id);
    if (s.present) {
      drag = drag + (s.position - f.last);
      f.last = s.position;
    }
    if (!s.present || s.ending) fingers_.erase(fingers_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // Fingers held while the pad is off are forgotten and need a new press.
  if (!IsActiveAndEnabled()) {
    fingers_.clear();
    axes_ = {};
    return;
  }
  FindController();
  // With sensitivity 2 and pixelsPerUnit 10, k is 0.2 and a drag of (30, -20) gives (6, 4).
  float k = *sensitivitySlot_ / (pixelsPerUnit > 0 ? pixelsPerUnit : 1);
  axes_ = {drag.x * k, -drag.y * k};
}

}  // namespace bt
