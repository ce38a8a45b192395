/*
 * Maps keys to the names of on-screen widgets through a fixed table that is searched in order.
 */
#include "devices/desktop/KeyShortcuts.h"

#include <iterator>

namespace bt {

namespace {

// Unused name slots are null. Order matters within a row, where earlier names take precedence, and
// a row's position is the index handed to callers.
const KeyShortcut kShortcuts[] = {
    {SDLK_RETURN, {"SwitchCarNewX"}},
    {SDLK_KP_ENTER, {"SwitchCarNewX"}},
    {SDLK_SPACE, {"JumpButton"}},
    {SDLK_LCTRL, {"GunButton", "HelicopterFire"}},
    {SDLK_p, {"GraphicsX", "PauseResume", "PauseButtonNewX"}},
    {SDLK_ESCAPE, {"GraphicsX", "PauseResume", "PauseButtonNewX"}},
    {SDLK_x, {"ChangeCamNewX"}},
    {SDLK_r, {"SwitchWeaponButton"}},
    // The helicopter: up and down, turn left and right, tilt forward and back.
    {SDLK_i, {"Helicopter1"}},
    {SDLK_k, {"Helicopter2"}},
    {SDLK_u, {"Helicopter3"}},
    {SDLK_o, {"Helicopter4"}},
    {SDLK_y, {"Helicopter5"}},
    {SDLK_h, {"Helicopter6"}},
};

}  // namespace

// The index pointer may be null, and its target is left unchanged when the key has no row.
const KeyShortcut* FindKeyShortcut(SDL_Keycode key, int* index) {
  for (int i = 0; i < static_cast<int>(std::size(kShortcuts)); ++i) {
    if (kShortcuts[i].key != key) continue;
    if (index) *index = i;
    return &kShortcuts[i];
  }
  return nullptr;
}

}  // namespace bt
