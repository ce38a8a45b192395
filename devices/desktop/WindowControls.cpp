/*
 * Turns keys and controller input into held touches on widgets, two movement axes and a dragged
 * look touch. Keys and pad inputs meet in Hold, which tracks the holders of each control so that
 * the first one presses a widget and the last one lifts it. Pad events update the stored axes and
 * held flags, and the movement axes follow at once, while the look drag advances only in Frame.
 * ReleasePads returns the pad state to rest through the same paths, so the lifts still go out.
 */
#include "devices/desktop/WindowControls.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"

namespace bt {

namespace {

// A trigger or a stick counts as a held button once pushed past half way.
constexpr float kAnalogPress = 0.5f;
// The look finger starts again from the pad's centre once this far from it, so
// it never wanders off the pad (pixels).
constexpr float kLookReach = 300;
// Holders of a control: keys as their number, pad inputs after them.
constexpr int kPadHolder = 1000;

int Index(PadAxis axis) {
  return static_cast<int>(axis);
}

}  // namespace

WindowControls::WindowControls(Input& input, InputBindings bindings, PressWidget press,
                               WidgetCentre centre)
    : input_(input),
      bindings_(std::move(bindings)),
      press_(std::move(press)),
      centre_(std::move(centre)),
      held_(bindings_.controls.size()) {}

void WindowControls::Key(bt::Key key, bool down) {
  if (const ControlBinding* control = bindings_.ForKey(key))
    Hold(*control, static_cast<int>(key), down);
}

void WindowControls::Hold(const ControlBinding& control, int holder, bool down) {
  // The control must be an element of bindings_.controls, not a copy, since its position picks
  // both its Held and its touch id: index 2 gives touch 202.
  const size_t index = static_cast<size_t>(&control - bindings_.controls.data());
  Held& held = held_[index];
  const int touch = kControlTouchBase + static_cast<int>(index);
  auto it = std::find(held.holders.begin(), held.holders.end(), holder);
  if (down) {
    // A repeated down from one holder is not counted twice, so a single release is enough.
    if (it != held.holders.end()) return;
    held.holders.push_back(holder);
    if (held.holders.size() > 1) return;
    for (const std::string& widget : control.widgets) {
      // The first widget that accepts gets the touch. If none does, pressed stays false and the
      // release sends no lift.
      if (press_(widget, touch, true)) {
        held.pressed = true;
        break;
      }
    }
    return;
  }
  if (it == held.holders.end()) return;
  held.holders.erase(it);
  if (held.holders.empty() && held.pressed) {
    press_("", touch, false);
    held.pressed = false;
  }
}

void WindowControls::PadInputHeld(PadInput input, bool held) {
  bool& was = padHeld_[static_cast<int>(input)];
  // PadAxisMoved reports every threshold on each movement, so only real changes may reach Hold.
  if (was == held) return;
  was = held;
  if (const ControlBinding* control = bindings_.ForPad(input))
    Hold(*control, kPadHolder + static_cast<int>(input), held);
}

void WindowControls::PadButton(PadInput button, bool down) {
  PadInputHeld(button, down);
  // Runs after the held flag is stored, because Stick reads the D-pad from padHeld_. The range
  // test needs the four D-pad values to be contiguous in PadInput.
  if (button >= PadInput::DpadUp && button <= PadInput::DpadRight) UpdateMoveAxes();
}

void WindowControls::PadAxisMoved(PadAxis axis, float value) {
  axes_[Index(axis)] = value;
  const float lx = axes_[Index(PadAxis::LeftX)], ly = axes_[Index(PadAxis::LeftY)];
  const float rx = axes_[Index(PadAxis::RightX)], ry = axes_[Index(PadAxis::RightY)];
  PadInputHeld(PadInput::LeftTrigger, axes_[Index(PadAxis::LeftTrigger)] > kAnalogPress);
  PadInputHeld(PadInput::RightTrigger, axes_[Index(PadAxis::RightTrigger)] > kAnalogPress);
  PadInputHeld(PadInput::LeftStickUp, ly < -kAnalogPress);
  PadInputHeld(PadInput::LeftStickDown, ly > kAnalogPress);
  PadInputHeld(PadInput::LeftStickLeft, lx < -kAnalogPress);
  PadInputHeld(PadInput::LeftStickRight, lx > kAnalogPress);
  PadInputHeld(PadInput::RightStickUp, ry < -kAnalogPress);
  PadInputHeld(PadInput::RightStickDown, ry > kAnalogPress);
  PadInputHeld(PadInput::RightStickLeft, rx < -kAnalogPress);
  PadInputHeld(PadInput::RightStickRight, rx > kAnalogPress);
  UpdateMoveAxes();
}

Vec2 WindowControls::Stick(PadStick stick) const {
  auto held = [this](PadInput p) { return padHeld_[static_cast<int>(p)] ? 1.0f : 0.0f; };
  // The dead zone applies to each axis alone and does not rescale: with 0.2, an input of 0.19
  // gives 0 and 0.21 stays 0.21.
  auto dead = [this](float v) { return std::fabs(v) < bindings_.stickDeadZone ? 0.0f : v; };
  switch (stick) {
    case PadStick::Left:
      return {dead(axes_[Index(PadAxis::LeftX)]), dead(axes_[Index(PadAxis::LeftY)])};
    case PadStick::Right:
      return {dead(axes_[Index(PadAxis::RightX)]), dead(axes_[Index(PadAxis::RightY)])};
    case PadStick::Dpad:
      return {held(PadInput::DpadRight) - held(PadInput::DpadLeft),
              held(PadInput::DpadDown) - held(PadInput::DpadUp)};
    case PadStick::None:
      break;
  }
  return {};
}

void WindowControls::UpdateMoveAxes() {
  Vec2 move;
  // Sources add up before the clamp, so a stick at 0.6 with D-pad right gives 1.6, sent as 1.
  for (PadStick s : bindings_.move) move = move + Stick(s);
  // The axes count up as positive; the pad reports down.
  const float horizontal = std::clamp(move.x, -1.0f, 1.0f);
  const float vertical = std::clamp(-move.y, -1.0f, 1.0f);
  if (horizontal != horizontal_) input_.SetControllerAxis("Horizontal", horizontal);
  if (vertical != vertical_) input_.SetControllerAxis("Vertical", vertical);
  horizontal_ = horizontal;
  vertical_ = vertical;
}

void WindowControls::Frame(float seconds) {
  Vec2 look;
  for (PadStick s : bindings_.look) look = look + Stick(s);
  if (look.x == 0 && look.y == 0) {
    EndLook();
    return;
  }
  if (!lookDown_) {
    Vec2 centre;
    // While the look pad is not shown no touch begins, and the next frame tries again.
    if (!centre_(bindings_.lookPad, &centre)) return;
    lookStart_ = lookAt_ = centre;
    lookDown_ = true;
    input_.PushTouch(lookTouch_, TouchPhase::Began, centre);
    return;
  }
  // Scaling by time keeps the drag speed independent of frame rate: full tilt at a lookSpeed of
  // 600 for 0.05 s moves 30 pixels.
  lookAt_ = lookAt_ + look * (bindings_.lookSpeed * seconds);
  input_.PushTouch(lookTouch_, TouchPhase::Moved, lookAt_);
  if ((lookAt_ - lookStart_).Length() > kLookReach) EndLook();
}

void WindowControls::EndLook() {
  if (!lookDown_) return;
  input_.PushTouch(lookTouch_, TouchPhase::Ended, lookAt_);
  lookDown_ = false;
  // The next finger takes the other id: this one's end is still in the queue.
  lookTouch_ = lookTouch_ == kLookTouchBase ? kLookTouchBase + 1 : kLookTouchBase;
}

void WindowControls::ReleasePads() {
  // Clearing the axes alone releases nothing; the loop below drops the held flags and their
  // holders. A control that a key also holds stays pressed.
  for (float& a : axes_) a = 0;
  for (int p = 1; p < static_cast<int>(PadInput::Count); ++p)
    PadInputHeld(static_cast<PadInput>(p), false);
  UpdateMoveAxes();
  EndLook();
}

}  // namespace bt
