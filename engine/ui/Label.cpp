/*
 * Turns alignment names into row and column values. A label keeps the name and parses it on each
 * Alignment call, so a changed name takes effect at once; OnCreate parses it just to warn.
 */
#include "engine/ui/Label.h"

#include "engine/core/Runtime.h"

namespace bt {

bool ParseTextAlignment(std::string_view name, TextAlignment* out) {
  static constexpr std::string_view kRows[] = {"Upper", "Middle", "Lower"};
  static constexpr std::string_view kColumns[] = {"Left", "Center", "Right"};
  for (int row = 0; row < 3; ++row) {
    if (name.substr(0, kRows[row].size()) != kRows[row]) continue;
    std::string_view rest = name.substr(kRows[row].size());
    for (int column = 0; column < 3; ++column) {
      if (rest != kColumns[column]) continue;
      // The casts need both tables in the order of their enums: "LowerCenter" is row 2, column 1,
      // so Bottom and Center.
      out->vertical = static_cast<VAlign>(row);
      out->horizontal = static_cast<HAlign>(column);
      return true;
    }
  }
  return false;
}

TextAlignment Label::Alignment() const {
  TextAlignment a;
  // A failed parse leaves `a` untouched, at its Left and Top defaults.
  ParseTextAlignment(alignment, &a);
  return a;
}

void Label::OnCreate() {
  TextAlignment a;
  if (!ParseTextAlignment(alignment, &a)) {
    Rt().log.Warning("Label on \"" + GetObject().Path() + "\": unknown alignment \"" + alignment +
                     "\" (UpperLeft ... LowerRight); using UpperLeft");
  }
}

}  // namespace bt
