/*
 * Turns game values into tagged ScenarioValue objects, prints them as script text, and checks them
 * against text a script expects. ReadMember goes from a member's address and field kind to a value
 * through the factories; Print or Compare then takes that value and picks its branch by the kind
 * tag. Numbers and vectors are compared by parsing the expected text and allowing a small
 * tolerance, while texts, names, colours and lists are compared as exact strings. Failures come
 * back as a false return, with a message in Compare's case, and nothing is kept between calls.
 */
#include "app/scenario/ScenarioValue.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace bt {

namespace {

// Backslashes are escaped as well, so a real line break (printed as \n) stays distinct from a
// backslash followed by the letter n.
std::string Quote(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\n')
      out += "\\n";
    else if (c == '"')
      out += "\\\"";
    else if (c == '\\')
      out += "\\\\";
    else
      out += c;
  }
  return out + "\"";
}

}  // namespace

// Each factory sets the tag together with the one member that tag selects; the others keep their
// defaults and must not be read.
ScenarioValue ScenarioValue::Boolean(bool value) {
  ScenarioValue v;
  v.kind = Kind::Bool;
  v.b = value;
  return v;
}

ScenarioValue ScenarioValue::Integer(int value) {
  ScenarioValue v;
  v.kind = Kind::Int;
  v.i = value;
  return v;
}

ScenarioValue ScenarioValue::Real(float value) {
  ScenarioValue v;
  v.kind = Kind::Float;
  v.f = value;
  return v;
}

ScenarioValue ScenarioValue::Vector(Vec3 value) {
  ScenarioValue v;
  v.kind = Kind::Vec3;
  v.v = value;
  return v;
}

ScenarioValue ScenarioValue::Quoted(std::string value) {
  ScenarioValue v;
  v.kind = Kind::Text;
  v.text = std::move(value);
  return v;
}

// Shares the text member with Quoted; only the tag differs, which makes Print leave this one
// unescaped and without quotes.
ScenarioValue ScenarioValue::Plain(std::string value) {
  ScenarioValue v;
  v.kind = Kind::Name;
  v.text = std::move(value);
  return v;
}

std::string ScenarioValue::Print() const {
  using scenario::FormatFloat;
  switch (kind) {
    case Kind::Bool:
      return b ? "true" : "false";
    case Kind::Int:
      return std::to_string(i);
    case Kind::Float:
      return FormatFloat(f);
    case Kind::Vec3:
      return "(" + FormatFloat(v.x) + ", " + FormatFloat(v.y) + ", " + FormatFloat(v.z) + ")";
    case Kind::Text:
      return Quote(text);
    case Kind::Name:
      return text;
  }
  // Reached only if kind holds a value outside the enum.
  return "";
}

namespace scenario {

bool ParseDouble(const std::string& text, double& out) {
  if (text.empty() || text.front() == ' ') return false;
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  // The end check rejects trailing characters such as "12x"; isfinite rejects "inf", "nan" and
  // overflow such as "1e999". By then out has been written, so it is meaningful only on true.
  return end == text.c_str() + text.size() && std::isfinite(out);
}

bool ParseFloat(const std::string& text, float& out) {
  double d;
  // The limit lies just under the largest float, so the narrowing cast below stays in range.
  if (!ParseDouble(text, d) || std::fabs(d) > 3.4e38) return false;
  out = static_cast<float>(d);
  return true;
}

bool ParseVec3(const std::string& text, Vec3& v) {
  if (text.size() < 2 || text.front() != '(' || text.back() != ')') return false;
  std::stringstream in(text.substr(1, text.size() - 2));
  float f[3];
  std::string part;
  int n = 0;
  while (std::getline(in, part, ',')) {
    size_t a = part.find_first_not_of(' '), b = part.find_last_not_of(' ');
    // An all-blank part fails here, and the count is tested before f[n++] so that a fourth part
    // cannot write past the array.
    if (a == std::string::npos || n >= 3) return false;
    // Spaces are trimmed first because ParseDouble refuses a leading space and any leftover at the
    // end.
    if (!ParseFloat(part.substr(a, b - a + 1), f[n++])) return false;
  }
  if (n != 3) return false;
  v = {f[0], f[1], f[2]};
  return true;
}

std::string FormatFloat(float v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4f", static_cast<double>(v));
  std::string s = buf;
  while (s.size() > 1 && s.back() == '0' && s[s.size() - 2] != '.') s.pop_back();
  // Must follow the trimming: -0.00001 rounds to "-0.0000", which only then has become "-0.0".
  if (s == "-0.0") s = "0.0";
  return s;
}

bool IsComparison(const std::string& op) {
  return op == "==" || op == "!=" || op == "<" || op == "<=" || op == ">" || op == ">=";
}

bool Compare(const ScenarioValue& actual, const std::string& op, const std::string& expected,
             bool& holds, std::string& error) {
  using Kind = ScenarioValue::Kind;
  // The tolerance exceeds the 0.00005 that printing can round away, so 1.23456 still equals its
  // printed form "1.2346".
  auto near = [](double a, double b) { return std::fabs(a - b) <= kEqualWithin; };
  if (actual.IsNumber()) {
    double e;
    if (!ParseDouble(expected, e)) {
      error = "expected a number, got " + expected;
      return false;
    }
    double a = actual.Number();
    // Equality within the tolerance overrides the order: 2.99995 against 3 fails "<" but passes
    // "<=" and "==". An operator not named below is treated as ">=", so IsComparison has to screen
    // it beforehand.
    bool equal = near(a, e);
    if (op == "==")
      holds = equal;
    else if (op == "!=")
      holds = !equal;
    else if (op == "<")
      holds = a < e && !equal;
    else if (op == "<=")
      holds = a < e || equal;
    else if (op == ">")
      holds = a > e && !equal;
    else
      holds = a > e || equal;
    return true;
  }
  if (op != "==" && op != "!=") {
    error = op + " compares numbers only";
    return false;
  }
  bool equal = false;
  switch (actual.kind) {
    case Kind::Bool:
      if (expected != "true" && expected != "false") {
        error = "expected true or false, got " + expected;
        return false;
      }
      equal = actual.b == (expected == "true");
      break;
    case Kind::Vec3: {
      Vec3 e;
      if (!ParseVec3(expected, e)) {
        error = "expected (x, y, z), got " + expected;
        return false;
      }
      equal = near(actual.v.x, e.x) && near(actual.v.y, e.y) && near(actual.v.z, e.z);
      break;
    }
    default:
      // Text and Name compare the raw string, without the quotes and escapes Print adds; a list
      // must match in spacing too, as in "[1, 2]".
      equal = actual.text == expected;
      break;
  }
  holds = op == "==" ? equal : !equal;
  return true;
}

namespace {

// The kind decides what the untyped pointer is cast to, so it must match the reference. A
// component is shown by the name of the object it belongs to.
std::string ObjectName(const RefBase& ref, FieldKind kind) {
  void* raw = ref.Raw();
  if (!raw) return "none";
  if (kind == FieldKind::ObjectRef) return static_cast<Object*>(raw)->Name();
  return static_cast<Component*>(raw)->GetObject().Name();
}

// An empty list gives "[]"; the separator goes before every element except the first.
template <class T, class Show>
std::string ListText(const std::vector<T>& list, Show show) {
  std::string out = "[";
  for (size_t k = 0; k < list.size(); ++k) out += (k ? ", " : "") + show(list[k]);
  return out + "]";
}

}  // namespace

// The address must hold a live member of exactly the given kind, since the casts check nothing.
// The element kind matters for lists only.
bool ReadMember(FieldKind kind, FieldKind element, void* at, ScenarioValue& out) {
  switch (kind) {
    case FieldKind::Bool:
      out = ScenarioValue::Boolean(*static_cast<bool*>(at));
      return true;
    case FieldKind::Int:
      out = ScenarioValue::Integer(*static_cast<int*>(at));
      return true;
    case FieldKind::Float:
      out = ScenarioValue::Real(*static_cast<float*>(at));
      return true;
    case FieldKind::Vec3:
      out = ScenarioValue::Vector(*static_cast<Vec3*>(at));
      return true;
    case FieldKind::String:
      out = ScenarioValue::Quoted(*static_cast<std::string*>(at));
      return true;
    case FieldKind::Clip:
      out = ScenarioValue::Quoted(static_cast<AudioClip*>(at)->name);
      return true;
    case FieldKind::Texture:
      out = ScenarioValue::Quoted(static_cast<Texture*>(at)->name);
      return true;
    case FieldKind::Vec2: {
      Vec2 p = *static_cast<Vec2*>(at);
      // Widened with z = 0, so a script writes three coordinates for it, and it gains the
      // tolerance of vectors.
      out = ScenarioValue::Vector({p.x, p.y, 0});
      return true;
    }
    case FieldKind::Color: {
      Color c = *static_cast<Color*>(at);
      // Four components do not fit a Vec3, so a colour becomes a name and is matched as text:
      // "(1.0, 0.5, 0.0, 1.0)" matches where "(1, 0.5, 0, 1)" does not.
      out = ScenarioValue::Plain("(" + FormatFloat(c.r) + ", " + FormatFloat(c.g) + ", " +
                                 FormatFloat(c.b) + ", " + FormatFloat(c.a) + ")");
      return true;
    }
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef:
      out = ScenarioValue::Plain(ObjectName(*static_cast<RefBase*>(at), kind));
      return true;
    case FieldKind::List:
      if (element == FieldKind::Bool) {
        out = ScenarioValue::Plain(ListText(*static_cast<std::vector<bool>*>(at), [](bool b) {
          return std::string(b ? "true" : "false");
        }));
        return true;
      }
      if (element == FieldKind::Int) {
        out = ScenarioValue::Plain(
            ListText(*static_cast<std::vector<int>*>(at), [](int n) { return std::to_string(n); }));
        return true;
      }
      if (element == FieldKind::Float) {
        out = ScenarioValue::Plain(ListText(*static_cast<std::vector<float>*>(at),
                                            [](float f) { return FormatFloat(f); }));
        return true;
      }
      // Lists of other element kinds are refused, and out keeps its earlier value.
      return false;
  }
  return false;
}

}  // namespace scenario
}  // namespace bt
