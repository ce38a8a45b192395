#pragma once

#include <SDL.h>

namespace bt {

// The window's size as the X server has it, in pixels (X11 has no scaling between
// window and drawable). SDL keeps its own idea, which a full-screen request
// changes even where nothing resizes the window (an X server without a window
// manager). False where the window is not an X11 one.
bool X11WindowSize(SDL_Window* window, int* width, int* height);

}  // namespace bt
