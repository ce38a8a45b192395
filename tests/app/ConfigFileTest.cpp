// The configuration file in the data directory and the two command-line options
// over it: the advertising game identifier and the privacy-policy address.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/ConfigFile.h"
#include "app/GameSetup.h"
#include "app/Options.h"
#include "engine/core/Runtime.h"
#include "engine/input/Bindings.h"
#include "engine/services/Ads.h"
#include "engine/services/AppConfig.h"

namespace bt {
namespace {

namespace fs = std::filesystem;

// One run of the reader over a configuration text. The expected values are what the configuration
// holds once the whole text is read, so a case that takes nothing from its text expects the
// defaults here.
struct TextCase {
  const char* name;
  const char* text;
  const char* gameId;  // afterwards
  const char* url;
  std::vector<std::string> problems;  // each found in one problem, in order
};
// GoogleTest finds this overload by the argument's type and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) {
  *os << c.name;
}

// Stands above the table because the rows keep c_str() pointers into it: objects of one source
// file are initialised from top to bottom, and the strings must exist before the rows take their
// addresses and stay unchanged afterwards.
const AppConfig kDefaults;

const TextCase kTextCases[] = {
    {"BothKeys",
     "ads_game_id = 42\nprivacy_policy_url = https://example.org/privacy\n",
     "42",
     "https://example.org/privacy",
     {}},
    {"CommentsBlankLinesAndSpaces",
     "# a comment\n\n   ads_game_id=  abc-1  \r\n\t# privacy_policy_url = https://no.example\n",
     "abc-1",
     kDefaults.privacyPolicyUrl.c_str(),
     {}},
    {"LaterLineWins",
     "ads_game_id = 1\nads_game_id = 2\n",
     "2",
     kDefaults.privacyPolicyUrl.c_str(),
     {}},
    {"ValueMayHoldEquals",
     "privacy_policy_url = https://example.org/p?a=1\n",
     kDefaults.adsGameId.c_str(),
     "https://example.org/p?a=1",
     {}},
    {"LineWithoutEquals",
     "ads_game_id 42\n",
     kDefaults.adsGameId.c_str(),
     kDefaults.privacyPolicyUrl.c_str(),
     {"test.conf:1: not \"key = value\": ads_game_id 42"}},
    {"UnknownKey",
     "\nads_id = 42\n",
     kDefaults.adsGameId.c_str(),
     kDefaults.privacyPolicyUrl.c_str(),
     {"test.conf:2: unknown key \"ads_id\" (left out)",
      "test.conf: the known keys are ads_game_id, privacy_policy_url, ads, key.<control>"}},
    // Lines end in LF, CRLF or CR alone (an old Mac editor's file).
    {"CarriageReturnsAlone",
     "# ids\rads_game_id = 42\rprivacy_policy_url = https://example.org/p\r",
     "42",
     "https://example.org/p",
     {}},
    {"EveryLineEnding",
     "ads_game_id = 1\r\nads_game_id = 2\rnot a pair\nprivacy_policy_url = https://e.org/q",
     "2",
     "https://e.org/q",
     {"test.conf:3: not \"key = value\": not a pair"}},
    // Control bytes reach no terminal as they are.
    {"ControlBytesEscaped",
     "\x1b[2J\x07 = 1\n",
     kDefaults.adsGameId.c_str(),
     kDefaults.privacyPolicyUrl.c_str(),
     {"test.conf:1: unknown key \"\\x1b[2J\\x07\"", "known keys"}},
    {"EmptyValue",
     "ads_game_id =\n",
     kDefaults.adsGameId.c_str(),
     kDefaults.privacyPolicyUrl.c_str(),
     {"test.conf:1: ads_game_id has no value"}},
    {"AddressThatIsNoWebPage",
     "privacy_policy_url = file:///etc/passwd\nprivacy_policy_url = https://a b\nads_game_id = 7\n",
     "7",
     kDefaults.privacyPolicyUrl.c_str(),
     {"test.conf:1: privacy_policy_url is not an http or https address: file:///etc/passwd",
      "test.conf:2: privacy_policy_url is not an http or https address"}},
};

class ConfigTextTest : public testing::TestWithParam<TextCase> {};

// The reader writes into a configuration that already holds the defaults and returns the problems
// as text, so both results are checked: what changed and what was said.
TEST_P(ConfigTextTest, ValuesTakenAndProblemsSaid) {
  const TextCase& c = GetParam();
  AppConfig config;
  std::vector<std::string> problems = ReadConfigText(c.text, "test.conf", config);
  EXPECT_EQ(config.adsGameId, c.gameId);
  EXPECT_EQ(config.privacyPolicyUrl, c.url);
  // An assertion rather than an expectation, because the loop indexes both lists by the same
  // number and would run past the end of a shorter one.
  ASSERT_EQ(problems.size(), c.problems.size());
  for (size_t i = 0; i < problems.size(); ++i)
    EXPECT_NE(problems[i].find(c.problems[i]), std::string::npos) << problems[i];
}

// The row's name becomes the end of the test's name, so names must be unique and made of letters
// and digits only.
INSTANTIATE_TEST_SUITE_P(Texts, ConfigTextTest, testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A file of nothing but problems says ten of them, how many more there were, the
// known keys once, and a NUL byte does not cut a message short.
TEST(ConfigText, ProblemsAreCappedAndTheKnownKeysSaidOnce) {
  struct Case {
    const char* what;
    // A std::string, not a C string, so that the row with the NUL byte keeps all of its 11 bytes;
    // the length is given there by hand because a plain literal would be cut at the NUL.
    std::string line;
    // The two large counts keep the text just below 64 KiB (65536 bytes): 16383 lines of 4 bytes
    // make 65532, and 32767 lines of 2 bytes make 65534.
    size_t lines;
    const char* first;  // found in the first problem
  } const cases[] = {
      {"unknown keys", "a=b\n", 16383, "test.conf:1: unknown key \"a\" (left out)"},
      {"lines without '='", "x\n", 32767, "test.conf:1: not \"key = value\": x (left out)"},
      {"a NUL byte", std::string("ads\0id = 1\n", 11), 3,
       "test.conf:1: unknown key \"ads\\x00id\" (left out)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text;
    for (size_t i = 0; i < c.lines; ++i) text += c.line;
    AppConfig config;
    const std::vector<std::string> problems = ReadConfigText(text, "test.conf", config);
    // Only the first ten bad lines get a message of their own; the NUL row has 3 lines and stays
    // below that cap.
    const size_t listed = std::min<size_t>(c.lines, 10);
    // A line with '=' parses as a pair and fails on its key, and only that kind of failure brings
    // the list of known keys.
    const bool unknown = c.line.find('=') != std::string::npos;
    // Listed lines, plus one for the count of the rest, plus one for the known keys: 10 + 1 + 1 =
    // 12 for the unknown keys, 10 + 1 + 0 = 11 for the lines without '=', 3 + 0 + 1 = 4 for the
    // NUL row.
    ASSERT_EQ(problems.size(), listed + (c.lines > 10 ? 1 : 0) + (unknown ? 1 : 0));
    EXPECT_EQ(problems[0], c.first);
    // The count of the rest comes straight after the ten listed problems, at index 10; for 16383
    // lines it says 16373.
    if (c.lines > 10) {
      EXPECT_EQ(problems[10], "test.conf: " + std::to_string(c.lines - 10) +
                                  " more problems like these are not listed (those lines are "
                                  "left out too)");
    }
    size_t keyLists = 0;
    // Each comparison adds 0 or 1. The plural matters: a message such as unknown key "a" holds
    // "known key" but not "known keys", so it is not counted.
    for (const std::string& p : problems) keyLists += p.find("known keys") != std::string::npos;
    EXPECT_EQ(keyLists, unknown ? 1u : 0u);
  }
}

// Writes values that differ from the defaults and reads them into a fresh configuration, so a
// setting the writer dropped would show up as its default.
TEST(ConfigText, TheDefaultFileReadsBackAsTheDefaults) {
  AppConfig values;
  values.adsGameId = "99";
  values.privacyPolicyUrl = "https://example.org/x";
  values.adsOn = false;
  AppConfig read;
  EXPECT_TRUE(ReadConfigText(ConfigFileText(values), "f", read).empty());
  EXPECT_EQ(read.adsGameId, "99");
  EXPECT_EQ(read.privacyPolicyUrl, "https://example.org/x");
  EXPECT_FALSE(read.adsOn);
  // The newline on either side makes this match a whole line, not a piece of a comment or of a
  // longer value.
  EXPECT_NE(ConfigFileText(AppConfig()).find("\nads = on\n"), std::string::npos)
      << "the file a first run writes has adverts on";
}

// "ads = on" or "off"; anything else is said and leaves adverts as they were.
TEST(ConfigText, AdvertsAreOnOrOff) {
  struct Case {
    const char* text;
    bool adsOn;
    const char* problem;  // "" none
  } cases[] = {
      {"ads = off\n", false, ""},
      {"ads = on\n", true, ""},
      {"ads = off\nads = on\n", true, ""},
      {"ads = no\n", true, "f:1: ads is on or off, not no (left out)"},
      {"ads =\n", true, "f:1: ads has no value (left out)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A new configuration has adverts on, so the rows with a bad value expect true: the line is
    // left out and the default stands.
    AppConfig config;
    std::vector<std::string> problems = ReadConfigText(c.text, "f", config);
    EXPECT_EQ(config.adsOn, c.adsOn);
    if (*c.problem) {
      ASSERT_EQ(problems.size(), 1u);
      EXPECT_EQ(problems[0], c.problem);
    } else {
      // The streamed message is evaluated only when the expectation fails, and then the list has a
      // first element.
      EXPECT_TRUE(problems.empty()) << problems[0];
    }
  }
}

// The window's keys and controller buttons in the file: each line replaces its
// control's inputs; a line that cannot be used is said and leaves the default.
struct BindingCase {
  const char* name;
  const char* text;
  // An empty name marks the row that is about the two sticks, which are not in the list of
  // controls.
  const char* control;        // looked at afterwards
  std::vector<Key> keys;      // its keys then
  std::vector<PadInput> pad;  // its pad inputs then
  std::vector<std::string> problems;
};
// Same purpose as the overload for TextCase: a failure shows the row by its name.
void PrintTo(const BindingCase& c, std::ostream* os) {
  *os << c.name;
}

// Clashes are judged over all the lines together, not one by one as they are read. In
// "NoneAndRepeatsOnce" pad.weapon asks for y, the only button of enter_exit; that is allowed
// without a word because a later line sets enter_exit to none. In "AnotherControlsOnlyKey" no line
// releases it, so the same button is refused to fire.
const BindingCase kBindingCases[] = {
    {"KeysReplaced",
     "key.pause = F1, Home\n",
     "pause",
     {Key::F1, Key::Home},
     {PadInput::Start},
     {}},
    {"PadInputsReplacedAnyCase",
     "pad.jump = RightStick, leftstick.DOWN\n",
     "jump",
     {Key::Space},
     {PadInput::RightStick},
     {"test.conf:1: pad.jump: leftstick.down is the only one of helicopter_back, which keeps it"}},
    {"NoneAndRepeatsOnce",
     "key.fire = none\npad.fire = x, x\npad.weapon = y\npad.enter_exit = none\n",
     "fire",
     {},
     {PadInput::X},
     {}},
    {"UnknownControl",
     "key.jmup = J\n",
     "jump",
     {Key::Space},
     {PadInput::A},
     {"test.conf:1: unknown key \"key.jmup\"",
      "test.conf: the known keys are ads_game_id, privacy_policy_url, ads, key.<control>, "
      "pad.<control> (controls: enter_exit, jump"}},
    {"UnknownNamesLeaveTheLineOut",
     "key.jump = Space, Spcae\npad.jump = a, z\n",
     "jump",
     {Key::Space},
     {PadInput::A},
     {"test.conf:1: key.jump: no key named \"Spcae\"",
      "test.conf:2: pad.jump: no controller button named \"z\""}},
    {"TheGamesOwnKeys",
     "key.jump = W\nkey.fire = F12\nkey.camera = Q\n",
     "camera",
     {Key::X},
     {PadInput::B},
     {"test.conf:1: key.jump: W is the game's own key", "test.conf:2: key.fire: F12 is the game's",
      "test.conf:3: key.camera: Q is the game's own key"}},
    // Given to two controls: the earlier line keeps it; a control left at its
    // default gives it up to a line without a word.
    {"TwoLinesOneKey",
     "key.weapon = Z\nkey.bomb = Z, 9\n",
     "bomb",
     {Key::Digit9},
     {PadInput::Back},
     {"test.conf:2: key.bomb: Z already presses weapon (line 1); left out"}},
    {"LineOverADefault", "key.camera = P\n", "pause", {Key::Escape}, {PadInput::Start}, {}},
    // Not a control's only key or button: it would be left with none, out of the
    // controls legend.
    {"AnotherControlsOnlyKey",
     "key.jump = Return, Space\npad.fire = y\n",
     "enter_exit",
     {Key::Return},
     {PadInput::Y},
     {"test.conf:1: key.jump: Return is the only one of enter_exit, which keeps it; left out",
      "test.conf:2: pad.fire: y is the only one of enter_exit, which keeps it; left out"}},
    {"ALaterLineFreesAKey",
     "key.jump = P\nkey.pause = Escape\n",
     "jump",
     {Key::P},
     {PadInput::A},
     {}},
    {"Sticks",
     "pad.move = dpad\npad.look = leftstick, RightStick\npad.move = stick\n",
     "",
     {},
     {},
     {"test.conf:3: pad.move: no stick named \"stick\""}},
};

class BindingTextTest : public testing::TestWithParam<BindingCase> {};

TEST_P(BindingTextTest, InputsTakenAndProblemsSaid) {
  const BindingCase& c = GetParam();
  AppConfig config;
  std::vector<std::string> problems = ReadConfigText(c.text, "test.conf", config);
  // The first character tells whether a control is named; the sticks are checked in the other
  // branch.
  if (*c.control) {
    const ControlBinding* control = config.bindings.Find(c.control);
    // Stops the test before a null pointer is followed, should the name not be among the controls.
    ASSERT_NE(control, nullptr);
    // Vector equality also checks the order, so inputs must come out as the line lists them: F1,
    // then Home.
    EXPECT_EQ(control->keys, c.keys);
    EXPECT_EQ(control->pad, c.pad);
  } else {
    // The row's third line, "pad.move = stick", names no stick and is left out, so the value from
    // its first line remains instead of going back to the default.
    EXPECT_EQ(config.bindings.move, std::vector<PadStick>{PadStick::Dpad});
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(config.bindings.look, (std::vector<PadStick>{PadStick::Left, PadStick::Right}));
  }
  // The message is guarded because this can fail with an empty list, when problems were expected
  // and none came.
  ASSERT_EQ(problems.size(), c.problems.size()) << (problems.empty() ? "" : problems[0]);
  for (size_t i = 0; i < problems.size(); ++i)
    EXPECT_NE(problems[i].find(c.problems[i]), std::string::npos) << problems[i];
}

INSTANTIATE_TEST_SUITE_P(Texts, BindingTextTest, testing::ValuesIn(kBindingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Covers a changed key, a control without buttons and an empty stick list; all must survive being
// written and read without a problem.
TEST(ConfigText, TheDefaultBindingsReadBackAsThemselves) {
  AppConfig values;
  values.bindings.Find("jump")->keys = {Key::Digit5};
  // An empty list has to be written out as such: if its line were left out, reading would leave
  // the default buttons in place.
  values.bindings.Find("fire")->pad.clear();
  values.bindings.look.clear();
  AppConfig read;
  EXPECT_TRUE(ReadConfigText(ConfigFileText(values), "f", read).empty());
  for (const ControlBinding& c : values.bindings.controls) {
    EXPECT_EQ(read.bindings.Find(c.name)->keys, c.keys) << c.name;
    EXPECT_EQ(read.bindings.Find(c.name)->pad, c.pad) << c.name;
  }
  EXPECT_EQ(read.bindings.move, values.bindings.move);
  EXPECT_TRUE(read.bindings.look.empty());
}

// A data directory of the test's own, removed at the end.
class ConfigFileTest : public testing::Test {
 protected:
  // Leaves the directory uncreated, so a test starts as a first run does unless it calls Write.
  void SetUp() override {
    // The process number and the test's name together keep tests that run at the same time out of
    // each other's directory.
    dir_ =
        fs::temp_directory_path() / ("bt-config-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    // Quiet does not discard messages: the tests still read them back through Lines and Count.
    log_.SetQuiet(true);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path File() const { return dir_ / kConfigFileName; }
  // Gives an empty string when the file cannot be opened.
  std::string Read() const {
    std::ifstream in(File());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Replaces whatever the file held, so a test can call it once per case.
  void Write(const std::string& text) {
    fs::create_directories(dir_);
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the loader opens the file.
    std::ofstream(File()) << text;
  }

  fs::path dir_;
  Log log_;
};

// Neither the directory nor the file exists yet, so the loader has to make both, and doing so is
// not worth a log line.
TEST_F(ConfigFileTest, FirstRunWritesTheDefaults) {
  AppConfig config = LoadConfigFile(dir_.string(), log_);
  EXPECT_EQ(config.adsGameId, kDefaults.adsGameId);
  EXPECT_EQ(config.privacyPolicyUrl, kDefaults.privacyPolicyUrl);
  ASSERT_TRUE(fs::is_regular_file(File()));
  EXPECT_EQ(Read(), ConfigFileText(kDefaults));
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(ConfigFileTest, EditedFileIsReadAndLeftAsItIs) {
  const std::string text = "ads_game_id = 5550123\nbogus\n";
  Write(text);
  AppConfig config = LoadConfigFile(dir_.string(), log_);
  EXPECT_EQ(config.adsGameId, "5550123");
  EXPECT_EQ(config.privacyPolicyUrl, kDefaults.privacyPolicyUrl);
  EXPECT_EQ(Read(), text);
  // One line only: "bogus" has no '=', so the known keys are not listed after it.
  ASSERT_EQ(log_.Lines().size(), 1u);
  EXPECT_NE(log_.Lines()[0].find(File().string() + ":2: not \"key = value\""), std::string::npos);
}

TEST_F(ConfigFileTest, NoFileWhereTheFileShouldBeGivesTheDefaults) {
  // Makes a directory under the file's own name, so the path exists but cannot be read as text.
  fs::create_directories(File());
  AppConfig config = LoadConfigFile(dir_.string(), log_);
  EXPECT_EQ(config.adsGameId, kDefaults.adsGameId);
  EXPECT_EQ(log_.Count("is not a file"), 1);
}

TEST_F(ConfigFileTest, HugeFileIsNotRead) {
  // 16 bytes of setting and 71680 of padding make 71696, above the limit of 65536. The padding is
  // one long comment, so the size alone keeps the identifier from being taken.
  Write("ads_game_id = 1\n" + std::string(70 * 1024, '#'));
  AppConfig config = LoadConfigFile(dir_.string(), log_);
  EXPECT_EQ(config.adsGameId, kDefaults.adsGameId);
  EXPECT_EQ(log_.Count("larger than 64 KiB"), 1);
}

// Each setting is overridden on its own: giving only the identifier on the command line leaves the
// address from the file in force.
TEST_F(ConfigFileTest, GameSetUpTakesTheFileThenTheCommandLine) {
  Write("ads_game_id = from-file\nprivacy_policy_url = https://example.org/file\n");
  struct Case {
    const char* gameId;  // given on the command line ("" none)
    const char* url;
    const char* wantId;
    const char* wantUrl;
  } cases[] = {
      {"", "", "from-file", "https://example.org/file"},
      {"from-line", "", "from-line", "https://example.org/file"},
      {"", "https://example.org/line", "from-file", "https://example.org/line"},
  };
  for (const Case& c : cases) {
    // A fresh runtime for each case, so no service set up by the previous one carries its values
    // over.
    Runtime rt;
    rt.log.SetQuiet(true);
    GameConfig config;
    config.dataDir = dir_.string();
    config.adsGameId = c.gameId;
    config.privacyPolicyUrl = c.url;
    std::string error;
    ASSERT_TRUE(SetUpGame(rt, config, &error)) << error;
    EXPECT_EQ(rt.Service<AppConfig>().adsGameId, c.wantId);
    EXPECT_EQ(rt.Service<AppConfig>().privacyPolicyUrl, c.wantUrl);
  }
}

// The file's "ads = off" or the command line's --no-ads: the game's advert
// service has nothing ready. The command line cannot switch them back on.
TEST_F(ConfigFileTest, AdvertsSwitchedOffInTheFileOrOnTheCommandLine) {
  struct Case {
    const char* file;
    bool noAds;
    bool ready;
  } cases[] = {
      {"", false, true},
      {"ads = off\n", false, false},
      {"ads = on\n", true, false},
      {"ads = off\n", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.noAds ? " --no-ads" : ""));
    // For the first case this writes an empty file, which leaves adverts at their default, on.
    Write(c.file);
    Runtime rt;
    rt.log.SetQuiet(true);
    GameConfig config;
    config.dataDir = dir_.string();
    config.noAds = c.noAds;
    std::string error;
    ASSERT_TRUE(SetUpGame(rt, config, &error)) << error;
    EXPECT_EQ(rt.Service<AppConfig>().adsOn, c.ready);
    AdService& ads = rt.Service<AdService>();
    // Initialised in every case, so a service that is not ready is so because adverts are off and
    // not because nobody started it; the first case shows that the same call does make it ready.
    ads.Initialize("1234567", true);
    EXPECT_EQ(ads.IsReady(), c.ready);
    EXPECT_EQ(ads.IsReady(kRewardedVideoPlacement), c.ready);
  }
}

TEST(ConfigOptions, TakesAnIdentifierAndAWebAddress) {
  OptionsResult r = ParseOptions(
      {"--ads-game-id", "3141", "--privacy-url", "https://example.org/privacy", "--headless"});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.options.adsGameId, "3141");
  EXPECT_EQ(r.options.privacyPolicyUrl, "https://example.org/privacy");
  // Without the option the address stays empty, which game set-up takes as "not given" and keeps
  // the file's value.
  EXPECT_TRUE(ParseOptions({}).options.privacyPolicyUrl.empty());
  EXPECT_TRUE(ParseOptions({"--no-ads"}).options.noAds);
  EXPECT_FALSE(ParseOptions({}).options.noAds);
}

// The message is matched as a part of the error. An option standing where a value belongs is not
// swallowed: "--privacy-url --headless" is refused and the error calls the second word an option.
TEST(ConfigOptions, RefusesWhatIsNoValueOrNoWebAddress) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--ads-game-id"}, "--ads-game-id needs an identifier"},
      {{"--ads-game-id", ""}, "--ads-game-id needs an identifier, not an empty word"},
      {{"--privacy-url", "--headless"},
       "--privacy-url needs an http:// or https:// address, not the option"},
      {{"--privacy-url", "file:///etc/passwd"},
       "--privacy-url needs an http:// or https:// address, not file:///etc/passwd"},
      {{"--privacy-url", "https://a b"}, "--privacy-url needs an http:// or https:// address"},
      {{"--privacy-url", "$(reboot)"}, "--privacy-url needs an http:// or https:// address"},
  };
  for (const Case& c : cases) {
    OptionsResult r = ParseOptions(c.args);
    EXPECT_FALSE(r.ok) << c.args[0];
    EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
  }
}

}  // namespace
}  // namespace bt
