/*
 * Stateless lookups that turn the codes in SDL events into the engine's own input values, so a
 * call depends on nothing but its arguments. Keys and buttons without a counterpart come back as
 * None, while an unknown axis is reported by a false return instead. Runs of letters, digits and
 * function keys are mapped by offset, the rest one case at a time.
 */
#include "devices/desktop/SdlEvents.h"

namespace bt {

// Physical keys to the game's keys. Letters and digits by the symbol they type,
// so WASD follow the keyboard's layout.
Key KeyOf(SDL_Keycode k) {
  // The offset is carried over, so Key::A to Key::Z must stay consecutive and in alphabetical
  // order: SDLK_d is 3 past SDLK_a and gives Key::A + 3.
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  // Key::Digit0 onwards must likewise run in order. Keypad digits have other SDL codes, miss this
  // range and end as Key::None.
  if (k >= SDLK_0 && k <= SDLK_9) {
    return static_cast<Key>(static_cast<int>(Key::Digit0) + (k - SDLK_0));
  }
  // SDL numbers F1 to F12 without a gap; F13 and up lie elsewhere and fall through to the switch.
  if (k >= SDLK_F1 && k <= SDLK_F12) {
    return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
  }
  switch (k) {
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_RETURN:
      return Key::Return;
    // The keypad's Enter shares Key::Return with the main one, so code past this point can't tell
    // the two apart.
    case SDLK_KP_ENTER:
      return Key::Return;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_BACKQUOTE:
      return Key::Backquote;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_DELETE:
      return Key::Delete;
    case SDLK_LSHIFT:
      return Key::LeftShift;
    case SDLK_RSHIFT:
      return Key::RightShift;
    case SDLK_LCTRL:
      return Key::LeftControl;
    case SDLK_RCTRL:
      return Key::RightControl;
    case SDLK_LALT:
      return Key::LeftAlt;
    case SDLK_RALT:
      return Key::RightAlt;
    case SDLK_HOME:
      return Key::Home;
    case SDLK_END:
      return Key::End;
    case SDLK_PAGEUP:
      return Key::PageUp;
    case SDLK_PAGEDOWN:
      return Key::PageDown;
    case SDLK_MINUS:
      return Key::Minus;
    case SDLK_EQUALS:
      return Key::Equals;
    case SDLK_COMMA:
      return Key::Comma;
    case SDLK_PERIOD:
      return Key::Period;
    case SDLK_SLASH:
      return Key::Slash;
    default:
      return Key::None;
  }
}

// A controller's buttons and axes as the standard layout names them.
PadInput PadInputOf(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return PadInput::A;
    case SDL_CONTROLLER_BUTTON_B:
      return PadInput::B;
    case SDL_CONTROLLER_BUTTON_X:
      return PadInput::X;
    case SDL_CONTROLLER_BUTTON_Y:
      return PadInput::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
      return PadInput::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE:
      return PadInput::Guide;
    case SDL_CONTROLLER_BUTTON_START:
      return PadInput::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return PadInput::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return PadInput::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return PadInput::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return PadInput::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return PadInput::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return PadInput::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return PadInput::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return PadInput::DpadRight;
    // Buttons outside the standard set, such as paddles or a touchpad press, give None.
    default:
      return PadInput::None;
  }
}

// SDL has no name for some pads.
std::string ControllerName(SDL_GameController* c) {
  const char* name = SDL_GameControllerName(c);
  return name ? name : "(no name)";
}

// On false `*out` is left as it was, so a caller must test the result before reading it. `out`
// itself must not be null.
bool PadAxisOf(Uint8 axis, PadAxis* out) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      *out = PadAxis::LeftX;
      return true;
    case SDL_CONTROLLER_AXIS_LEFTY:
      *out = PadAxis::LeftY;
      return true;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      *out = PadAxis::RightX;
      return true;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      *out = PadAxis::RightY;
      return true;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      *out = PadAxis::LeftTrigger;
      return true;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      *out = PadAxis::RightTrigger;
      return true;
    default:
      return false;
  }
}

}  // namespace bt
