/*
 * Runs a button's listeners when it can be used, and dims colours.
 */
#include "engine/ui/Button.h"

namespace bt {

void Button::Click() {
  if (!interactable || !IsActiveAndEnabled()) return;
  onClick_.Invoke();
}

Color Dimmed(Color c) {
  return {c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a * 0.5f};
}

}  // namespace bt
