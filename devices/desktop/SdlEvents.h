#pragma once

#include <SDL.h>

#include <string>

#include "devices/desktop/WindowControls.h"
#include "engine/input/Bindings.h"
#include "engine/input/Input.h"

namespace bt {

// SDL's keys, controller buttons and axes as the game names them; the window
// and the page read the same SDL events.
Key KeyOf(SDL_Keycode k);
PadInput PadInputOf(Uint8 button);
bool PadAxisOf(Uint8 axis, PadAxis* out);
std::string ControllerName(SDL_GameController* c);

}  // namespace bt
