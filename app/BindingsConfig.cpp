/*
 * Turns the bindings of keys and controller inputs into configuration text and back.
 * BindingsConfigText writes the lines, and BindingsReader takes them one at a time: Take checks a
 * line, stores its whole list and notes the line number, and Finish, called after the last Take,
 * uses those numbers to decide which control keeps an input that several hold. A key must pass
 * IsBindingKey before it goes to Take. Names reads the lists that Joined writes.
 */
#include "app/BindingsConfig.h"

#include <algorithm>
#include <cassert>
#include <sstream>

namespace bt {
namespace {

constexpr std::string_view kKeyPrefix = "key.";
constexpr std::string_view kPadPrefix = "pad.";
constexpr char kMove[] = "pad.move";
constexpr char kLook[] = "pad.look";

// The names of a value: "Return, Space" → {"Return", "Space"}; "none" → {}.
std::vector<std::string> Names(const std::string& value) {
  // A comma at the very end adds no name, but two in a row give an empty one: "a,,b" becomes "a",
  // "" and "b".
  std::vector<std::string> names;
  std::stringstream in(value);
  std::string name;
  while (std::getline(in, name, ',')) names.push_back(Trim(name));
  // "none" empties the list only when it stands alone; beside other names it is looked up like
  // them.
  if (names.size() == 1 && names[0] == "none") names.clear();
  return names;
}

template <class T>
void AddOnce(std::vector<T>& list, T item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <class T, class Name>
std::string Joined(const std::vector<T>& items, Name name) {
  // An empty list needs a word of its own, since ReadConfigText refuses a key with no value.
  if (items.empty()) return "none";
  std::string text;
  for (const T& item : items) text += (text.empty() ? "" : ", ") + std::string(name(item));
  return text;
}

}  // namespace

std::string Trim(const std::string& s) {
  const char* space = " \t\r";
  size_t a = s.find_first_not_of(space);
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(space);
  // For " a b\r" the first kept index is 1 and the last 3, so three characters are taken and the
  // inner space stays.
  return s.substr(a, b - a + 1);
}

std::string BindingsConfigText(const InputBindings& bindings) {
  std::string text =
      "# The window's keys and game controller for the on-screen controls: while one is\n"
      "# held, the control's button is held as a finger would hold it (in a dialog, jump\n"
      "# answers yes and camera no; on the start screen jump plays). Several are\n"
      "# separated by commas; \"none\" is none.\n"
      "# Keys: A-Z, 0-9, Space, Return, Tab, Escape, Backspace, Delete, RightShift,\n"
      "# LeftControl, RightControl, LeftAlt, RightAlt, Home, End, PageUp, PageDown, Minus,\n"
      "# Equals, Comma, Period, Slash, F1-F10. The game keeps the walking keys (WASD, the\n"
      "# arrows, LeftShift, C), the test keys (T, B, F, G, Q, E, N, V, J), F11, F12 and\n"
      "# the backquote for itself.\n"
      "# Controller buttons, in the standard layout any pad is read as: a, b, x, y, back,\n"
      "# guide, start, leftshoulder, rightshoulder, lefttrigger, righttrigger, leftstick\n"
      "# and rightstick (the sticks' clicks), dpup, dpdown, dpleft, dpright, and a stick\n"
      "# pushed one way: leftstick.up, leftstick.down, leftstick.left, leftstick.right,\n"
      "# rightstick.up, rightstick.down, rightstick.left, rightstick.right.\n";
  for (const ControlBinding& c : bindings.controls) {
    text += std::string(kKeyPrefix) + c.name + " = " +
            Joined(c.keys, [](Key k) { return KeyName(k); }) + "\n";
    text += std::string(kPadPrefix) + c.name + " = " + Joined(c.pad, PadInputName) + "\n";
  }
  text +=
      "\n"
      "# What walks and drives, and what looks around: leftstick, rightstick, dpad.\n";
  text += std::string(kMove) + " = " + Joined(bindings.move, PadStickName) + "\n";
  text += std::string(kLook) + " = " + Joined(bindings.look, PadStickName) + "\n";
  return text;
}

bool IsBindingKey(std::string_view key, const InputBindings& bindings) {
  if (key == kMove || key == kLook) return true;
  for (std::string_view prefix : {kKeyPrefix, kPadPrefix}) {
    // The prefix is tested first because a key shorter than it would make the second substr throw;
    // "key.jump" leaves "jump" to look up.
    if (key.substr(0, prefix.size()) == prefix && bindings.Find(key.substr(prefix.size())))
      return true;
  }
  return false;
}

std::string BindingKeysHelp(const InputBindings& bindings) {
  std::string controls;
  for (const ControlBinding& c : bindings.controls)
    controls += (controls.empty() ? "" : ", ") + c.name;
  return "key.<control>, pad.<control> (controls: " + controls + "), " + kMove + ", " + kLook;
}

// Keeps a reference: the bindings must outlive the reader, which changes them in place.
BindingsReader::BindingsReader(InputBindings& bindings, std::string fileName)
    : bindings_(bindings), fileName_(std::move(fileName)) {}

// Each list is built aside and assigned once every name has passed, so a bad name in the middle
// changes nothing. A second line for the same key replaces the first one's list and line number.
std::string BindingsReader::Take(const std::string& key, const std::string& value, int line) {
  const std::vector<std::string> names = Names(value);
  if (key == kMove || key == kLook) {
    std::vector<PadStick> sticks;
    for (const std::string& name : names) {
      PadStick stick = PadStickFromName(name);
      if (stick == PadStick::None)
        return key + ": no stick named \"" + name + "\" (leftstick, rightstick, dpad or none)";
      AddOnce(sticks, stick);
    }
    (key == kMove ? bindings_.move : bindings_.look) = sticks;
    // No line number is kept: one stick may both move and look, and Finish settles only the
    // controls.
    return "";
  }
  const bool keys = key.substr(0, kKeyPrefix.size()) == kKeyPrefix;
  // Both prefixes are four characters long, so this cut fits a pad. key as well.
  const std::string control = key.substr(kKeyPrefix.size());
  ControlBinding* binding = bindings_.Find(control);
  assert(binding && "only IsBindingKey's keys come here");
  if (keys) {
    std::vector<Key> list;
    for (const std::string& name : names) {
      Key k = KeyFromName(name);
      if (k == Key::None) return key + ": no key named \"" + name + "\"";
      if (IsReservedKey(k)) {
        return key + ": " + name +
               " is the game's own key (walking, a test key, F11, F12 or the backquote)";
      }
      AddOnce(list, k);
    }
    binding->keys = list;
  } else {
    std::vector<PadInput> list;
    for (const std::string& name : names) {
      PadInput p = PadInputFromName(name);
      if (p == PadInput::None) return key + ": no controller button named \"" + name + "\"";
      AddOnce(list, p);
    }
    binding->pad = list;
  }
  lineOf_[key] = line;
  return "";
}

std::vector<std::string> BindingsReader::Finish() {
  std::vector<std::pair<int, std::string>> problems;  // by line
  // Each input in turn: who holds it, by the line that gave it (0: the default).
  auto settle = [&](std::string_view prefix, auto member, auto name, auto all) {
    // Inputs are settled one after another, so a list may already have lost an earlier input when
    // a later one is looked at.
    for (const auto& input : all) {
      struct Holder {
        ControlBinding* control;
        int line;
      };
      std::vector<Holder> holders;
      for (ControlBinding& c : bindings_.controls) {
        auto& list = c.*member;
        if (std::find(list.begin(), list.end(), input) == list.end()) continue;
        auto it = lineOf_.find(std::string(prefix) + c.name);
        holders.push_back({&c, it == lineOf_.end() ? 0 : it->second});
      }
      if (holders.size() < 2) continue;
      // A control at its default whose only input this is keeps it (else it would be
      // left with none, and out of the controls legend); otherwise the file's lines
      // before the defaults, earlier lines first.
      auto rank = [&](const Holder& h) {
        if (h.line == 0) return (h.control->*member).size() == 1 ? 0 : 1 << 30;
        return h.line;
      };
      // Stable, so defaults of equal rank stay in the order of bindings_.controls.
      std::stable_sort(holders.begin(), holders.end(),
                       [&](const Holder& a, const Holder& b) { return rank(a) < rank(b); });
      const Holder& keeper = holders[0];
      for (size_t i = 1; i < holders.size(); ++i) {
        auto& list = holders[i].control->*member;
        list.erase(std::find(list.begin(), list.end(), input));
        if (holders[i].line == 0) continue;
        const std::string taken =
            keeper.line == 0 ? " is the only one of " + keeper.control->name + ", which keeps it"
                             : " already presses " + keeper.control->name + " (line " +
                                   std::to_string(keeper.line) + ")";
        problems.emplace_back(holders[i].line, fileName_ + ":" + std::to_string(holders[i].line) +
                                                   ": " + std::string(prefix) +
                                                   holders[i].control->name + ": " +
                                                   std::string(name(input)) + taken + "; left out");
      }
    }
  };
  std::vector<Key> allKeys;
  // Starting at 1 skips the enum's zero value, and Count itself is no input.
  for (int k = 1; k < static_cast<int>(Key::Count); ++k) allKeys.push_back(static_cast<Key>(k));
  std::vector<PadInput> allPad;
  for (int p = 1; p < static_cast<int>(PadInput::Count); ++p)
    allPad.push_back(static_cast<PadInput>(p));
  // Keys and controller inputs are settled apart, each with the prefix under which Take noted its
  // lines.
  settle(
      kKeyPrefix, &ControlBinding::keys, [](Key k) { return KeyName(k); }, allKeys);
  settle(kPadPrefix, &ControlBinding::pad, PadInputName, allPad);
  // Said in the order of the file's lines.
  std::stable_sort(problems.begin(), problems.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> said;
  for (auto& [line, text] : problems) said.push_back(std::move(text));
  return said;
}

}  // namespace bt
