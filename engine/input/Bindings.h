#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Key.h"

namespace bt {

// A game controller's buttons, triggers and stick directions in the standard
// layout every pad is read as (SDL's game-controller mapping): A, B, X, Y on the
// right, Back, Guide and Start in the middle, the d-pad, two shoulder buttons,
// two triggers and two sticks that also click.
// clang-format off
enum class PadInput {
  None,
  A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight, LeftTrigger, RightTrigger,
  LeftStickUp, LeftStickDown, LeftStickLeft, LeftStickRight,
  RightStickUp, RightStickDown, RightStickLeft, RightStickRight,
  Count
};
// clang-format on

// The names SDL's controller mapping writes ("a", "start", "leftshoulder",
// "dpup", "righttrigger"...), and "leftstick.up", "rightstick.left"... for a
// stick pushed that way; any case. PadInput::None for a name that is none.
PadInput PadInputFromName(std::string_view name);
std::string_view PadInputName(PadInput input);
// How a player knows it: "A", "Start", "LB", "RT", "d-pad up", "LS up".
std::string_view PadInputLabel(PadInput input);

// What walks or looks on a controller: a stick or the d-pad.
enum class PadStick { None, Left, Right, Dpad };
// "leftstick", "rightstick", "dpad" (any case); PadStick::None otherwise.
PadStick PadStickFromName(std::string_view name);
std::string_view PadStickName(PadStick stick);
std::string_view PadStickLabel(PadStick stick);  // "LS", "RS", "d-pad"

// One control of the window's keyboard and game controller: while one of its
// keys or pad inputs is held, the first of its on-screen widgets that is shown is
// held down, as a finger would hold it, and the widget's own handlers run.
struct ControlBinding {
  std::string name;    // "jump": key.jump and pad.jump in the configuration file
  std::string legend;  // "jump": how the controls legend names it
  std::string group;   // "" for the on-foot and driving controls, "helicopter"
  std::vector<std::string> widgets;
  std::vector<Key> keys;
  std::vector<PadInput> pad;
};

// The window's keyboard and controller: the controls that press on-screen
// buttons, the sticks that walk and drive (the "Horizontal" and "Vertical"
// axes) and those that look around (a drag on the look pad's widget).
struct InputBindings {
  std::vector<ControlBinding> controls;
  std::vector<PadStick> move;
  std::vector<PadStick> look;
  std::string lookPad;         // the widget the look stick drags across
  float lookSpeed = 900;       // pixels of drag a second with the stick pushed fully
  float stickDeadZone = 0.2f;  // of a stick's travel, read as 0

  ControlBinding* Find(std::string_view name);
  const ControlBinding* Find(std::string_view name) const;
  // The control a key or a pad input presses; nullptr when it presses none.
  const ControlBinding* ForKey(Key key) const;
  const ControlBinding* ForPad(PadInput input) const;
};

// The game's controls as they come: Enter gets in and out, Space jumps, Ctrl
// fires, P or Escape pauses, X changes the camera, R the weapon, I/K U/O Y/H fly
// the helicopter; on a controller the left stick (and the d-pad) walks and
// drives, the right stick looks, A jumps, Y gets in and out, RB or RT fires,
// Start pauses, B changes the camera, X the weapon, LB and LT lift and lower the
// helicopter and the left stick turns and tilts it; M or Back sets off the bomb.
// None of them is one of IsReservedKey's.
InputBindings DefaultBindings();

// The keys the game keeps for itself: the window's (F11 full screen, F12
// screenshot, the backquote's console), the walking keys (WASD, the arrows, Left
// Shift, C) and the test keys. A control cannot have them.
bool IsReservedKey(Key key);

// The controls legend the menus show, one line each for the mouse and touch,
// the keyboard, the helicopter's keys and the controller, as bound.
std::string ControlsLegend(const InputBindings& bindings);

}  // namespace bt
