#pragma once

#include <string>

#include "engine/core/ComponentType.h"
#include "engine/core/Math.h"
#include "engine/core/ParseInt.h"

namespace bt {

// A value an expression reads, as a script prints and compares it.
struct ScenarioValue {
  enum class Kind { Bool, Int, Float, Vec3, Text, Name } kind = Kind::Int;
  bool b = false;
  int i = 0;
  float f = 0;
  Vec3 v;
  std::string text;  // Text, or Name (object name, "none", a list)

  static ScenarioValue Boolean(bool value);
  static ScenarioValue Integer(int value);
  static ScenarioValue Real(float value);
  static ScenarioValue Vector(Vec3 value);
  static ScenarioValue Quoted(std::string value);
  static ScenarioValue Plain(std::string value);

  // `true`/`false`, integers, floats with up to 4 decimals, `(x, y, z)`, texts
  // quoted with \n for line breaks, names and lists as they are.
  std::string Print() const;
  bool IsNumber() const { return kind == Kind::Int || kind == Kind::Float; }
  // Both arms as double: the ternary would otherwise turn the int into a float.
  double Number() const {
    return kind == Kind::Int ? static_cast<double>(i) : static_cast<double>(f);
  }
};

namespace scenario {

// How near two numbers (or two vectors' coordinates) are when they compare equal.
inline constexpr double kEqualWithin = 1e-4;

// Whole words only: "12", "-3"; nothing after the number.
using bt::ParseInt;
// Finite numbers only.
bool ParseFloat(const std::string& text, float& out);
bool ParseDouble(const std::string& text, double& out);
// "(x, y, z)".
bool ParseVec3(const std::string& text, Vec3& out);
std::string FormatFloat(float v);

// Compares `actual` with the expected value as a script writes it. OP is one of
// == != < <= > >=; numbers take all six, other values == and != only. False (with
// a message) when the expected value does not suit the actual one.
bool Compare(const ScenarioValue& actual, const std::string& op, const std::string& expected,
             bool& holds, std::string& error);
bool IsComparison(const std::string& op);

// Reads a member of a registered kind at an address; false for kinds a script cannot show.
bool ReadMember(FieldKind kind, FieldKind element, void* at, ScenarioValue& out);

}  // namespace scenario
}  // namespace bt
