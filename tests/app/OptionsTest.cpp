/*
 * Feeds ParseOptions lists of command-line words and checks the result it returns: the ok flag,
 * the error text, the options and the run mode. One test reads accepted values and defaults, and
 * another runs a table of refused lines and looks for a fragment of the error. A third checks
 * which mode wins when several are asked for, and whether it runs headless. The last covers values
 * that resemble options. The tests share no state: each call parses its own words, given without a
 * program name.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/Options.h"

namespace bt {
namespace {

// Each option is checked for its parsed value, and a few lines are parsed again with a word left
// out, so that a default can be told from a value that was set.
TEST(Options, ParsesTheDocumentedOptions) {
  OptionsResult r = ParseOptions({"--headless", "--script", "a.scn", "--data-dir", "/tmp/x",
                                  "--seed", "42", "--screen", "1280x720"});
  // The assertion stops the test here on a refusal, with the parser's message, since the fields
  // below only mean something for an accepted line.
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.script, "a.scn");
  EXPECT_EQ(r.options.dataDir, "/tmp/x");
  EXPECT_EQ(r.options.seed, 42u);
  EXPECT_EQ(r.options.screenWidth, 1280);
  EXPECT_EQ(r.options.screenHeight, 720);
  // A script runs headless unless it is asked to play in the window.
  EXPECT_TRUE(ParseOptions({"--script", "a.scn"}).options.headless);
  // --window cancels the headless run that --script implies on its own, so the same script gives
  // headless true without it and false with it.
  OptionsResult window = ParseOptions({"--script", "a.scn", "--window", "--screen", "1280x720"});
  ASSERT_TRUE(window.ok) << window.error;
  EXPECT_TRUE(window.options.window);
  EXPECT_FALSE(window.options.headless);
  EXPECT_EQ(window.options.script, "a.scn");
  EXPECT_FALSE(ParseOptions({"--script", "a.scn"}).options.window);
  EXPECT_TRUE(ParseOptions({"--window"}).options.window);
  // The test keys are the window's to ask for.
  EXPECT_FALSE(ParseOptions({}).options.testKeys);
  // Accepted without --window written out, because a line that names no mode already runs in the
  // window.
  EXPECT_TRUE(ParseOptions({"--test-keys"}).options.testKeys);
  // The monkey plays headless, with the test keys off unless asked for.
  OptionsResult autoplay = ParseOptions(
      {"--headless", "--autoplay", "--missions", "3", "--record", "r.scn", "--verbose"});
  ASSERT_TRUE(autoplay.ok) << autoplay.error;
  EXPECT_TRUE(autoplay.options.autoplay);
  EXPECT_EQ(autoplay.options.missions, 3);
  EXPECT_EQ(autoplay.options.record, "r.scn");
  EXPECT_TRUE(autoplay.options.verbose);
  // With --missions left out the count is 10, which is also the highest number the refusal table
  // accepts.
  EXPECT_EQ(ParseOptions({"--autoplay"}).options.missions, 10) << "the whole game";
  EXPECT_TRUE(ParseOptions({"--record", "r.scn"}).ok) << "a player's run in the window";
  OptionsResult monkey = ParseOptions({"--monkey", "7200", "--seed", "3"});
  ASSERT_TRUE(monkey.ok) << monkey.error;
  EXPECT_EQ(monkey.options.monkeySeconds, 7200);
  EXPECT_TRUE(monkey.options.headless);
  EXPECT_FALSE(monkey.options.testKeys);
  // The largest accepted value. At 60 frames a second it makes 99,999,960 frames, just under the
  // limit of 100,000,000 that --frames has; one second more would make 100,000,020.
  EXPECT_EQ(ParseOptions({"--monkey", "1666666"}).options.monkeySeconds, 1666666);
}

// Covers missing and malformed values, numbers out of range and options that exclude each other.
// The rows with several faults also fix the order of the checks: reordering those in the parser
// changes which message comes first and breaks them.
TEST(Options, RefusesBadOptionsWithAMessage) {
  struct Case {
    std::vector<std::string> args;
    // Only a part of the expected error, looked up anywhere in the text. A row can therefore hold
    // just the end that quotes the bad value, such as "not 2.5", or just the start.
    const char* message;
  } cases[] = {
      {{"--frobnicate"}, "unknown option --frobnicate"},
      {{"--script"}, "--script needs a file"},
      {{"--seed", "-3"}, "--seed needs a whole number"},
      {{"--seed", "12abc"}, "--seed needs a whole number"},
      {{"--screen", "1280"}, "--screen needs WIDTHxHEIGHT"},
      {{"--screen", "0x720"}, "--screen needs WIDTHxHEIGHT"},
      // Gigabytes and seconds a frame: beyond what a screen is.
      {{"--screen", "16384x16384"},
       "--screen needs WIDTHxHEIGHT from 16x16 to 8192x8192, e.g. 1280x720, not 16384x16384"},
      {{"--screen", "8193x720"}, "--screen needs WIDTHxHEIGHT from 16x16 to 8192x8192"},
      {{"--frames", "0"}, "--frames needs a whole number from 1 to 100000000, not 0"},
      {{"--frames", "100000001"}, "--frames needs a whole number from 1 to 100000000"},
      // A value is never the next option, nor an empty word.
      {{"--data-dir", "--headless"}, "--data-dir needs a directory, not the option --headless"},
      {{"--script", "--seed", "3"}, "--script needs a file, not the option --seed"},
      {{"--seed", "--frames", "3"}, "--seed needs a whole number >= 0, not the option --frames"},
      {{"--scene", ""}, "--scene needs a scene name, not an empty word"},
      {{"--data-dir", ""}, "--data-dir needs a directory, not an empty word"},
      {{"--script", ""}, "--script needs a file, not an empty word"},
      {{"--screenshot", ""}, "--screenshot needs a file, not an empty word"},
      // A screenshot needs the window.
      {{"--headless", "--screenshot", "a.png"},
       "--screenshot draws in the window and cannot be used with --headless"},
      {{"--screenshot", "a.png", "--headless"},
       "--screenshot draws in the window and cannot be used with --headless"},
      // A script takes its own pictures, in the window.
      {{"--script", "a.scn", "--screenshot", "a.png"},
       "--screenshot cannot be used with --script: give the script a line \"screenshot FILE\""},
      {{"--window", "--script", "a.scn", "--screenshot", "a.png"},
       "--screenshot cannot be used with --script"},
      {{"--window", "--headless"}, "--window and --headless cannot be used together"},
      {{"--headless", "--script", "a.scn", "--window"},
       "--window and --headless cannot be used together"},
      {{"--monkey"}, "--monkey needs a whole number of seconds from 1 to 1666666"},
      {{"--monkey", "0"}, "--monkey needs a whole number of seconds from 1 to 1666666, not 0"},
      {{"--monkey", "1666667"}, "not 1666667"},
      {{"--monkey", "2.5"}, "not 2.5"},
      {{"--monkey", "60", "--script", "a.scn"}, "--monkey plays by itself"},
      {{"--monkey", "60", "--autoplay"}, "--monkey plays by itself"},
      {{"--window", "--monkey", "60"}, "--monkey plays by itself, headless"},
      {{"--autoplay", "--script", "a.scn"}, "--autoplay plays the game itself"},
      {{"--autoplay", "--scene", "FreeRoam"}, "--autoplay starts at the start screen"},
      {{"--autoplay", "--missions", "0"}, "--missions needs a mission number from 1 to 10, not 0"},
      {{"--autoplay", "--missions", "11"}, "not 11"},
      {{"--autoplay", "--missions"}, "--missions needs a mission number from 1 to 10"},
      {{"--record"}, "--record needs a file"},
      {{"--record", "r.scn", "--script", "a.scn"}, "--record records the window's player or"},
      {{"--headless", "--record", "r.scn"}, "--record records the window's player or"},
      {{"--monkey", "60", "--record", "r.scn"}, "--record records the window's player or"},
      {{"--monkey", "60", "--screenshot", "a.png"}, "--monkey plays by itself"},
      // Several faults: the same one is named every time, whatever their order.
      {{"--monkey", "60", "--window", "--headless"}, "--window and --headless cannot be used"},
      {{"--script", "a.scn", "--headless", "--screenshot", "a.png"},
       "--screenshot draws in the window and cannot be used with --headless"},
      {{"--autoplay", "--script", "a.scn", "--screenshot", "a.png"},
       "--screenshot cannot be used with --script"},
      {{"--record", "r.scn", "--script", "a.scn", "--autoplay"},
       "--autoplay plays the game itself"},
      {{"--monkey", "60", "--scene", "Demo", "--autoplay"},
       "--autoplay starts at the start screen"},
      {{"--monkey", "60", "--record", "r.scn", "--autoplay"}, "--record records the window's"},
  };
  for (const Case& c : cases) {
    OptionsResult r = ParseOptions(c.args);
    // Naming the first word is enough to find the row, and it is there to read because every row
    // has at least one argument.
    EXPECT_FALSE(r.ok) << c.args[0];
    EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
  }
}

// "First" means first in a fixed ranking, not on the command line: --help wins although --script
// stands before it, and --autoplay wins over an earlier --record. Adding --screenshot to those two
// makes it Screenshot.
TEST(Options, TheRunModeIsTheFirstOneAskedFor) {
  struct Case {
    std::vector<std::string> args;
    RunMode mode;
    // Checked apart from the mode because the mode does not settle it: Autoplay and Script each
    // appear both headless and in the window.
    bool headless;
  } cases[] = {
      {{}, RunMode::Window, false},
      {{"--window", "--scene", "Demo", "--frames", "5"}, RunMode::Window, false},
      {{"--script", "a.scn", "--help"}, RunMode::Help, true},
      {{"--monkey", "60", "--validate"}, RunMode::Validate, true},
      {{"--record", "r.scn", "--autoplay", "--screenshot", "a.png"}, RunMode::Screenshot, false},
      {{"--record", "r.scn", "--autoplay"}, RunMode::Autoplay, false},
      {{"--autoplay", "--headless"}, RunMode::Autoplay, true},
      {{"--window", "--autoplay"}, RunMode::Autoplay, false},
      {{"--window", "--record", "r.scn"}, RunMode::Record, false},
      {{"--monkey", "60"}, RunMode::Monkey, true},
      {{"--scene", "Demo", "--script", "a.scn"}, RunMode::Script, true},
      {{"--window", "--script", "a.scn"}, RunMode::Script, false},
      {{"--headless"}, RunMode::Demo, true},
      {{"--scene", "Demo", "--headless"}, RunMode::Demo, true},
  };
  for (const Case& c : cases) {
    std::string line;
    // Joins the words for the failure messages; for the row without arguments the line stays
    // empty.
    for (const std::string& a : c.args) line += " " + a;
    OptionsResult r = ParseOptions(c.args);
    // A refused line ends the whole test, so the rows after it are not tried.
    ASSERT_TRUE(r.ok) << line << ": " << r.error;
    EXPECT_EQ(r.mode, c.mode) << line;
    EXPECT_EQ(r.options.headless, c.headless) << line;
  }
}

TEST(Options, ValuesThatOnlyLookLikeOptionsAreTaken) {
  // A single dash is a value (a negative number is refused for what it is), and a
  // path that starts with two dashes is written ./--name.
  OptionsResult r = ParseOptions({"--data-dir", "./--headless", "--scene", "-", "--frames", "1"});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.options.dataDir, "./--headless");
  EXPECT_EQ(r.options.scene, "-");
  // Shows that "./--headless" was used up as the directory's value and was not also read as the
  // option.
  EXPECT_FALSE(r.options.headless);
  // A frame count may go with a screenshot; what --screenshot excludes is in the refusal table.
  OptionsResult screenshot = ParseOptions({"--screenshot", "a.png", "--frames", "5"});
  ASSERT_TRUE(screenshot.ok) << screenshot.error;
  EXPECT_EQ(screenshot.options.screenshot, "a.png");
  EXPECT_EQ(screenshot.options.frames, 5);
}

}  // namespace
}  // namespace bt
