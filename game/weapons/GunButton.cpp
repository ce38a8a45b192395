/*
 * Turns press and release on the button into the shared flag GUIControls::GunClicked, true while
 * the press lasts.
 */
#include "game/weapons/GunButton.h"

#include "engine/ui/PointerEvent.h"
#include "game/player/GUIControls.h"

namespace bt {

void GunButton::OnPointerDown(const PointerEvent& /*event*/) {
  GUIControls::GunClicked = true;
}

void GunButton::OnPointerUp(const PointerEvent& /*event*/) {
  GUIControls::GunClicked = false;
}

}  // namespace bt
