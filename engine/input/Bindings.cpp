/*
 * Turns key, pad and stick values into words and back, and supplies the bindings the game starts
 * with and the text that explains them. Two constant tables drive the pad and stick lookups, each
 * scanned from the top by the name, value and label functions. DefaultBindings fills an
 * InputBindings, the member lookups search its control list in order, and ControlsLegend walks
 * that same list to write its lines. The order of the controls therefore decides both which one a
 * shared input finds and how the legend reads. Nothing here keeps state between calls.
 */
#include "engine/input/Bindings.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace bt {

namespace {

// One row serves three lookups: name to input, input to name, and input to label.
struct PadName {
  PadInput input;
  std::string_view name;   // as the configuration file writes it
  std::string_view label;  // as the legend shows it
};
// The size is Count - 1 because None has no row. An extra row fails to compile, but a forgotten
// one does not: the array ends with a blank row whose input is None, and PadInputName(None) would
// then return an empty string instead of "none".
constexpr std::array<PadName, static_cast<size_t>(PadInput::Count) - 1> kPadNames = {{
    {PadInput::A, "a", "A"},
    {PadInput::B, "b", "B"},
    {PadInput::X, "x", "X"},
    {PadInput::Y, "y", "Y"},
    {PadInput::Back, "back", "Back"},
    {PadInput::Guide, "guide", "Guide"},
    {PadInput::Start, "start", "Start"},
    {PadInput::LeftStick, "leftstick", "LS click"},
    {PadInput::RightStick, "rightstick", "RS click"},
    {PadInput::LeftShoulder, "leftshoulder", "LB"},
    {PadInput::RightShoulder, "rightshoulder", "RB"},
    {PadInput::DpadUp, "dpup", "d-pad up"},
    {PadInput::DpadDown, "dpdown", "d-pad down"},
    {PadInput::DpadLeft, "dpleft", "d-pad left"},
    {PadInput::DpadRight, "dpright", "d-pad right"},
    {PadInput::LeftTrigger, "lefttrigger", "LT"},
    {PadInput::RightTrigger, "righttrigger", "RT"},
    {PadInput::LeftStickUp, "leftstick.up", "LS up"},
    {PadInput::LeftStickDown, "leftstick.down", "LS down"},
    {PadInput::LeftStickLeft, "leftstick.left", "LS left"},
    {PadInput::LeftStickRight, "leftstick.right", "LS right"},
    {PadInput::RightStickUp, "rightstick.up", "RS up"},
    {PadInput::RightStickDown, "rightstick.down", "RS down"},
    {PadInput::RightStickLeft, "rightstick.left", "RS left"},
    {PadInput::RightStickRight, "rightstick.right", "RS right"},
}};

// The size test must come first: std::equal gets no end for b and would read past a shorter one.
bool SameNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower is undefined for negative values, which a plain char can hold for non-ASCII
           // text, hence the casts.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

struct StickName {
  PadStick stick;
  std::string_view name;
  std::string_view label;
};
// "leftstick" and "rightstick" are also in kPadNames, where they mean the stick's click. Which
// table is searched decides the meaning.
constexpr StickName kStickNames[] = {{PadStick::Left, "leftstick", "LS"},
                                     {PadStick::Right, "rightstick", "RS"},
                                     {PadStick::Dpad, "dpad", "d-pad"}};

// How the legend writes a key: as it is printed on the keyboard.
std::string KeyLabel(Key key) {
  switch (key) {
    case Key::Return:
      return "Enter";
    case Key::Escape:
      return "Esc";
    case Key::LeftControl:
      return "Left Ctrl";
    case Key::RightControl:
      return "Right Ctrl";
    case Key::LeftShift:
      return "Left Shift";
    case Key::RightShift:
      return "Right Shift";
    case Key::LeftAlt:
      return "Left Alt";
    case Key::RightAlt:
      return "Right Alt";
    case Key::PageUp:
      return "Page Up";
    case Key::PageDown:
      return "Page Down";
    // A key without a case of its own is shown under its KeyName.
    default:
      return std::string(KeyName(key));
  }
}

// Between the legend's items: a middle dot (Latin-1, in the game's font).
constexpr const char* kBetween = " \u00b7 ";

// "P or Esc pause" for each control of the group that has inputs of that kind.
template <class Inputs, class Label>
std::string LegendItems(const InputBindings& bindings, const std::string& group, Inputs inputs,
                        Label label) {
  std::string line;
  for (const ControlBinding& c : bindings.controls) {
    // A control with no inputs of this kind is left out, so one bound just to keys does not show
    // up among the pad items.
    if (c.group != group || inputs(c).empty()) continue;
    std::string names;
    // Several inputs of one control are joined by a slash: fire on RightShoulder and RightTrigger
    // reads "RB/RT fire".
    for (const auto& input : inputs(c)) names += (names.empty() ? "" : "/") + label(input);
    line += (line.empty() ? "" : kBetween) + names + " " + c.legend;
  }
  // Empty when nothing in the group matched; ControlsLegend relies on that to drop a whole line.
  return line;
}

std::string Sticks(const std::vector<PadStick>& sticks) {
  std::string names;
  // The default move sticks, Left then Dpad, give "LS/d-pad".
  for (PadStick s : sticks) names += (names.empty() ? "" : "/") + std::string(PadStickLabel(s));
  return names;
}

}  // namespace

PadInput PadInputFromName(std::string_view name) {
  for (const PadName& p : kPadNames) {
    if (SameNoCase(p.name, name)) return p.input;
  }
  return PadInput::None;
}

std::string_view PadInputName(PadInput input) {
  for (const PadName& p : kPadNames) {
    if (p.input == input) return p.name;
  }
  // None and Count have no row and end here. PadInputFromName turns "none" back into None, so the
  // round trip holds.
  return "none";
}

std::string_view PadInputLabel(PadInput input) {
  for (const PadName& p : kPadNames) {
    if (p.input == input) return p.label;
  }
  return "none";
}

PadStick PadStickFromName(std::string_view name) {
  for (const StickName& s : kStickNames) {
    if (SameNoCase(s.name, name)) return s.stick;
  }
  return PadStick::None;
}

std::string_view PadStickName(PadStick stick) {
  for (const StickName& s : kStickNames) {
    if (s.stick == stick) return s.name;
  }
  return "none";
}

std::string_view PadStickLabel(PadStick stick) {
  for (const StickName& s : kStickNames) {
    if (s.stick == stick) return s.label;
  }
  return "none";
}

// Unlike pad and stick names, control names must match in case. The pointer leads into the
// controls vector, so adding or removing controls can invalidate it.
ControlBinding* InputBindings::Find(std::string_view name) {
  for (ControlBinding& c : controls) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

const ControlBinding* InputBindings::Find(std::string_view name) const {
  // The cast is sound because the other overload changes nothing, and the result becomes const
  // again on return.
  return const_cast<InputBindings*>(this)->Find(name);
}

// When two controls share a key, the earlier one in the list is returned.
const ControlBinding* InputBindings::ForKey(Key key) const {
  for (const ControlBinding& c : controls) {
    if (std::find(c.keys.begin(), c.keys.end(), key) != c.keys.end()) return &c;
  }
  return nullptr;
}

// The group plays no part: with the default bindings LeftStickUp finds helicopter_forward,
// although the left stick is also in move.
const ControlBinding* InputBindings::ForPad(PadInput input) const {
  for (const ControlBinding& c : controls) {
    if (std::find(c.pad.begin(), c.pad.end(), input) != c.pad.end()) return &c;
  }
  return nullptr;
}

InputBindings DefaultBindings() {
  // A dialog's answer comes before the button below it: the first shown is pressed.
  const std::vector<std::string> yes = {"BuyBuildingYes", "BuyCarYes",   "BuyWeaponYes",
                                        "BuyAmmoYes",     "SaveGameYes", "WatchVideoYes"};
  const std::vector<std::string> no = {"BuyBuildingNo", "BuyCarNo",   "BuyWeaponNo",
                                       "BuyAmmoNo",     "SaveGameNo", "WatchVideoNo"};
  // Takes the list by value, so yes and no stay as they are. Jump gets the six yes widgets, then
  // PlayButton, then JumpButton.
  auto then = [](std::vector<std::string> first, std::initializer_list<const char*> rest) {
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
  };
  InputBindings b;
  // Each row is name, legend, group, widgets, keys, pad, in the order of ControlBinding's fields.
  // ControlsLegend asks for the groups "" and "helicopter"; a control in another group would work
  // in the lookups but not appear in the legend.
  b.controls = {
      {"enter_exit", "get in/out", "", {"SwitchCarNewX"}, {Key::Return}, {PadInput::Y}},
      {"jump",
       "jump/yes",
       "",
       then(yes, {"PlayButton", "JumpButton"}),
       {Key::Space},
       {PadInput::A}},
      {"fire",
       "fire",
       "",
       {"GunButton", "HelicopterFire"},
       {Key::LeftControl},
       {PadInput::RightShoulder, PadInput::RightTrigger}},
      {"pause",
       "pause",
       "",
       {"GraphicsX", "PauseResume", "PauseButtonNewX"},
       {Key::P, Key::Escape},
       {PadInput::Start}},
      {"camera", "camera/no", "", then(no, {"ChangeCamNewX"}), {Key::X}, {PadInput::B}},
      {"weapon", "weapon", "", {"SwitchWeaponButton"}, {Key::R}, {PadInput::X}},
      {"bomb", "bomb", "", {"BlowBomb"}, {Key::M}, {PadInput::Back}},
      {"helicopter_up", "up", "helicopter", {"Helicopter1"}, {Key::I}, {PadInput::LeftShoulder}},
      {"helicopter_down", "down", "helicopter", {"Helicopter2"}, {Key::K}, {PadInput::LeftTrigger}},
      {"helicopter_turn_left",
       "turn left",
       "helicopter",
       {"Helicopter3"},
       {Key::U},
       {PadInput::LeftStickLeft}},
      {"helicopter_turn_right",
       "turn right",
       "helicopter",
       {"Helicopter4"},
       {Key::O},
       {PadInput::LeftStickRight}},
      {"helicopter_forward",
       "forward",
       "helicopter",
       {"Helicopter5"},
       {Key::Y},
       {PadInput::LeftStickUp}},
      {"helicopter_back",
       "back",
       "helicopter",
       {"Helicopter6"},
       {Key::H},
       {PadInput::LeftStickDown}},
  };
  b.move = {PadStick::Left, PadStick::Dpad};
  b.look = {PadStick::Right};
  b.lookPad = "Touchpad";
  return b;
}

// The answer comes from this fixed list, whatever is bound, so a key newly reserved here must also
// be checked against DefaultBindings.
bool IsReservedKey(Key key) {
  switch (key) {
    // The window's own: full screen, screenshot, the developer console.
    case Key::F11:
    case Key::F12:
    case Key::Backquote:
    // Walking (Left Shift slowly, C crouched).
    case Key::LeftShift:
    case Key::C:
    case Key::W:
    case Key::A:
    case Key::S:
    case Key::D:
    case Key::Up:
    case Key::Down:
    case Key::Left:
    case Key::Right:
    // The test keys (with --test-keys).
    case Key::T:
    case Key::B:
    case Key::F:
    case Key::G:
    case Key::Q:
    case Key::E:
    case Key::N:
    case Key::V:
    case Key::J:
      // The test keys count as reserved in a run without --test-keys too, since no option is
      // looked at.
      return true;
    default:
      return false;
  }
}

std::string ControlsLegend(const InputBindings& bindings) {
  // The reference return type is spelled out because a lambda would otherwise return a copy of the
  // vector at each call.
  auto keys = [](const ControlBinding& c) -> const std::vector<Key>& { return c.keys; };
  auto pad = [](const ControlBinding& c) -> const std::vector<PadInput>& { return c.pad; };
  auto padLabel = [](PadInput p) { return std::string(PadInputLabel(p)); };
  std::string text =
      "Mouse or touch: press the buttons, drag the stick to walk, drag elsewhere to look";
  // The walking keys are fixed text, as they are not part of the bindings. The std::string is
  // needed because two character pointers cannot be added.
  text += std::string("\nKeys: WASD/arrows walk") + kBetween +
          LegendItems(bindings, "", keys, KeyLabel);
  if (std::string heli = LegendItems(bindings, "helicopter", keys, KeyLabel); !heli.empty())
    text += "\nHelicopter keys: " + heli;
  std::string pads;
  // Adds the separator just between items that have text, so a missing stick or an empty list
  // leaves no stray dot. The defaults begin with "LS/d-pad walk", "RS look", "Y get in/out".
  auto add = [&pads](const std::string& item) {
    if (!item.empty()) pads += (pads.empty() ? "" : kBetween) + item;
  };
  if (!bindings.move.empty()) add(Sticks(bindings.move) + " walk");
  if (!bindings.look.empty()) add(Sticks(bindings.look) + " look");
  add(LegendItems(bindings, "", pad, padLabel));
  if (!pads.empty()) text += "\nController: " + pads;
  // Tested apart from pads, so this line can appear even when the general controller line does
  // not.
  if (std::string heli = LegendItems(bindings, "helicopter", pad, padLabel); !heli.empty())
    text += "\nController in the helicopter: " + heli;
  return text;
}

}  // namespace bt
