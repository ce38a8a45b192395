/*
 * Checks the JSON reader for scene files, using nlohmann::json as the yardstick. Valid texts go
 * through both parsers, and the reader's tree is converted to a library value so the two can be
 * compared; invalid texts must be refused by both. Rules the reader has beyond plain JSON, along
 * with line numbers, child access and dumping, are checked against fixed answers. A Parse that
 * succeeds gives a root to walk, and one that fails fills in a JsonSyntaxError.
 */
#include "engine/scenefile/JsonReader.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace bt::scenefile {
namespace {

// Converts a value and, by recursion, all below it. The library compares integers and floats by
// value, so a whole number the reader holds as Float still equals the library's integer.
nlohmann::json ToLibrary(const JsonValue& v) {
  switch (v.GetType()) {
    case JsonValue::Type::Null:
      return nullptr;
    case JsonValue::Type::Bool:
      return v.Bool();
    case JsonValue::Type::Int:
      return v.Int();
    case JsonValue::Type::Float:
      return v.Number();
    case JsonValue::Type::String:
      return std::string(v.String());
    case JsonValue::Type::Array: {
      nlohmann::json out = nlohmann::json::array();
      for (const JsonValue& e : v) out.push_back(ToLibrary(e));
      return out;
    }
    case JsonValue::Type::Object: {
      nlohmann::json out = nlohmann::json::object();
      // A member is a single JsonValue carrying both its key and its value. Assigning by key
      // cannot hide a repeated one, because Parse refuses those.
      for (const JsonValue& m : v) out[std::string(m.Key())] = ToLibrary(m);
      return out;
    }
  }
  return nullptr;
}

// On failure out is left as it was; callers that need just the verdict omit it.
bool LibraryAccepts(const std::string& text, nlohmann::json* out = nullptr) {
  try {
    // The arguments after the text are no callback, exceptions on, and comments ignored.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, true, true);
    if (out) *out = std::move(j);
    return true;
  } catch (const nlohmann::json::parse_error&) {
    // Just syntax errors count as a refusal. For a number beyond double's range, such as 1e999,
    // the library throws out_of_range, which is not caught here; that number is tested without the
    // library.
    return false;
  }
}

// The library (with comments allowed) is the reference for what JSON means.
TEST(JsonReader, ReadsValidJsonLikeTheLibrary) {
  const std::vector<std::string> valid = {
      "0",
      "-0",
      "17",
      "-42",
      "1.5",
      "-2.25e-3",
      "6E2",
      "1e-400",
      "123456789012345678",
      "9223372036854775807",
      "-9223372036854775808",
      "18446744073709551615",
      "100000000000000000000",
      "true",
      "false",
      "null",
      R"("")",
      R"("plain")",
      R"("esc \" \\ \/ \b \f \n \r \t")",
      R"("\u00e9\u20AC\ud83d\ude00")",
      "\"caf\xc3\xa9\"",
      "[]",
      "{}",
      "[[]]",
      R"([1, "a", null, true, [2, [3]], {"k": {}}])",
      R"({"a": 1, "b": [1, 2], "c": {"d": "e"}, "": 0})",
      " \t\r\n [ 1 , 2 ] \n ",
      "// lead\n{\"a\": /* inside */ 1} // trail",
      "/* a\n b */ [1]",
      R"({"scene": "S", "objects": [{"name": "A", "position": [1, 2.5, -3]}]})"};
  for (const std::string& text : valid) {
    SCOPED_TRACE(text);
    JsonDocument doc;
    JsonSyntaxError error;
    // Stops the test on failure, since the comparison below needs a parsed root.
    ASSERT_TRUE(doc.Parse(text, error)) << error.message;
    nlohmann::json expected;
    ASSERT_TRUE(LibraryAccepts(text, &expected));
    EXPECT_EQ(ToLibrary(doc.Root()), expected);
  }
}

TEST(JsonReader, RefusesInvalidJsonLikeTheLibrary) {
  const std::vector<std::string> invalid = {"",
                                            "   ",
                                            "[1, 2,]",
                                            R"({"a": 1,})",
                                            R"({"a" 1})",
                                            R"({a: 1})",
                                            "{'a': 1}",
                                            "[1 2]",
                                            "01",
                                            "1.",
                                            ".5",
                                            "+1",
                                            "-",
                                            "1e",
                                            "1e+",
                                            "tru",
                                            "nul",
                                            "falsey",
                                            R"("open)",
                                            "\"two\nlines\"",
                                            "\"tab\x01\"",
                                            R"("\x")",
                                            R"("\u12G4")",
                                            R"("\ud800")",
                                            R"("\udc00")",
                                            R"("\ud800\u0041")",
                                            "{} {}",
                                            "[1] x",
                                            "/* open",
                                            "[",
                                            "{",
                                            R"({"a":)",
                                            "]",
                                            "[1}",
                                            R"({"a": 1]})"};
  for (const std::string& text : invalid) {
    SCOPED_TRACE(text);
    JsonDocument doc;
    JsonSyntaxError error;
    EXPECT_FALSE(doc.Parse(text, error));
    EXPECT_FALSE(error.message.empty());
    // Lines count from 1, even for an empty text.
    EXPECT_GE(error.line, 1);
    EXPECT_FALSE(LibraryAccepts(text));
  }
}

// Where scene files need more than plain JSON: repeated keys, runaway nesting
// and numbers no float can hold are refused, with a reason.
TEST(JsonReader, RefusesWhatSceneFilesMustNotHold) {
  struct Case {
    std::string text;
    int line;
    const char* fragment;
  };
  const std::vector<Case> cases = {
      {"{\"a\": 1,\n \"b\": 2,\n \"a\": 3}", 3, "\"a\" is given twice"},
      {std::string(300, '[') + std::string(300, ']'), 1, "nested too deeply"},
      {"[1,\n 1e999]", 2, "too large"},
      {"[1,\n 2,\n ]", 3, "followed by another element"},
  };
  for (const Case& c : cases) {
    // Cut to 40 characters because the nesting case is 600 long.
    SCOPED_TRACE(c.text.substr(0, 40));
    JsonDocument doc;
    JsonSyntaxError error;
    EXPECT_FALSE(doc.Parse(c.text, error));
    EXPECT_EQ(error.line, c.line);
    EXPECT_NE(error.message.find(c.fragment), std::string::npos) << error.message;
  }
}

TEST(JsonReader, KnowsTheLineOfEveryValue) {
  const std::string text =
      "{\n"
      "  \"a\": 1,\n"
      "  // a comment\n"
      "  \"b\": [\n"
      "    true,\n"
      "    /* two\n"
      "       lines */ \"x\"\n"
      "  ],\n"
      "  \"c\":\n"
      "    {}\n"
      "}";
  JsonDocument doc;
  JsonSyntaxError error;
  ASSERT_TRUE(doc.Parse(text, error)) << error.message;
  const JsonValue& root = doc.Root();
  EXPECT_EQ(root.Line(), 1);
  EXPECT_EQ(root.Find("a")->Line(), 2);
  const JsonValue& b = *root.Find("b");
  EXPECT_EQ(b.Line(), 4);
  EXPECT_EQ(b[0].Line(), 5);
  EXPECT_EQ(b[1].Line(), 7);
  EXPECT_EQ(b[1].String(), "x");
  // A member's line is its key's.
  EXPECT_EQ(root.Find("c")->Line(), 9);
  // A key that is not there gives null, so the result must be tested unless the key is known to
  // exist.
  EXPECT_EQ(root.Find("missing"), nullptr);

  JsonSyntaxError bad;
  // Parses into the same document again; root and b, which refer to the first parse, are not used
  // after this.
  EXPECT_FALSE(doc.Parse("{\n  \"a\": 1\n  \"b\": 2\n}", bad));
  EXPECT_EQ(bad.line, 3);
  EXPECT_EQ(bad.column, 3);
  EXPECT_NE(bad.message.find("expected ',' or '}'"), std::string::npos) << bad.message;
}

TEST(JsonReader, WalksChildrenPastNestedValues) {
  JsonDocument doc;
  JsonSyntaxError error;
  ASSERT_TRUE(doc.Parse(R"([[1, [2, 3]], {"k": [4]}, 5])", error));
  const JsonValue& root = doc.Root();
  // Size counts direct children only. Reaching the second and third means stepping over everything
  // nested in those before them.
  ASSERT_EQ(root.Size(), 3u);
  EXPECT_EQ(root[0].Size(), 2u);
  EXPECT_EQ(root[1].Find("k")->Size(), 1u);
  EXPECT_EQ(root[2].Int(), 5);
  int seen = 0;
  for (const JsonValue& v : root) {
    (void)v;
    ++seen;
  }
  // Iterating must visit the same children that Size counts.
  EXPECT_EQ(seen, 3);
  EXPECT_EQ(root.Dump(100), R"([[1,[2,3]],{"k":[4]},5])");
  // The text is 23 characters long. When it does not fit the limit, the result is empty, not a
  // cut-off piece.
  EXPECT_EQ(root.Dump(5), "");
}

}  // namespace
}  // namespace bt::scenefile
