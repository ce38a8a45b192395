#include <gtest/gtest.h>

#include "app/Options.h"

namespace bt {
namespace {

TEST(Options, ParsesTheDocumentedOptions) {
  OptionsResult r = ParseOptions({"--headless", "--script", "a.scn", "--data-dir", "/tmp/x",
                                  "--seed", "42", "--screen", "1280x720"});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.script, "a.scn");
  EXPECT_EQ(r.options.dataDir, "/tmp/x");
  EXPECT_EQ(r.options.seed, 42u);
  EXPECT_EQ(r.options.screenWidth, 1280);
  EXPECT_EQ(r.options.screenHeight, 720);
  // A script always runs headless.
  EXPECT_TRUE(ParseOptions({"--script", "a.scn"}).options.headless);
}

TEST(Options, RefusesBadOptionsWithAMessage) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--frobnicate"}, "unknown option --frobnicate"},
      {{"--script"}, "--script needs a file"},
      {{"--seed", "-3"}, "--seed needs a whole number"},
      {{"--seed", "12abc"}, "--seed needs a whole number"},
      {{"--screen", "1280"}, "--screen needs WIDTHxHEIGHT"},
      {{"--screen", "0x720"}, "--screen needs WIDTHxHEIGHT"},
      {{"--frames", "0"}, "--frames needs a whole number >= 1"},
  };
  for (const Case& c : cases) {
    OptionsResult r = ParseOptions(c.args);
    EXPECT_FALSE(r.ok) << c.args[0];
    EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
  }
}

}  // namespace
}  // namespace bt
