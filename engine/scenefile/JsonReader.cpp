/*
 * Parses JSON text into one flat vector of values in file order, and writes values and doubles
 * back as text. JsonDocument::Parse runs a JsonReader over the text; each value takes its slot
 * when it starts, and a container gets its type, child count and span when it closes. Since the
 * vector may move while children are read, containers are passed on as slot numbers, not
 * references. Errors are thrown as Failure from any depth and caught in Parse, which turns them
 * into a line, a column and a message. After a failure the values read so far stay in the
 * document, with unclosed containers still marked Null.
 */
#include "engine/scenefile/JsonReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bt::scenefile {

namespace {

// Deep enough for any scene; stops a broken file from exhausting the stack.
constexpr int kMaxDepth = 256;
// Objects with more members than this are checked for repeated keys by sorting.
constexpr size_t kPairwiseKeyCheck = 16;

// Column 0 means that only the line is known, as for a repeated key.
struct Failure {
  int line;
  int column;
  std::string message;
};

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Writes one code point as one to four UTF-8 bytes: the first byte carries the length and the top
// bits, each later byte six more bits. 0xE9 becomes C3 A9: 0xC0 | 3, then 0x80 | 0x29. The largest
// value Escaped can build from a pair is 0x10FFFF, which still fits four bytes.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Control characters other than a line break come out as '?', so a text holding a tab does not
// read back as the same text.
void AppendQuoted(std::string& out, std::string_view s) {
  out += '"';
  for (char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (static_cast<unsigned char>(c) < 0x20) {
      out += '?';
    } else {
      out += c;
    }
  }
  out += '"';
}

}  // namespace

// Finds the shortest digits, builds both the scientific and the fixed form from them and returns
// the shorter. 1500 gives the digits "15" and exponent 3, so "1500" beats "1.5e+03"; 0.001 and
// 1e-03 are both five characters, so the fixed form wins.
std::string FormatNumber(double value) {
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
  // Taken from the sign bit, not from a comparison, so that negative zero comes out as "-0".
  // Everything below works on the absolute value.
  const std::string sign = std::signbit(value) ? "-" : "";
  if (value == 0) return sign + "0";
  // The fewest significant digits that read back as the same double: printf
  // rounds correctly, so the first precision that round-trips is the nearest
  // such text.
  char buffer[400];
  // 17 significant digits are enough for any double, so the loop ends with a text that reads back
  // exactly. %e counts the digits after the point, hence precision - 1.
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, std::fabs(value));
    if (std::strtod(buffer, nullptr) == std::fabs(value)) break;
  }
  // "d.ddde±XX": the digits (whatever the decimal point) and the exponent.
  std::string digits;
  const char* p = buffer;
  for (; *p && *p != 'e'; ++p) {
    if (IsDigit(*p)) digits += *p;
  }
  // p stands on the 'e'; atoi takes the sign and the leading zeros, so "e-03" gives -3.
  const int exponent = std::atoi(p + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int n = static_cast<int>(digits.size());

  std::string scientific = digits.substr(0, 1);
  if (n > 1) scientific += "." + digits.substr(1);
  const int shown = exponent < 0 ? -exponent : exponent;
  scientific += exponent < 0 ? "e-" : "e+";
  // At least two exponent digits, as printf writes them; the padding also counts when the lengths
  // are compared.
  if (shown < 10) scientific += '0';
  scientific += std::to_string(shown);

  std::string fixed;
  if (exponent < 0) {
    // 0.00025 has the digits "25" and exponent -4, so three zeros go between the point and the
    // digits.
    fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  } else if (n <= exponent + 1) {
    // A whole number: as many digits either way, and the exact ones are nearest.
    std::snprintf(buffer, sizeof buffer, "%.0f", std::fabs(value));
    fixed = buffer;
  } else {
    // 12.5 has the digits "125" and exponent 1, so the point goes after the first two.
    fixed = digits.substr(0, static_cast<size_t>(exponent + 1)) + "." +
            digits.substr(static_cast<size_t>(exponent + 1));
  }
  // The shorter of the two; fixed on a tie.
  return sign + (scientific.size() < fixed.size() ? scientific : fixed);
}

// Recursive descent over the text, writing each value into the document as it
// starts; a container learns its size when it closes.
class JsonReader {
 public:
  JsonReader(std::string_view text, JsonDocument& doc)
      : p_(text.data()), end_(text.data() + text.size()), lineStart_(text.data()), doc_(doc) {}

  // A document is exactly one value, with spaces and comments allowed on both sides. The root is
  // at depth 0, so an outermost container counts as level 1.
  void Document() {
    SkipSpace();
    Value(0);
    SkipSpace();
    if (p_ != end_) Fail("more text after the end of the document, starting with " + Shown());
  }

 private:
  // Reports the place where p_ stands, so a caller that has already read past the culprit steps
  // back first. The column counts bytes from the start of the line, not characters.
  [[noreturn]] void Fail(std::string message) const {
    throw Failure{line_, static_cast<int>(p_ - lineStart_) + 1, std::move(message)};
  }

  std::string Shown() const {
    if (p_ == end_) return "the end of the file";
    char c = *p_;
    if (c == '\n' || c == '\r') return "the end of the line";
    if (static_cast<unsigned char>(c) < 0x20) return "a control character";
    std::string shown = "'";
    shown += c;
    shown += '\'';
    return shown;
  }

  // The only place that advances line_ and lineStart_. That is enough because a text may not
  // contain a raw line break, and no other token can hold one. A // comment stops before its line
  // break, which the next round then counts.
  void SkipSpace() {
    while (p_ != end_) {
      char c = *p_;
      if (c == ' ' || c == '\t' || c == '\r') {
        ++p_;
      } else if (c == '\n') {
        ++p_;
        ++line_;
        lineStart_ = p_;
      } else if (c == '/' && end_ - p_ > 1 && p_[1] == '/') {
        while (p_ != end_ && *p_ != '\n') ++p_;
      } else if (c == '/' && end_ - p_ > 1 && p_[1] == '*') {
        p_ += 2;
        for (;;) {
          if (p_ == end_) Fail("a /* comment is not closed");
          if (*p_ == '*' && end_ - p_ > 1 && p_[1] == '/') {
            p_ += 2;
            break;
          }
          if (*p_ == '\n') {
            ++line_;
            lineStart_ = p_ + 1;
          }
          ++p_;
        }
      } else {
        break;
      }
    }
  }

  // Reads one value into a new slot and returns the slot.
  size_t Value(int depth) {
    if (p_ == end_) Fail("the file ends where a value should be");
    size_t slot = doc_.values_.size();
    // This reference holds only until the next value is added. The container cases therefore pass
    // the slot number and do not touch it again; the other cases add no values while they fill it
    // in.
    JsonValue& out = doc_.values_.emplace_back();
    out.line_ = line_;
    switch (*p_) {
      case '{':
        Object(slot, depth + 1);
        break;
      case '[':
        Array(slot, depth + 1);
        break;
      case '"':
        out.type_ = JsonValue::Type::String;
        out.text_ = String();
        break;
      case 't':
        Literal("true");
        out.type_ = JsonValue::Type::Bool;
        out.bool_ = true;
        break;
      case 'f':
        Literal("false");
        out.type_ = JsonValue::Type::Bool;
        break;
      case 'n':
        // A new value is already Null, so only the word has to be checked.
        Literal("null");
        break;
      default:
        if (*p_ != '-' && !IsDigit(*p_)) Fail("expected a value, found " + Shown());
        Number(out);
    }
    return slot;
  }

  // Compares just the letters of the word. In "truex" the word is accepted and the 'x' is then
  // refused by the caller, which expects a separator, a closing bracket or the end.
  void Literal(std::string_view word) {
    // The length goes first so that memcmp cannot read past the end of the text.
    if (static_cast<size_t>(end_ - p_) < word.size() ||
        std::memcmp(p_, word.data(), word.size()) != 0) {
      Fail(
          "unknown word; a value is true, false, null, a number, a text in double quotes, an "
          "array or an object");
    }
    p_ += word.size();
  }

  // Walks the JSON number grammar first and converts afterwards. int_ and number_ share storage,
  // so type_ must match the one that was written last.
  void Number(JsonValue& out) {
    const char* start = p_;
    bool integral = true;
    if (*p_ == '-') ++p_;
    if (p_ == end_ || !IsDigit(*p_)) Fail("a number needs digits after '-'");
    // A leading zero ends the whole part: in "01" the number is 0, and the caller then refuses the
    // '1'.
    if (*p_ == '0') {
      ++p_;
    } else {
      while (p_ != end_ && IsDigit(*p_)) ++p_;
    }
    if (p_ != end_ && *p_ == '.') {
      integral = false;
      ++p_;
      if (p_ == end_ || !IsDigit(*p_)) Fail("a number needs digits after '.'");
      while (p_ != end_ && IsDigit(*p_)) ++p_;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      integral = false;
      ++p_;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ == end_ || !IsDigit(*p_)) Fail("a number needs digits in its exponent");
      while (p_ != end_ && IsDigit(*p_)) ++p_;
    }
    if (integral) {
      // Fails for whole numbers beyond 64 bits, such as 9223372036854775808, which then fall
      // through and are kept as Float.
      auto [at, ec] = std::from_chars(start, p_, out.int_);
      if (ec == std::errc() && at == p_) {
        out.type_ = JsonValue::Type::Int;
        return;
      }
    }
    out.type_ = JsonValue::Type::Float;
    // The grammar above has been checked, so the C library reads exactly these
    // characters (the game keeps the C locale: '.' is the decimal point).
    const std::string text(start, p_);
    // strtod needs a terminating zero, which a view into the file's text does not promise; hence
    // the copy above.
    char* at = nullptr;
    out.number_ = std::strtod(text.c_str(), &at);
    // Too small reads as 0; too large has no float to stand for it.
    if (std::isinf(out.number_)) Fail("the number is too large");
    if (at != text.c_str() + text.size()) Fail("the number cannot be read");
  }

  // Entered on the opening quote and left just after the closing one. A text without escapes is
  // returned as a view into the file's text, with no copy; the first backslash hands over to
  // Escaped, which starts again with what was passed so far.
  std::string_view String() {
    ++p_;
    const char* start = p_;
    while (p_ != end_) {
      char c = *p_;
      if (c == '"') {
        std::string_view s(start, static_cast<size_t>(p_ - start));
        ++p_;
        return s;
      }
      if (c == '\\') return Escaped(start);
      if (static_cast<unsigned char>(c) < 0x20) BadCharacter(c);
      ++p_;
    }
    Fail("the text is not closed (a '\"' is missing)");
  }

  [[noreturn]] void BadCharacter(char c) const {
    if (c == '\n' || c == '\r') {
      Fail("a text must end on the line it starts (write \\n for a line break)");
    }
    Fail("a text cannot hold control characters (write them as \\u escapes)");
  }

  // Builds the text in the document's own storage, beginning with the part before the first
  // backslash. The returned view stays good while more texts are added, because a deque does not
  // move its elements when it grows at the end; a vector would move short strings along with their
  // characters.
  std::string_view Escaped(const char* start) {
    std::string& s = doc_.unescaped_.emplace_back(start, p_);
    while (p_ != end_) {
      char c = *p_;
      if (c == '"') {
        ++p_;
        return s;
      }
      if (static_cast<unsigned char>(c) < 0x20) BadCharacter(c);
      if (c != '\\') {
        s += c;
        ++p_;
        continue;
      }
      ++p_;
      // A backslash at the very end leaves the loop and is reported as an unclosed text.
      if (p_ == end_) break;
      char e = *p_++;
      switch (e) {
        case '"':
          s += '"';
          break;
        case '\\':
          s += '\\';
          break;
        case '/':
          s += '/';
          break;
        case 'b':
          s += '\b';
          break;
        case 'f':
          s += '\f';
          break;
        case 'n':
          s += '\n';
          break;
        case 'r':
          s += '\r';
          break;
        case 't':
          s += '\t';
          break;
        case 'u': {
          uint32_t cp = Hex4();
          // The low half of a pair may only follow a high half, so meeting one first is an error.
          if (cp >= 0xDC00 && cp <= 0xDFFF) Fail("a \\u escape holds half of a character pair");
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') {
              Fail("a \\u escape holds half of a character pair");
            }
            p_ += 2;
            uint32_t low = Hex4();
            if (low < 0xDC00 || low > 0xDFFF) Fail("a \\u escape holds half of a character pair");
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          AppendUtf8(s, cp);
          break;
        }
        default:
          // Back onto the escape letter, so that the reported column points at it.
          --p_;
          Fail("unknown escape \\" + std::string(1, e) + " in a text");
      }
    }
    Fail("the text is not closed (a '\"' is missing)");
  }

  uint32_t Hex4() {
    if (end_ - p_ < 4) Fail("a \\u escape needs four hex digits");
    uint32_t cp = 0;
    for (int i = 0; i < 4; ++i) {
      char c = *p_++;
      cp <<= 4;
      if (c >= '0' && c <= '9') {
        cp |= static_cast<uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        cp |= static_cast<uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        cp |= static_cast<uint32_t>(c - 'A' + 10);
      } else {
        --p_;
        Fail("a \\u escape needs four hex digits");
      }
    }
    return cp;
  }

  void Array(size_t slot, int depth) {
    // Checked before any child is read, so recursion stops here: 256 nested containers are
    // accepted and the 257th is refused.
    if (depth > kMaxDepth) Fail("values are nested too deeply");
    ++p_;
    uint32_t count = 0;
    SkipSpace();
    if (p_ != end_ && *p_ == ']') {
      ++p_;
    } else {
      for (;;) {
        if (p_ == end_) Fail("the file ends inside an array (a ']' is missing)");
        Value(depth);
        ++count;
        SkipSpace();
        if (p_ == end_) Fail("the file ends inside an array (a ']' is missing)");
        if (*p_ == ']') {
          ++p_;
          break;
        }
        if (*p_ != ',') Fail("expected ',' or ']' after an array element, found " + Shown());
        ++p_;
        SkipSpace();
        // Caught here for a clearer message; otherwise Value would only complain about finding
        // ']'.
        if (p_ != end_ && *p_ == ']') Fail("a ',' must be followed by another element, not ']'");
      }
    }
    Close(slot, JsonValue::Type::Array, count);
  }

  void Object(size_t slot, int depth) {
    if (depth > kMaxDepth) Fail("values are nested too deeply");
    ++p_;
    uint32_t count = 0;
    SkipSpace();
    if (p_ != end_ && *p_ == '}') {
      ++p_;
    } else {
      for (;;) {
        if (p_ == end_) Fail("the file ends inside an object (a '}' is missing)");
        if (*p_ != '"') Fail("expected a member name in double quotes, found " + Shown());
        // Kept because the value may start on a later line than its key, while a member reports
        // the line of its key.
        int keyLine = line_;
        std::string_view key = String();
        SkipSpace();
        if (p_ == end_ || *p_ != ':') {
          Fail("expected ':' after \"" + std::string(key) + "\", found " + Shown());
        }
        ++p_;
        SkipSpace();
        size_t member = Value(depth);
        // Looked up by slot, since reading the member's contents may have moved the vector.
        doc_.values_[member].key_ = key;
        doc_.values_[member].line_ = keyLine;
        ++count;
        SkipSpace();
        if (p_ == end_) Fail("the file ends inside an object (a '}' is missing)");
        if (*p_ == '}') {
          ++p_;
          break;
        }
        if (*p_ != ',') Fail("expected ',' or '}' after a member, found " + Shown());
        ++p_;
        SkipSpace();
        if (p_ != end_ && *p_ == '}') Fail("a ',' must be followed by another member, not '}'");
      }
    }
    Close(slot, JsonValue::Type::Object, count);
    // Must come after Close: walking the members relies on the object's span.
    CheckKeys(doc_.values_[slot]);
  }

  // Called once all contents are in the vector, so the span is the distance from the slot to the
  // end. In [1,[2,3]] the inner array has slot 2 and closes with five values stored, giving span
  // 3; the outer one gets 5.
  void Close(size_t slot, JsonValue::Type type, uint32_t count) {
    JsonValue& v = doc_.values_[slot];
    v.type_ = type;
    v.count_ = count;
    v.span_ = static_cast<uint32_t>(doc_.values_.size() - slot);
  }

  // Reports the earliest member in file order whose key was already used, whichever way it
  // searches. Sorting avoids comparing every pair in large objects.
  static void CheckKeys(const JsonValue& object) {
    const JsonValue* repeat = nullptr;
    if (object.Size() <= kPairwiseKeyCheck) {
      for (auto i = object.begin(); i != object.end() && !repeat; ++i) {
        for (auto j = object.begin(); j != i; ++j) {
          if (i->key_ == j->key_) {
            repeat = &*i;
            break;
          }
        }
      }
    } else {
      std::vector<const JsonValue*> sorted;
      sorted.reserve(object.Size());
      for (const JsonValue& m : object) sorted.push_back(&m);
      // Stable, so equal keys stay in file order and the first of them is not taken for the
      // repeat.
      std::stable_sort(sorted.begin(), sorted.end(),
                       [](auto* a, auto* b) { return a->key_ < b->key_; });
      for (size_t i = 1; i < sorted.size(); ++i) {
        // The values lie in one vector, so the lower address is the earlier member.
        if (sorted[i]->key_ == sorted[i - 1]->key_ && (!repeat || sorted[i] < repeat)) {
          repeat = sorted[i];
        }
      }
    }
    if (repeat) {
      // Values store no column, hence 0.
      throw Failure{repeat->line_, 0,
                    "the key \"" + std::string(repeat->key_) + "\" is given twice in one object"};
    }
  }

  const char* p_;
  const char* end_;
  const char* lineStart_;
  int line_ = 1;
  JsonDocument& doc_;
};

// A document can be parsed into again, but that ends the life of its earlier values and unescaped
// texts. `error` is written only on failure, and only Failure is caught; running out of memory,
// for example, goes on to the caller.
bool JsonDocument::Parse(std::string_view text, JsonSyntaxError& error) {
  values_.clear();
  unescaped_.clear();
  // Scene files hold about one value per 12 bytes; pages reserved but never
  // reached cost nothing, so reserve generously and copy the values only rarely.
  values_.reserve(text.size() / 8 + 1);
  try {
    JsonReader(text, *this).Document();
  } catch (const Failure& f) {
    error = {f.line, f.column, f.message};
    return false;
  }
  return true;
}

// There is no range check: i must be below Size(). In [[1,2],3], index 1 skips the inner array's
// span of 3 and lands on the 3.
const JsonValue& JsonValue::operator[](size_t i) const {
  Iterator it = begin();
  while (i-- > 0) ++it;
  return *it;
}

// Looks at direct members only, since the iterator jumps over their contents. A value without
// children gives null.
const JsonValue* JsonValue::Find(std::string_view key) const {
  for (const JsonValue& m : *this) {
    if (m.key_ == key) return &m;
  }
  return nullptr;
}

std::string JsonValue::Dump(size_t maxLength) const {
  std::string out;
  return DumpTo(out, maxLength) ? out : std::string();
}

// The limit applies to everything in `out` so far, not to this value alone. It is tested after
// each value is written, so a long container stops at the first child that passes the limit
// instead of being written in full; `out` is then incomplete and Dump discards it.
bool JsonValue::DumpTo(std::string& out, size_t maxLength) const {
  switch (type_) {
    case Type::Null:
      out += "null";
      break;
    case Type::Bool:
      out += bool_ ? "true" : "false";
      break;
    case Type::Int:
      out += std::to_string(int_);
      break;
    case Type::Float:
      out += FormatNumber(number_);
      break;
    case Type::String:
      AppendQuoted(out, text_);
      break;
    case Type::Array:
    case Type::Object: {
      out += IsArray() ? '[' : '{';
      bool first = true;
      for (const JsonValue& child : *this) {
        if (!first) out += ',';
        first = false;
        if (IsObject()) {
          AppendQuoted(out, child.key_);
          out += ':';
        }
        if (!child.DumpTo(out, maxLength)) return false;
      }
      out += IsArray() ? ']' : '}';
      break;
    }
  }
  return out.size() <= maxLength;
}

}  // namespace bt::scenefile
