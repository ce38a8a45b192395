/*
 * Keeps buttons and axes by name for writers and readers that may run in either order. Press and
 * Release change held at once and leave a mark; BeginFrame turns the marks into down and up, which
 * then last until its next call. Entries are never erased here, so references from ButtonSlot and
 * AxisSlot stay valid as the maps grow.
 */
#include "engine/input/VirtualInput.h"

namespace bt {

void VirtualInput::Press(std::string_view button) {
  Button& b = buttons_[std::string(button)];
  b.held = true;
  b.pressedSince = true;
  // Counts every call, even when no Release came between.
  ++b.presses;
}

void VirtualInput::Release(std::string_view button) {
  Button& b = buttons_[std::string(button)];
  b.held = false;
  b.releasedSince = true;
}

const VirtualInput::Button* VirtualInput::Find(std::string_view name) const {
  auto it = buttons_.find(std::string(name));
  return it == buttons_.end() ? nullptr : &it->second;
}

bool VirtualInput::GetButton(std::string_view button) const {
  const Button* b = Find(button);
  return b && b->held;
}

bool VirtualInput::GetButtonDown(std::string_view button) const {
  const Button* b = Find(button);
  return b && b->down;
}

bool VirtualInput::GetButtonUp(std::string_view button) const {
  const Button* b = Find(button);
  return b && b->up;
}

int VirtualInput::PressCount(std::string_view button) const {
  const Button* b = Find(button);
  return b ? b->presses : 0;
}

void VirtualInput::SetAxis(std::string_view axis, float value) {
  axes_[std::string(axis)] = value;
}

const VirtualInput::Button& VirtualInput::ButtonSlot(std::string_view button) {
  // A button nothing pressed reads as not held, not down and not up, listed or not.
  return buttons_[std::string(button)];
}

float& VirtualInput::AxisSlot(std::string_view axis) {
  return axes_.try_emplace(std::string(axis), 0.0f).first->second;
}

float VirtualInput::GetAxis(std::string_view axis) const {
  auto it = axes_.find(std::string(axis));
  return it == axes_.end() ? 0.0f : it->second;
}

void VirtualInput::BeginFrame() {
  // A press and release between two calls show down and up in the same frame, with held already
  // false.
  for (auto& [name, b] : buttons_) {
    b.down = b.pressedSince;
    b.up = b.releasedSince;
    b.pressedSince = b.releasedSince = false;
  }
}

}  // namespace bt
