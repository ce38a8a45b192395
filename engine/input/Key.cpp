/*
 * Translates between Key values and their text names. Both directions work by offsets from Key::A,
 * Key::Digit0 and Key::Up, so the enum's order matters: letters, then digits, then the named keys
 * in the order of kNamedKeys. KeyFromName also takes aliases, which KeyName never returns.
 */
#include "engine/input/Key.h"

#include <array>
#include <cctype>
#include <string>

namespace bt {

namespace {

// Sizes the name table from the enum: a name too many fails to compile, a name too few leaves an
// empty entry at the end.
constexpr size_t kKeyCount = static_cast<size_t>(Key::Count);

// Canonical names, in enum order after the letters and digits.
constexpr std::array<std::string_view, kKeyCount - static_cast<size_t>(Key::Up)> kNamedKeys = {
    "Up",           "Down",      "Left",      "Right",  "Space",     "Escape",     "Return",
    "Tab",          "Backquote", "Backspace", "Delete", "LeftShift", "RightShift", "LeftControl",
    "RightControl", "LeftAlt",   "RightAlt",  "Home",   "End",       "PageUp",     "PageDown",
    "Minus",        "Equals",    "Comma",     "Period", "Slash",     "F1",         "F2",
    "F3",           "F4",        "F5",        "F6",     "F7",        "F8",         "F9",
    "F10",          "F11",       "F12"};

struct Alias {
  std::string_view name;
  Key key;
};
constexpr Alias kAliases[] = {{"UpArrow", Key::Up},          {"DownArrow", Key::Down},
                              {"LeftArrow", Key::Left},      {"RightArrow", Key::Right},
                              {"Esc", Key::Escape},          {"Enter", Key::Return},
                              {"BackQuote", Key::Backquote}, {"`", Key::Backquote}};

Key Offset(Key first, int offset) {
  return static_cast<Key>(static_cast<int>(first) + offset);
}

}  // namespace

Key KeyFromName(std::string_view name) {
  if (name.size() == 1) {
    char c = name[0];
    // The cast matters because isalpha is undefined for a negative char. "c" becomes 'C' - 'A' =
    // 2, so Key::A + 2 = Key::C.
    if (std::isalpha(static_cast<unsigned char>(c)))
      return Offset(Key::A, std::toupper(static_cast<unsigned char>(c)) - 'A');
    if (c >= '0' && c <= '9') return Offset(Key::Digit0, c - '0');
  }
  // "Alpha7" gives the same key as "7".
  if (name.size() == 6 && name.substr(0, 5) == "Alpha" && name[5] >= '0' && name[5] <= '9')
    return Offset(Key::Digit0, name[5] - '0');
  // Names match exactly, case included: "space" is not a key.
  for (size_t i = 0; i < kNamedKeys.size(); ++i) {
    if (kNamedKeys[i] == name) return Offset(Key::Up, static_cast<int>(i));
  }
  for (const Alias& a : kAliases) {
    if (a.name == name) return a.key;
  }
  return Key::None;
}

std::string_view KeyName(Key key) {
  // The returned views point into these strings, so they must be static. Digit7 sits at 26 + 7 =
  // 33.
  static const std::array<std::string, 36> kShort = [] {
    std::array<std::string, 36> names;
    for (int i = 0; i < 26; ++i) names[i] = std::string(1, static_cast<char>('A' + i));
    for (int i = 0; i < 10; ++i) names[26 + i] = std::string(1, static_cast<char>('0' + i));
    return names;
  }();
  int k = static_cast<int>(key);
  if (key >= Key::A && key < Key::Up) return kShort[k - static_cast<int>(Key::A)];
  if (key >= Key::Up && key < Key::Count) return kNamedKeys[k - static_cast<int>(Key::Up)];
  return "None";
}

}  // namespace bt
