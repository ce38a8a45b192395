/*
 * Fails when the README's options and the program's usage text disagree on an option or its
 * argument. Each source is first cut down to the stretches of text that list options, and one
 * shared parser turns those into maps from option to argument. The maps are then compared in both
 * directions, giving one readable message per difference. One test does this with the real usage
 * text and README; the other feeds in small samples whose differences are known.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"

namespace bt {
namespace {

// Each option a text names, with the argument it shows ("" for none).
using OptionArgs = std::map<std::string, std::string>;

// "[--headless | --window] [--screenshot FILE --frames N]": every --word, with the
// word after it as its argument unless that is another option.
OptionArgs OptionsIn(std::string text) {
  for (char& c : text)
    if (c == '[' || c == ']' || c == '|' || c == '`') c = ' ';
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  OptionArgs options;
  for (size_t i = 0; i < words.size(); ++i) {
    // Skips the program name and arguments already taken by the option before them.
    if (words[i].rfind("--", 0) != 0) continue;
    // Extraction with >> yields no empty words, so reading the first character is safe. In
    // "--stats | --extra FILE" the bar is already blank, so --stats is followed by --extra and
    // gets "".
    const bool takesOne = i + 1 < words.size() && words[i + 1][0] != '-';
    options[words[i]] = takesOne ? words[i + 1] : "";
  }
  return options;
}

// The usage text's option lines: "  --seed N   seed of ...", the option and its
// argument up to the column of meanings.
OptionArgs UsageOptions(const std::string& usage) {
  std::istringstream in(usage);
  std::string names;
  // The search for two spaces starts after the indent, so "  --seed N              seed" is cut to
  // "  --seed N"; a line with no such gap is kept whole. Deeper-indented continuation lines fail
  // the prefix test, so options mentioned in a meaning are not picked up.
  for (std::string line; std::getline(in, line);)
    if (line.rfind("  --", 0) == 0) names += line.substr(0, line.find("  ", 2)) + "\n";
  return OptionsIn(names);
}

// The README's Options section: its synopsis (the code block) and its table's
// first column.
struct ReadmeOptions {
  OptionArgs synopsis;
  OptionArgs table;
};

ReadmeOptions ReadmeOptionsIn(const std::string& readme) {
  std::istringstream in(readme);
  std::string synopsis, table;
  bool inSection = false, inBlock = false, blockDone = false;
  for (std::string line; std::getline(in, line);) {
    // Any heading line ends the section unless it is exactly "## Options".
    if (line.rfind("#", 0) == 0) {
      inSection = line == "## Options";
      continue;
    }
    if (!inSection) continue;
    if (line.rfind("```", 0) == 0) {
      // The first fence opens the block and the second closes it and sets blockDone, so later
      // fences in the section can't reopen it and their lines stay out of the synopsis.
      blockDone = blockDone || inBlock;
      inBlock = !inBlock && !blockDone;
    } else if (inBlock) {
      synopsis += line + "\n";
    } else if (line.rfind("| `", 0) == 0) {
      // Takes the text between the first two bars: "| `--seed N` | seed |" gives " `--seed N` ",
      // whose backticks OptionsIn blanks.
      table += line.substr(1, line.find('|', 1) - 1) + "\n";
    }
  }
  return {OptionsIn(synopsis), OptionsIn(table)};
}

// What differs between the usage text's options and one of the README's lists.
std::vector<std::string> Differences(const OptionArgs& usage, const OptionArgs& readme,
                                     const std::string& where) {
  std::vector<std::string> out;
  for (const auto& [option, argument] : usage) {
    auto it = readme.find(option);
    if (it == readme.end()) {
      out.push_back(option + " is in the usage text but not in " + where);
    } else if (it->second != argument) {
      out.push_back(option + " takes \"" + argument + "\" in the usage text but \"" + it->second +
                    "\" in " + where);
    }
  }
  // README-only options come after all findings from the usage side, an order the expected lists
  // below rely on.
  for (const auto& readmeOption : readme)
    if (!usage.count(readmeOption.first))
      out.push_back(readmeOption.first + " is in " + where + " but not in the usage text");
  return out;
}

// A file that can't be opened reads as an empty string, which the test below catches as a list
// naming no option.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Usage, TheReadmesOptionsAreTheUsageTexts) {
  const OptionArgs usage = UsageOptions(Usage());
  ASSERT_EQ(usage.count("--script"), 1u) << "no option lines found in the usage text";
  const ReadmeOptions readme = ReadmeOptionsIn(ReadFile(BT_SOURCE_DIR "/README.md"));
  const struct {
    const OptionArgs& options;
    const char* where;
  } lists[] = {{readme.synopsis, "README.md's synopsis (## Options)"},
               {readme.table, "README.md's option table (## Options)"}};
  for (const auto& list : lists) {
    // An empty list stops the test here, rather than reporting every usage option as missing.
    ASSERT_FALSE(list.options.empty()) << list.where << " names no option";
    for (const std::string& difference : Differences(usage, list.options, list.where))
      ADD_FAILURE() << difference;
  }
}

// The samples hold decoys that must be ignored: an option inside a meaning, code blocks before the
// section and after its synopsis, and a table row under the next heading.
TEST(Usage, TheComparisonNamesWhatDiffers) {
  const std::string usage =
      "usage: blocktown [options]\n"
      "  --seed N              seed of the random generator\n"
      "                        (--not-an-option here)\n"
      "  --stats               frame times\n";
  const ReadmeOptions readme = ReadmeOptionsIn(
      "# Blocktown\n```\nblocktown --other\n```\n"
      "## Options\n\n```\nblocktown [--seed SEED] [--stats | --extra FILE]\n```\n\n"
      "| option | meaning |\n|---|---|\n| `--seed N` | seed |\n| `--stats` | times |\n"
      "\n```sh\nblocktown --later\n```\n## Configuration\n| `--beyond` | not options |\n");
  EXPECT_EQ(
      Differences(UsageOptions(usage), readme.synopsis, "the synopsis"),
      (std::vector<std::string>{"--seed takes \"N\" in the usage text but \"SEED\" in the synopsis",
                                "--extra is in the synopsis but not in the usage text"}));
  EXPECT_EQ(Differences(UsageOptions(usage), readme.table, "the table"),
            std::vector<std::string>{});
  EXPECT_EQ(Differences(UsageOptions(usage), OptionsIn("--seed N"), "the table"),
            std::vector<std::string>{"--stats is in the usage text but not in the table"});
}

}  // namespace
}  // namespace bt
