#pragma once

#include <SDL.h>

namespace bt {

// A key of the window that presses an on-screen button, as a finger would: down
// while the key is held, through the same widget and its handlers. Of several
// widgets the first one shown is pressed (Escape resumes from the pause menu,
// pauses otherwise). No shortcut uses a test key, the character's walking keys
// or the window's own keys, so they work whether test keys are on or not. The
// pause menu lists them (content/builder/hud.py).
struct KeyShortcut {
  SDL_Keycode key;
  const char* widgets[3];
};

// The shortcut of a key and its place in the table (for a touch id of its own);
// nullptr for a key without one.
const KeyShortcut* FindKeyShortcut(SDL_Keycode key, int* index);

}  // namespace bt
