#pragma once

#include <string_view>

namespace bt {

// Keys of a physical keyboard that the game, its test keys and the console use.
// clang-format off
enum class Key {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Up, Down, Left, Right,
  Space, Escape, Return, Tab, Backquote, Backspace, Delete,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  Home, End, PageUp, PageDown, Minus, Equals, Comma, Period, Slash,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};
// clang-format on

// The names scripts and the console use: "T" (letters in either case), "7",
// "Up"/"UpArrow", "Space", "Escape"/"Esc", "Return"/"Enter", "F1"... Key::None
// for a name that is not a key.
Key KeyFromName(std::string_view name);
// The canonical name ("T", "7", "Up", "Space"...).
std::string_view KeyName(Key key);

}  // namespace bt
