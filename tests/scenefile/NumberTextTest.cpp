/*
 * Checks number conversion for scene files in both directions. Going out, FormatNumber must
 * produce the same characters as std::to_chars, first on chosen edge values and then on a long
 * seeded random run whose text is also read back with strtod. Coming in, JsonDocument must turn
 * number text into the exact double, or refuse it when it is too large. Values are compared
 * exactly, with no tolerance, so an error in the last bit fails.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "engine/scenefile/JsonReader.h"

namespace bt::scenefile {
namespace {

// The native standard library's own shortest text: what the scene tools wrote
// before the reader had its own, and what the browser build must match.
std::string LibraryText(double v) {
  // The longest shortest-form double takes 24 characters (-1.7976931348623157e+308), so 64 cannot
  // overflow. to_chars adds no terminator, hence the string built from the returned end pointer.
  char buffer[64];
  auto [at, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  EXPECT_EQ(ec, std::errc());
  return std::string(buffer, at);
}

TEST(NumberText, WritesTheShortestTextTheLibraryWrites) {
  // Some literals land on a neighbouring double: 9007199254740993 is 2^53 + 1, which a double
  // cannot hold, so it becomes 9007199254740992.
  const double cases[] = {0.0,
                          -0.0,
                          1.0,
                          -1.0,
                          0.1,
                          0.5,
                          100.0,
                          1e20,
                          1e21,
                          1e22,
                          123456789.0,
                          0.001,
                          0.0001,
                          1e-5,
                          1.5e-7,
                          3.14159,
                          2.5e15,
                          1e16,
                          1e17,
                          12345678901234567890.0,
                          std::numeric_limits<double>::max(),
                          std::numeric_limits<double>::min(),
                          std::numeric_limits<double>::denorm_min(),
                          5e-324,
                          0.30000000000000004,
                          9007199254740993.0,
                          1.7976931348623157e308,
                          4.35,
                          0.2 + 0.1,
                          1.0 / 3.0};
  for (double v : cases) EXPECT_EQ(FormatNumber(v), LibraryText(v)) << v;
}

TEST(NumberText, MatchesTheLibraryOnRandomDoublesAndReadsBack) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> scene(-2000.0, 2000.0);
  int checked = 0;
  for (int i = 0; i < 100000; ++i) {
    // Any bit pattern (all magnitudes), and the kind of number a scene holds,
    // also rounded to a few decimals as the builder writes them.
    double bits = std::bit_cast<double>(random());
    double v = i % 3 == 0 ? bits : scene(random);
    if (i % 3 == 2) v = std::round(v * 1000.0) / 1000.0;
    // Raw bit patterns can be NaN or infinity, which have no JSON number form.
    if (!std::isfinite(v)) continue;
    const std::string text = FormatNumber(v);
    ASSERT_EQ(text, LibraryText(v)) << "bits " << std::bit_cast<uint64_t>(v);
    // Since -0.0 == 0.0, a lost minus sign would show only in the text comparison above.
    ASSERT_EQ(std::strtod(text.c_str(), nullptr), v) << text;
    ++checked;
  }
  // Keeps the test from passing by skipping: only about 1 raw pattern in 2048 is not finite.
  EXPECT_GT(checked, 90000);
}

TEST(NumberText, SceneNumbersReadExactlyAndTooLargeIsRefused) {
  struct Case {
    const char* json;
    bool ok;
    double value;
  };
  const Case cases[] = {
      {"[0.1]", true, 0.1},
      {"[-2.5e3]", true, -2500.0},
      {"[1e-400]", true, 0.0},  // too small reads as 0
      {"[4.9406564584124654e-324]", true, 5e-324},
      {"[1.7976931348623157e308]", true, 1.7976931348623157e308},
      {"[1e400]", false, 0},
      {"[-1e400]", false, 0},
  };
  for (const Case& c : cases) {
    JsonDocument doc;
    JsonSyntaxError error;
    const bool ok = doc.Parse(c.json, error);
    EXPECT_EQ(ok, c.ok) << c.json;
    // The value is looked at only after a successful parse; for refused text the outcome alone
    // counts.
    if (ok && c.ok) {
      EXPECT_EQ(doc.Root()[0].Number(), c.value) << c.json;
    }
  }
}

}  // namespace
}  // namespace bt::scenefile
