#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/core/ParseInt.h"

namespace bt {
namespace {

// The options and the scenario scripts read whole numbers with it: anything
// around the number, or a number too big for the field, is refused.
TEST(ParseInt, TakesOnlyAWholeNumberThatFits) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  };
  const Case cases[] = {
      {"12", true, 12},         {"-3", true, -3},  {"0", true, 0},   {"2147483647", true, INT_MAX},
      {"2147483648", false, 0}, {"", false, 0},    {" 1", false, 0}, {"1 ", false, 0},
      {"1x", false, 0},         {"1.5", false, 0}, {"+1", false, 0}, {"-", false, 0},
  };
  for (const Case& c : cases) {
    int out = 0;
    EXPECT_EQ(ParseInt(std::string(c.text), out), c.ok) << '"' << c.text << '"';
    if (c.ok) {
      EXPECT_EQ(out, c.value) << '"' << c.text << '"';
    }
  }
  long long wide = 0;
  EXPECT_TRUE(ParseInt("2147483648", wide));
  EXPECT_EQ(wide, 2147483648LL);
}

}  // namespace
}  // namespace bt
