/*
 * Runs short scenario scripts through ScenarioRunner against a fully set-up game and checks the
 * exit code, the printed output and the state left in the runtime. The exit code is 0 when every
 * expectation held, 1 when one failed and 2 for a script error. The fixture keeps one Runtime for
 * a whole test while each Run makes a new runner, so the scene, preferences, device state and
 * frame count carry over from one script to the next. Several tests load a scene once and rely on
 * that. The window tests replace the frame and screenshot steps with hooks that count their calls.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "app/scenario/Scenario.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/kits/touch/TouchControls.h"
#include "engine/services/Ads.h"
#include "engine/services/Browser.h"
#include "tests/ScratchDir.h"

namespace bt {
namespace {

// The real game set-up, with a throw-away data directory.
class RunnerTest : public ::testing::Test {
 protected:
  // A fatal assertion here keeps the test body from running, so the tests can take for granted
  // that the directory exists and the game is set up.
  void SetUp() override {
    dir_ = scratch_.Path();
    ASSERT_FALSE(dir_.empty());
    GameConfig config;
    config.dataDir = (dir_ / "data").string();
    std::string error;
    rt_.log.SetQuiet(true);
    ASSERT_TRUE(SetUpGame(rt_, config, &error)) << error;
  }

  // Runs a script with a runner of its own; its output is in out_ (cleared first).
  int Run(const std::string& script) {
    // Clearing first means that Printed sees the output of the latest script only, and a check for
    // a missing text cannot be upset by an earlier run.
    out_.str("");
    // A new runner starts with a clean exit code, so an error in one script does not show in the
    // result of the next, while rt_ keeps whatever the script changed.
    ScenarioRunner runner(rt_, out_);
    runner.RunText(script, "test.scn");
    return runner.ExitCode();
  }
  std::string Out() const { return out_.str(); }
  bool Printed(const std::string& text) const { return Out().find(text) != std::string::npos; }

  // Members are destroyed in reverse order, so the runtime goes before scratch_, which is still
  // alive while the runtime shuts down. Keep scratch_ declared ahead of rt_.
  test::ScratchDir scratch_;
  std::filesystem::path dir_;
  Runtime rt_;
  std::stringstream out_;
};

TEST_F(RunnerTest, ExitCodesFollowExpectationsAndErrors) {
  struct Case {
    const char* script;
    int exitCode;
    const char* output;
  } cases[] = {
      {"load Demo\nexpect DemoCounter.Clicks == 0\n", 0, "ok DemoCounter.Clicks == 0"},
      {"load Demo\nexpect DemoCounter.Clicks > 3\nexpect scene == \"Demo\"\n", 1,
       "FAILED line 2: DemoCounter.Clicks > 3 (actual 0)"},
      {"load Demo\n\njump 3\n", 2, "script error line 3: unknown command \"jump\""},
      {"frames ten\n", 2, "script error line 1: usage: frames N"},
      {"load Demo\nexpect pos:Nowhere == (0, 0, 0)\n", 2, "line 2: no object named \"Nowhere\""},
      {"load Demo\nteleport Nowhere 1 2 3\n", 2, "line 2: no object named \"Nowhere\""},
      {"load Demo\nexpect Nobody.Member == 1\n", 2, "unknown expression Nobody.Member"},
      {"load Nowhere\n", 2, "line 1: cannot load scene \"Nowhere\""},
      {"load Demo\nexpect scene == \"Demo\n", 2, "unclosed quote"},
      {"load Demo\nset field:DemoButton.DemoCounter.Nope 1\n", 2,
       "line 2: DemoCounter has no field Nope"},
      {"load Demo\nset field:DemoButton.Nothing.label 1\n", 2,
       "line 2: \"DemoButton\" has no Nothing"},
      {"load Demo\nset field:DemoButton 1\n", 2, "line 2: usage: field:NAME.Component.Field"},
      {"load Demo\nset field:Nowhere.DemoCounter.label 1\n", 2,
       "line 2: no object named \"Nowhere\""},
  };
  for (const Case& c : cases) {
    // A runtime for each row, so that no scene left by one row can satisfy a name lookup in the
    // next. A row that names an object has to load its scene itself.
    Runtime rt;
    rt.log.SetQuiet(true);
    GameConfig config;
    config.dataDir = (dir_ / "data").string();
    std::string error;
    ASSERT_TRUE(SetUpGame(rt, config, &error));
    std::stringstream out;
    ScenarioRunner runner(rt, out);
    runner.RunText(c.script, "case.scn");
    EXPECT_EQ(runner.ExitCode(), c.exitCode) << c.script << out.str();
    // The output is added to the failure text because a wrong message is otherwise hard to tell
    // from no message.
    EXPECT_NE(out.str().find(c.output), std::string::npos) << c.script << "\n" << out.str();
  }
}

TEST_F(RunnerTest, AScriptErrorStopsTheScript) {
  EXPECT_EQ(Run("load Demo\nbogus\nexpect DemoCounter.Clicks == 5\n"), 2);
  EXPECT_FALSE(Printed("FAILED")) << Out();
}

TEST_F(RunnerTest, SetWritesSharedMembersAndTimeStandsStillAtScaleZero) {
  // Starting from 41 instead of 0 shows that the button's own code reads the written member: one
  // press makes it 42, and the label follows. The frame after the tap lets the click arrive before
  // the checks.
  EXPECT_EQ(Run("load Demo\n"
                "set DemoCounter.Clicks 41\n"
                "tap DemoButton\n"
                "frames 1\n"
                "expect DemoCounter.Clicks == 42\n"
                "expect text:DemoCount == \"Clicks: 42\"\n"),
            0)
      << Out();
}

// The six comparisons on ints, floats and vectors: equal means within 1e-4.
TEST_F(RunnerTest, ComparisonsHoldAsWritten) {
  // Only this script loads a scene. The many one-line scripts below read the preferences and the
  // camera position it leaves in rt_.
  ASSERT_EQ(Run("load Demo\nprefs.set Five 5\nprefs.set Half 1.5\nprefs.set Huge 2147483000\n"
                "teleport \"Main Camera\" 1 2 3\n"),
            0)
      << Out();
  // How the actual value stands to the expected one, and what each operator says then.
  enum Relation { Equal, Less, Greater };
  // One row for each operator, giving its answer for each relation. An exit code of 0 is expected
  // where the entry is true and 1 where it is false.
  struct Holds {
    const char* op;
    bool equal, less, greater;
  } const ops[] = {
      {"==", true, false, false}, {"!=", false, true, true}, {"<", false, true, false},
      {"<=", true, true, false},  {">", false, false, true}, {">=", true, false, true},
  };
  // The relation is that of the actual value to the expected one. The stored 1.5 against 1.50009
  // differs by 0.00009 and counts as Equal; against 1.5002 it differs by 0.0002 and counts as
  // Less.
  struct Case {
    const char* expr;
    const char* expected;
    Relation relation;
  } const cases[] = {
      {"prefs.int:Five", "5", Equal},
      {"prefs.int:Five", "6", Less},
      {"prefs.int:Five", "4", Greater},
      {"prefs.int:Five", "5.00005", Equal},
      {"prefs.float:Half", "1.5", Equal},
      {"prefs.float:Half", "1.50009", Equal},
      {"prefs.float:Half", "1.49991", Equal},
      {"prefs.float:Half", "1.5002", Less},
      {"prefs.float:Half", "1.4998", Greater},
      {"prefs.float:Half", "-2", Greater},
      // Ints beyond a float's 24 bits compare exactly.
      {"prefs.int:Huge", "2147483000", Equal},
      {"prefs.int:Huge", "2147483001", Less},
  };
  for (const Case& c : cases) {
    for (const Holds& h : ops) {
      // Picks the column for the relation. For the Less row with 1.5002, the operators !=, < and
      // <= should pass, and ==, > and >= should fail with exit code 1.
      bool expected = c.relation == Equal ? h.equal : c.relation == Less ? h.less : h.greater;
      std::string line = std::string("expect ") + c.expr + " " + h.op + " " + c.expected;
      EXPECT_EQ(Run(line + "\n"), expected ? 0 : 1) << line << "\n" << Out();
    }
  }
  // Vectors compare coordinate by coordinate, equal or not; order is for numbers.
  struct VectorCase {
    const char* expected;
    // Whether all three coordinates are within the tolerance. One is enough to make the vectors
    // differ: 0.9998 against 1 is off by 0.0002.
    bool equal;
  } const vectors[] = {
      {"(1, 2, 3)", true},       {"(1.00009, 1.99991, 3)", true}, {"(1, 2, 3.0002)", false},
      {"(0.9998, 2, 3)", false}, {"(1, -2, 3)", false},
  };
  for (const VectorCase& v : vectors) {
    for (const char* op : {"==", "!="}) {
      std::string line = std::string("expect pos:\"Main Camera\" ") + op + " " + v.expected;
      // True when the operator agrees with the row: == on equal vectors, or != on unequal ones,
      // where both sides of this comparison are false.
      bool expected = (std::string(op) == "==") == v.equal;
      EXPECT_EQ(Run(line + "\n"), expected ? 0 : 1) << line << "\n" << Out();
    }
  }
  for (const char* op : {"<", "<=", ">", ">="}) {
    // Ordering vectors is a mistake in the script, so it gives 2 and not the 1 of an expectation
    // that failed, even though the two vectors are equal here.
    EXPECT_EQ(Run(std::string("expect pos:\"Main Camera\" ") + op + " (1, 2, 3)\n"), 2) << op;
    EXPECT_TRUE(Printed("compares numbers only")) << Out();
  }
}

// `seconds S` runs the frames until S seconds have passed: as many as `frames` would.
TEST_F(RunnerTest, SecondsRunAsManyFramesAsFrames) {
  // A second is 60 frames and a part of a frame rounds up: 0.98 s is 58.8 frames and runs 59, and
  // 0.02 s is 1.2 and runs 2. A tiny excess from a rounded decimal does not add a frame: 0.0166667
  // s is 1.000002 frames and runs 1.
  struct Case {
    const char* seconds;
    long frames;
  } const cases[] = {
      {"0", 0},     {"0.0166667", 1}, {"0.02", 2},  {"0.9833333", 59},
      {"0.98", 59}, {"1", 60},        {"1.01", 61}, {"2.5", 150},
  };
  ASSERT_EQ(Run("load Demo\n"), 0);
  for (const Case& c : cases) {
    // The runtime's counter keeps growing over the whole test, so each run is measured by its
    // difference.
    long before = rt_.time.frameCount;
    ASSERT_EQ(Run(std::string("seconds ") + c.seconds + "\n"), 0) << Out();
    EXPECT_EQ(rt_.time.frameCount - before, c.frames) << "seconds " << c.seconds;
    before = rt_.time.frameCount;
    // The same number given to `frames` must advance the counter equally, which ties the two
    // commands together.
    ASSERT_EQ(Run("frames " + std::to_string(c.frames) + "\n"), 0) << Out();
    EXPECT_EQ(rt_.time.frameCount - before, c.frames);
  }
}

TEST_F(RunnerTest, RunsLongerThanTheCommandLineAllowsAreScriptErrors) {
  // The limit is 100,000,000 frames for both commands: 1666667 s would be 100,000,020. Values that
  // are numbers but too long get the frame message, as 1e300 does, while 1e999 does not fit a
  // double and gets the usage text.
  struct Case {
    const char* line;
    const char* message;
  } const cases[] = {
      {"frames 100000001",
       "script error line 2: usage: frames N (a whole number from 0 to 100000000)"},
      {"frames 2147483647", "script error line 2: usage: frames N"},
      {"frames 99999999999", "script error line 2: usage: frames N"},
      {"frames -1", "script error line 2: usage: frames N"},
      {"seconds 1666667", "script error line 2: seconds 1666667 is more than 100000000 frames"},
      {"seconds 3.6e7", "script error line 2: seconds 3.6e7 is more than 100000000 frames"},
      {"seconds 1e300", "script error line 2: seconds 1e300 is more than 100000000 frames"},
      {"seconds 1e999", "script error line 2: usage: seconds S"},
      {"seconds -0.5", "script error line 2: usage: seconds S"},
  };
  for (const Case& c : cases) {
    long before = rt_.time.frameCount;
    EXPECT_EQ(Run(std::string("load Demo\n") + c.line + "\nexpect DemoCounter.Clicks == 0\n"), 2)
        << c.line;
    EXPECT_TRUE(Printed(c.message)) << c.line << "\n" << Out();
    // The last script line would print this if the script went on after the refused one.
    EXPECT_FALSE(Printed("ok DemoCounter")) << c.line;
    // The load accounts for one frame, so a difference of 1 shows that the length was refused
    // before any of it ran, not cut short at the limit.
    EXPECT_EQ(rt_.time.frameCount - before, 1) << c.line << ": only the load's frame ran";
  }
}

// Every kind of expression, as it prints. Device state the scenes cannot make yet
// (no game component asks for adverts or the browser) is set up from here; it
// stays from one case to the next, as in one run of the game.
TEST_F(RunnerTest, EachExpressionKindReads) {
  struct Case {
    const char* scene;
    const char* setUp;                   // script lines before the print
    std::function<void(Runtime&)> poke;  // device state, before the print
    // Also the left side of the printed line, so it is written here exactly as `print` repeats it.
    const char* expr;
    const char* printed;
  };
  // The order of the rows matters where device state builds up. ads.shown has to read 0 before the
  // row that shows adverts, and the row that sets "Other" still expects the 0.3 the row before it
  // gave the touchpad.
  Case cases[] = {
      {"Demo", "", nullptr, "scene", "\"Demo\""},
      {"Demo", "set DemoCounter.Clicks 7\n", nullptr, "DemoCounter.Clicks", "7"},
      {"Demo", "set DemoTrigger.LastEntered \"a b\"\n", nullptr, "DemoTrigger.LastEntered",
       "\"a b\""},
      {"Demo", "", nullptr, "timescale", "1.0"},
      {"Demo", "", nullptr, "text:DemoCount", "\"Clicks: 0\""},
      {"Demo", "", nullptr, "tag:\"Main Camera\"", "\"MainCamera\""},
      {"Demo", "", nullptr, "count:DemoButton", "1"},
      {"Demo", "", nullptr, "count:Nothing", "0"},
      {"Demo", "", nullptr, "field:DemoButton.DemoCounter.label", "DemoCount"},
      {"Demo", "", nullptr, "enabled:DemoButton.Button", "true"},
      {"Demo", "", nullptr, "active:DemoButton", "true"},
      {"Demo", "teleport \"Main Camera\" 1.25 -2 3.00004\n", nullptr, "pos:\"Main Camera\"",
       "(1.25, -2.0, 3.0)"},
      {"Demo", "teleport \"Main Camera\" 1.25 -2 3\n", nullptr, "pos.y:\"Main Camera\"", "-2.0"},
      {"Demo", "prefs.set Level 3\n", nullptr, "prefs.int:Level", "3"},
      {"Demo", "prefs.set Level 3\n", nullptr, "prefs.float:Level", "3.0"},
      {"Demo", "prefs.set Slider 0.75\n", nullptr, "prefs.float:Slider", "0.75"},
      // A float read as an int is truncated: the value was stored as a float.
      {"Demo", "prefs.set Slider 0.75\n", nullptr, "prefs.int:Slider", "0"},
      {"Demo", "prefs.set Slider 1.0\n", nullptr, "prefs.float:Slider", "1.0"},
      // active: is the object's own flag: the buttons of the hidden reset dialog are
      // themselves active, inside an inactive dialog.
      {"StartScreen", "", nullptr, "active:ResetStatsGO", "false"},
      {"StartScreen", "", nullptr, "active:ResetStatsYes", "true"},
      {"FreeRoam", "", nullptr, "layer:Helicopter/Cube", "\"Helicopter\""},
      // A component's field written by `set field:`, as setup.
      {"FreeRoam", "set field:CopCar.CarScript.CarTotals 42.5\n", nullptr,
       "field:CopCar.CarScript.CarTotals", "42.5"},
      {"FreeRoam", "set field:CopCar.CarScript.DroveCar true\n", nullptr,
       "field:CopCar.CarScript.DroveCar", "true"},
      // World rotations in degrees; a child's adds its parent's.
      {"FreeRoam", "", nullptr, "rot:Sun", "(50.0, 55.0, 0.0)"},
      {"FreeRoam", "", nullptr, "rot:PlayerTransform/AK", "(0.0, 90.0, 35.0)"},
      {"FreeRoam", "", nullptr, "rot.y:\"Building 3\"", "180.0"},
      {"FreeRoam", "", nullptr, "enabled:HelicopterCamera.Camera", "false"},
      {"FreeRoam", "", nullptr, "enabled:Mission1Car.CarController", "false"},
      // What the devices were asked.
      {"Demo", "", nullptr, "listener.paused", "false"},
      {"Demo", "", [](Runtime& rt) { rt.Service<AudioSystem>().SetListenerPaused(true); },
       "listener.paused", "true"},
      {"Demo", "", nullptr, "ads.shown", "0"},
      {"Demo", "", nullptr, "ads.last", "none"},
      {"Demo", "",
       [](Runtime& rt) {
         // The count was 0 in the earlier row and nothing between them asked for an advert, so
         // these two calls make it 2.
         AdService& ads = rt.Service<AdService>();
         ads.Show("", nullptr);
         ads.Show(kRewardedVideoPlacement, nullptr);
       },
       "ads.shown", "2"},
      {"Demo", "", [](Runtime& rt) { rt.Service<AdService>().Show(kRewardedVideoPlacement, {}); },
       "ads.last", "\"rewardedVideo\""},
      {"Demo", "", [](Runtime& rt) { rt.Service<AdService>().Show("", {}); }, "ads.last", "\"\""},
      {"Demo", "", nullptr, "browser.last", "none"},
      {"Demo", "",
       [](Runtime& rt) {
         // Two addresses in a row show that browser.last keeps the latest one and not the first.
         rt.Service<Browser>().OpenUrl("https://one.example/");
         rt.Service<Browser>().OpenUrl("https://two.example/privacy");
       },
       "browser.last", "\"https://two.example/privacy\""},
      // (The city's HUD set the level from the store in the cases above.)
      {"Demo", "", [](Runtime& rt) { rt.SetQualityLevel(2); }, "quality", "2"},
      {"Demo", "", [](Runtime& rt) { rt.SetQualityLevel(0); }, "quality", "0"},
      // The start screen, opened before the script's first load, asks for 60.
      {"Demo", "", [](Runtime& rt) { rt.time.targetFrameRate = -1; }, "framerate", "-1"},
      {"Demo", "", [](Runtime& rt) { rt.time.targetFrameRate = 30; }, "framerate", "30"},
      {"Demo", "",
       [](Runtime& rt) { rt.Service<TouchControls>().SetSensitivity("Touchpad", 0.3f); },
       "touchpad.sensitivity", "0.3"},
      {"Demo", "", [](Runtime& rt) { rt.Service<TouchControls>().SetSensitivity("Other", 0.9f); },
       "touchpad.sensitivity", "0.3"},
      {"Demo", "",
       [](Runtime& rt) {
         // Entries of both levels are kept although the log is quiet, and the last one is read
         // back with its quotes escaped. The log.count rows that follow count these same two
         // lines: both hold "camera:", one holds "high".
         rt.log.Info("camera: high");
         rt.log.Warning("camera: \"low\"");
       },
       "log.last", "\"camera: \\\"low\\\"\""},
      {"Demo", "", nullptr, "log.count:camera:", "2"},
      {"Demo", "", nullptr, "log.count:\"high\"", "1"},
      {"Demo", "", nullptr, "log.count:\"no such line\"", "0"},
  };
  for (const Case& c : cases) {
    // Loading the scene again puts its objects back to their start for every row; what lives
    // outside the scene, such as the log and the preferences, is kept.
    std::string script = std::string("load ") + c.scene + "\n" + c.setUp;
    ASSERT_EQ(Run(script), 0) << script << Out();
    // Runs between two scripts because it changes the runtime directly, and after the load so that
    // loading cannot undo it.
    if (c.poke) c.poke(rt_);
    EXPECT_EQ(Run(std::string("print ") + c.expr + "\n"), 0) << c.expr << "\n" << Out();
    // The whole output is compared, not searched. That works because `print` runs in a script of
    // its own, and Run has cleared what the load and the set-up wrote.
    EXPECT_EQ(Out(), std::string(c.expr) + " = " + c.printed + "\n");
  }
}

TEST_F(RunnerTest, SoundsCountFromTheirLastCheck) {
  // Every read of sound.played takes the sounds heard so far and starts again from none. Two taps
  // give Click == 2 and the next check sees 0; one more tap gives [Click] and then 0 again.
  // `print` takes them as well, so the last expectation finds an empty list after two more taps.
  ASSERT_EQ(Run("load Demo\n"
                "expect sound.played == []\n"
                "tap DemoButton\nframes 1\n"
                "tap DemoButton\nframes 1\n"
                "expect sound.played:Click == 2\n"
                "expect sound.played:Click == 0\n"
                "tap DemoButton\nframes 1\n"
                "expect sound.played == [Click]\n"
                "expect sound.played:Click == 0\n"
                "tap DemoButton\nframes 1\n"
                "tap DemoButton\nframes 1\n"
                "print sound.played\n"
                "expect sound.played == []\n"),
            0)
      << Out();
  EXPECT_TRUE(Printed("sound.played = [Click, Click]\n")) << Out();
  // A clip the library does not know is a script error, not a silent 0.
  EXPECT_EQ(Run("expect sound.played:Clik == 0\n"), 2);
  EXPECT_TRUE(Printed("line 1: no clip named \"Clik\"")) << Out();
}

TEST_F(RunnerTest, PrefsSetWritesIntsAndFloatsBeforeAndAfterALoad) {
  // The demo button adds one to the stored total at every press.
  EXPECT_EQ(Run("prefs.set DemoClicks 41\n"
                "load Demo\n"
                "tap DemoButton\nframes 1\n"
                "expect prefs.int:DemoClicks == 42\n"
                "prefs.set DemoClicks -5\n"
                "tap DemoButton\nframes 1\n"
                "expect prefs.int:DemoClicks == -4\n"),
            0)
      << Out();
  // A value is a plain whole or decimal number. An exponent is refused although 1e5 is a number,
  // and so is 3000000000, which is above the 2147483647 a 32-bit int holds.
  struct Bad {
    const char* line;
    const char* message;
  } const bad[] = {
      {"prefs.set Key", "usage: prefs.set KEY VALUE"},
      {"prefs.set \"\" 3", "usage: prefs.set KEY VALUE"},
      {"prefs.set Key abc", "bad value \"abc\" for prefs.set"},
      {"prefs.set Key 1e5", "bad value \"1e5\" for prefs.set"},
      {"prefs.set Key 1.2.3", "bad value \"1.2.3\" for prefs.set"},
      {"prefs.set Key 3000000000", "bad value \"3000000000\" for prefs.set"},
      {"prefs.set Key 1 2", "usage: prefs.set KEY VALUE"},
  };
  for (const Bad& b : bad) {
    EXPECT_EQ(Run(std::string(b.line) + "\n"), 2) << b.line;
    EXPECT_TRUE(Printed(std::string("line 1: ") + b.message)) << b.line << "\n" << Out();
  }
}

// Two fingers on the demo button: each lift is a click of its own, in the order
// the fingers lift.
TEST_F(RunnerTest, FingersHoldAndReleaseByNumber) {
  // Releasing finger 2 gives the first click while finger 1 is still down, and releasing finger 1
  // gives the second. The tap with finger 3 makes it three. The last pair names no finger, so both
  // commands use the same default one and the count reaches 4.
  EXPECT_EQ(Run("load Demo\n"
                "set DemoCounter.Clicks 0\n"
                "hold DemoButton as 1\n"
                "hold DemoButton as 2\n"
                "frames 1\n"
                "release 2\n"
                "frames 1\n"
                "expect DemoCounter.Clicks == 1\n"
                "release 1\n"
                "frames 1\n"
                "expect DemoCounter.Clicks == 2\n"
                "tap DemoButton as 3\n"
                "frames 1\n"
                "expect DemoCounter.Clicks == 3\n"
                "hold DemoButton\n"
                "release\n"
                "frames 2\n"
                "expect DemoCounter.Clicks == 4\n"),
            0)
      << Out();
  // The row with a bare `release` shows which number the default finger has: 10. A finger must be
  // down to be released and up to be held.
  struct Bad {
    const char* lines;
    const char* message;
  } const bad[] = {
      {"release 1\n", "line 1: finger 1 is not down"},
      {"release\n", "line 1: finger 10 is not down"},
      {"hold DemoButton as 1\nhold DemoTitle as 1\n", "line 2: finger 1 is already down"},
      {"hold DemoButton as -1\n", "line 1: usage: hold NAME [as FINGER]"},
      {"hold DemoButton with 2\n", "line 1: usage: hold NAME [as FINGER]"},
      {"release two\n", "line 1: usage: release [FINGER]"},
  };
  for (const Bad& b : bad) {
    // These scripts load nothing; DemoButton and DemoTitle are found because the Demo scene is
    // still open from the script above.
    EXPECT_EQ(Run(b.lines), 2) << b.lines;
    EXPECT_TRUE(Printed(b.message)) << b.lines << "\n" << Out();
  }
}

// What a recording writes back: the mouse, a cancelled touch, a controller's stick.
TEST_F(RunnerTest, MouseCancelledTouchesAndControllerAxesFeedTheInput) {
  // The scripts feed this same service, so the state after their last frame can be read from it
  // directly.
  Input& in = rt_.Service<Input>();
  // The move and the press fall in the same frame, and the later position is the one that remains:
  // (100, 200), not (30, 40).
  ASSERT_EQ(Run("load Demo\nmouse move 30 40\nmouse down 100 200\nframes 1\n"), 0) << Out();
  EXPECT_TRUE(in.MouseHeld());
  // True for the frame in which the button changed, so the script must end with exactly that frame
  // for the check to hold.
  EXPECT_TRUE(in.MouseWentDown());
  EXPECT_EQ(in.MousePosition(), (Vec2{100, 200}));
  ASSERT_EQ(Run("mouse up 110 210\nframes 1\n"), 0) << Out();
  EXPECT_FALSE(in.MouseHeld());
  EXPECT_TRUE(in.MouseWentUp());

  ASSERT_EQ(Run("touch 5 begin 10 10\nframes 1\ntouch 5 cancel 12 10\nframes 1\n"), 0) << Out();
  // A cancelled touch is still listed in the frame that reports its end. The assertion also guards
  // the two GetTouch(0) calls below against an empty list.
  ASSERT_EQ(in.TouchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(in.GetTouch(0).position, (Vec2{12, 10}));

  ASSERT_EQ(Run("controller Horizontal -0.25\nframes 1\n"), 0) << Out();
  EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), -0.25f);
  // Sending 0 is how a script brings the stick back to its centre.
  ASSERT_EQ(Run("controller Horizontal 0\nframes 1\n"), 0) << Out();
  EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), 0);

  // Each row breaks one word or count of a command: an unknown action, a missing coordinate, an
  // axis that does not exist, an unknown phase.
  struct Bad {
    const char* lines;
    const char* message;
  } const bad[] = {
      {"mouse press 1 2\n", "line 1: usage: mouse down|up|move X Y"},
      {"mouse down 1\n", "line 1: usage: mouse down|up|move X Y"},
      {"controller Sideways 1\n", "line 1: usage: controller Vertical|Horizontal V"},
      {"touch 5 lift 1 2\n", "line 1: touch phase must be begin, move, end or cancel"},
  };
  for (const Bad& b : bad) {
    EXPECT_EQ(Run(b.lines), 2) << b.lines;
    EXPECT_TRUE(Printed(b.message)) << b.lines << "\n" << Out();
  }
}

TEST_F(RunnerTest, StartInLoadsTheSceneBeforeTheScript) {
  // Made by hand instead of through Run, because StartIn and the script have to go to the same
  // runner.
  ScenarioRunner runner(rt_, out_);
  EXPECT_EQ(runner.StartIn("Demo"), ScenarioRunner::Status::Ok);
  EXPECT_EQ(runner.RunText("expect scene == Demo\n", "s.scn"), ScenarioRunner::Status::Ok);
  EXPECT_EQ(rt_.time.frameCount, 1) << "the scene's first frame ran, as after `load`";
  // A failure after a successful script still turns the exit code to 2. Its message has no line
  // number, since no script line asked for the scene.
  EXPECT_EQ(runner.StartIn("Nowhere"), ScenarioRunner::Status::ScriptError);
  EXPECT_EQ(runner.ExitCode(), 2);
  EXPECT_TRUE(Printed("script error: cannot load scene \"Nowhere\"")) << Out();
}

// Headless, `screenshot` draws nothing and says so once, so the scripts that take
// pictures in the window run in CI as they stand.
TEST_F(RunnerTest, HeadlessScreenshotsAreSkippedWithOneNote) {
  std::string shot = (dir_ / "shot.png").string();
  // The path goes into the script without quotes. It has to be a single word, because a second
  // word makes `screenshot` a usage error.
  EXPECT_EQ(Run("load Demo\nscreenshot " + shot + "\nframes 2\nscreenshot " + shot +
                "\nexpect scene == Demo\n"),
            0)
      << Out();
  const std::string note = "screenshot " + shot + " not taken: headless runs draw nothing";
  EXPECT_TRUE(Printed(note)) << Out();
  // The first and the last occurrence are the same only if there is one. Both searches would also
  // agree on a text that is not there, so the check for its presence has to come first.
  EXPECT_EQ(Out().find(note), Out().rfind(note)) << "one note, not one per screenshot";
  EXPECT_TRUE(Printed("ok scene == Demo"));
  EXPECT_FALSE(std::filesystem::exists(shot));
  for (const char* bad : {"screenshot\n", "screenshot a.png b.png\n"}) {
    // The form of the command is checked headless too, although no picture would be taken.
    EXPECT_EQ(Run(bad), 2) << bad;
    EXPECT_TRUE(Printed("script error line 1: usage: screenshot FILE")) << Out();
  }
}

// In the window every frame goes through the window's hook (one frame each, none
// beside it), `screenshot` asks it for the picture, and a closed window stops the
// script at the line it was on.
TEST_F(RunnerTest, InTheWindowFramesAndScreenshotsGoThroughItsHooks) {
  int frames = 0;
  // Far above the 38 frames of the first script, so the window stays open until the test lowers
  // it.
  int framesBeforeClose = 1000;
  std::vector<std::string> shots;
  ScenarioWindow window;
  // The hook has to run the runtime's frame itself, and returning false tells the runner that the
  // window is closed. With a limit of 3 the first two calls return true and the third returns
  // false.
  window.frame = [&] {
    rt_.Frame(Runtime::kHeadlessFrame);
    return ++frames < framesBeforeClose;
  };
  // Fails for one path only and fills in the error, which the runner then prints as the script
  // error of that line.
  window.screenshot = [&](const std::string& path, std::string* error) {
    shots.push_back(path);
    if (path == "full/disk.png") *error = "cannot write the screenshot full/disk.png";
    return path != "full/disk.png";
  };
  // Like Run, but it gives the runner the window before the script starts, so that even the load's
  // frame goes through the hook.
  auto run = [&](const std::string& script) {
    out_.str("");
    ScenarioRunner runner(rt_, out_);
    runner.PlayIn(window);
    runner.RunText(script, "w.scn");
    return runner.ExitCode();
  };

  EXPECT_EQ(run("load Demo\nframes 5\nseconds 0.5\ntap DemoButton\nframes 1\n"
                "screenshot a.png\n"
                "expect DemoCounter.Clicks == 1\n"),
            0)
      << Out();
  // One frame for the load, 5, then 30 for half a second, one that `tap` runs itself and the one
  // after it. The screenshot adds none.
  EXPECT_EQ(frames, 1 + 5 + 30 + 1 + 1);
  EXPECT_EQ(rt_.time.frameCount, frames) << "no frame ran outside the hook";
  EXPECT_EQ(shots, std::vector<std::string>{"a.png"});
  EXPECT_TRUE(Printed("screenshot written to a.png")) << Out();

  EXPECT_EQ(run("screenshot full/disk.png\nexpect scene == Demo\n"), 2);
  EXPECT_TRUE(Printed("script error line 1: cannot write the screenshot full/disk.png")) << Out();
  EXPECT_FALSE(Printed("ok scene"));

  // The window closes during the third frame of line 2.
  frames = 0;
  framesBeforeClose = 3;
  EXPECT_EQ(run("frames 1\nframes 10\nframes 1\nexpect scene == Demo\n"), 2);
  EXPECT_EQ(frames, 3);
  EXPECT_TRUE(Printed("script error line 2: the window was closed")) << Out();
  EXPECT_FALSE(Printed("ok scene"));
}

// After `draw off` the window's frames go through its undrawn hook, one each,
// until `draw on`; a screenshot is still asked of the window. Headless the
// command changes nothing, and it takes only on or off.
TEST_F(RunnerTest, DrawOffRunsTheWindowsFramesUndrawnUntilDrawOn) {
  // Two counters, one for each hook, so that a frame sent to the wrong one shows up in both
  // totals.
  int drawn = 0, undrawn = 0;
  ScenarioWindow window;
  window.frame = [&] {
    rt_.Frame(Runtime::kHeadlessFrame);
    // Counts the frame and returns true each time, so this window never closes.
    return ++drawn > 0;
  };
  window.undrawnFrame = [&] {
    rt_.Frame(Runtime::kHeadlessFrame);
    return ++undrawn > 0;
  };
  // Writes no file. The message checked below therefore rests on the hook's answer alone.
  window.screenshot = [&](const std::string&, std::string*) { return true; };
  // `draw off` stands before the load, so the load's own frame is undrawn too. The second `draw
  // off` shows that the switch can be used again after `draw on`.
  const std::string script =
      "draw off\nload Demo\nframes 5\ndraw on\nframes 2\nscreenshot a.png\n"
      "draw off\nseconds 0.5\nexpect scene == Demo\n";
  out_.str("");
  ScenarioRunner inWindow(rt_, out_);
  inWindow.PlayIn(window);
  EXPECT_EQ(inWindow.RunText(script, "w.scn"), ScenarioRunner::Status::Ok) << Out();
  EXPECT_EQ(drawn, 2);
  // The load's frame, 5 frames, and 30 for the half second after the second `draw off`. The 2
  // drawn ones lie between the switches.
  EXPECT_EQ(undrawn, 1 + 5 + 30);
  EXPECT_EQ(rt_.time.frameCount, drawn + undrawn) << "no frame ran outside the hooks";
  EXPECT_TRUE(Printed("screenshot written to a.png")) << Out();

  // The same script without a window has to pass as it stands, so `draw` is accepted there and the
  // screenshot is skipped.
  EXPECT_EQ(Run(script), 0) << Out();
  for (const char* bad : {"draw\n", "draw maybe\n", "draw on off\n"}) {
    EXPECT_EQ(Run(bad), 2) << bad;
    EXPECT_TRUE(Printed("script error line 1: usage: draw on|off")) << Out();
  }
}

// A script path must name a readable regular file of bounded size.
TEST_F(RunnerTest, OnlyARegularFileIsAScript) {
  std::filesystem::path good = dir_ / "good.scn";
  // The temporary stream is closed at the end of the statement, so the text is on disk before a
  // runner opens the file.
  std::ofstream(good) << "load Demo\nexpect scene == Demo\n";
  std::filesystem::path big = dir_ / "big.scn";
  std::ofstream(big) << "load Demo\n";
  // One byte above the limit, the smallest size that has to be refused. The file starts with a
  // valid line, so only its size can be the reason.
  std::filesystem::resize_file(big, ScenarioRunner::kMaxScriptBytes + 1);  // sparse
  std::filesystem::path closed = dir_ / "closed.scn";
  std::ofstream(closed) << "load Demo\n";
  std::filesystem::permissions(closed, std::filesystem::perms::none);
  // A process running as root can open the file whatever its permissions, so the test tries it
  // first and leaves out the permission check in that case.
  bool rootReadsAnyway = std::ifstream(closed).good();

  // The message for the missing file stops after the colon because the reason that follows is not
  // compared here.
  struct Case {
    std::string path;
    std::string message;
  } const cases[] = {
      {dir_.string(), "cannot read " + dir_.string() + ": it is a directory"},
      {"/dev/null", "cannot read /dev/null: it is not a regular file"},
      {(dir_ / "none.scn").string(), "cannot read " + (dir_ / "none.scn").string() + ": "},
      {big.string(), "cannot read " + big.string() + ": larger than 16 MiB"},
  };
  for (const Case& c : cases) {
    out_.str("");
    ScenarioRunner runner(rt_, out_);
    // The status and the exit code are both checked, since a caller may use either to learn that
    // no script ran.
    EXPECT_EQ(runner.RunFile(c.path), ScenarioRunner::Status::ScriptError) << c.path;
    EXPECT_EQ(runner.ExitCode(), 2);
    EXPECT_TRUE(Printed("script error: " + c.message)) << Out();
  }
  if (!rootReadsAnyway) {
    out_.str("");
    ScenarioRunner runner(rt_, out_);
    EXPECT_EQ(runner.RunFile(closed.string()), ScenarioRunner::Status::ScriptError);
    EXPECT_TRUE(Printed("cannot read " + closed.string() + ": Permission denied")) << Out();
  }
  out_.str("");
  ScenarioRunner runner(rt_, out_);
  EXPECT_EQ(runner.RunFile(good.string()), ScenarioRunner::Status::Ok) << Out();
  // Only the `expect` line counts as a pass; the load does not.
  EXPECT_EQ(runner.Passes(), 1);
}

}  // namespace
}  // namespace bt
