#pragma once

#include <string>
#include <string_view>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"

namespace bt {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };
struct TextAlignment {
  HAlign horizontal = HAlign::Left;
  VAlign vertical = VAlign::Top;
  friend bool operator==(const TextAlignment&, const TextAlignment&) = default;
};

// "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
// "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"; false for other names.
bool ParseTextAlignment(std::string_view name, TextAlignment* out);

// A text on screen, filling its object's Widget rectangle; shown while enabled.
// "\n" in the text breaks the line.
class Label : public Component {
 public:
  static constexpr const char* kTypeName = "Label";

  std::string text;
  float fontSize = 14;  // canvas units
  Color color;
  std::string alignment = "UpperLeft";
  bool shadow = false;

  // The alignment named by `alignment` (top-left for a name it does not know).
  TextAlignment Alignment() const;

  void OnCreate() override;
};

}  // namespace bt
