#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace bt::scenefile {

// One value of a scene file, with the line it stands on. Texts point into the
// file's text (or into the document, when they had escapes), so a value lives
// as long as both the text and its JsonDocument.
//
// A document keeps its values in file order, each container followed by its
// whole contents, so walking the children of a container steps over the
// descendants of each child.
class JsonValue {
 public:
  enum class Type : uint8_t { Null, Bool, Int, Float, String, Array, Object };

  class Iterator {
   public:
    explicit Iterator(const JsonValue* at) : at_(at) {}
    const JsonValue& operator*() const { return *at_; }
    const JsonValue* operator->() const { return at_; }
    Iterator& operator++() {
      at_ += at_->span_;
      return *this;
    }
    friend bool operator==(Iterator a, Iterator b) { return a.at_ == b.at_; }

   private:
    const JsonValue* at_;
  };

  Type GetType() const { return type_; }
  bool IsNull() const { return type_ == Type::Null; }
  bool IsBool() const { return type_ == Type::Bool; }
  // Integers written without fraction or exponent that fit 64 bits.
  bool IsInt() const { return type_ == Type::Int; }
  bool IsNumber() const { return type_ == Type::Int || type_ == Type::Float; }
  bool IsString() const { return type_ == Type::String; }
  bool IsArray() const { return type_ == Type::Array; }
  bool IsObject() const { return type_ == Type::Object; }

  bool Bool() const { return bool_; }
  int64_t Int() const { return int_; }
  double Number() const { return type_ == Type::Int ? static_cast<double>(int_) : number_; }
  std::string_view String() const { return text_; }

  // Elements of an array, members of an object, in file order.
  size_t Size() const { return count_; }
  Iterator begin() const { return Iterator(this + 1); }
  Iterator end() const { return Iterator(this + span_); }
  // The i-th child; steps over the ones before it, so iterate for long lists.
  const JsonValue& operator[](size_t i) const;
  // The member called `key`, or null.
  const JsonValue* Find(std::string_view key) const;
  // For a member of an object: its key.
  std::string_view Key() const { return key_; }
  // 1-based; for an object member, the line of its key.
  int Line() const { return line_; }

  // The value as JSON text, or "" when that is longer than maxLength.
  std::string Dump(size_t maxLength) const;

 private:
  friend class JsonReader;
  bool DumpTo(std::string& out, size_t maxLength) const;

  Type type_ = Type::Null;
  bool bool_ = false;
  int line_ = 0;
  uint32_t count_ = 0;  // children
  uint32_t span_ = 1;   // this value and everything inside it
  union {
    int64_t int_ = 0;
    double number_;
  };
  std::string_view text_;
  std::string_view key_;
};

struct JsonSyntaxError {
  int line = 0;
  int column = 0;
  std::string message;
};

// A parsed scene file. Standard JSON, plus // and /* */ comments so authors can
// annotate scenes. A key given twice in one object is an error, because the
// second value would silently win.
class JsonDocument {
 public:
  // `text` must outlive the document.
  bool Parse(std::string_view text, JsonSyntaxError& error);
  const JsonValue& Root() const { return values_.front(); }

 private:
  friend class JsonReader;
  std::vector<JsonValue> values_;  // in file order; the root first
  std::deque<std::string> unescaped_;
};

// A double as the scene files write it: the shortest text that reads back as the
// same double, fixed or scientific ("1e+20", "0.001"), whichever is shorter, fixed
// on a tie; the same as std::to_chars, on any C library (in the C locale).
std::string FormatNumber(double value);

}  // namespace bt::scenefile
