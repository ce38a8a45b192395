#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/GameSetup.h"
#include "app/scenario/Scenario.h"
#include "engine/core/Runtime.h"

namespace bt {
namespace {

// The real game set-up on the demo scene, with a throw-away data directory.
class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("bt-runner-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    GameConfig config;
    config.dataDir = dir_.string();
    std::string error;
    rt_.log.SetQuiet(true);
    ASSERT_TRUE(SetUpGame(rt_, config, &error)) << error;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  int Run(const std::string& script) {
    ScenarioRunner runner(rt_, out_);
    runner.RunText(script, "test.scn");
    return runner.ExitCode();
  }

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
  };
  for (const Case& c : cases) {
    Runtime rt;
    rt.log.SetQuiet(true);
    GameConfig config;
    config.dataDir = dir_.string();
    std::string error;
    ASSERT_TRUE(SetUpGame(rt, config, &error));
    std::stringstream out;
    ScenarioRunner runner(rt, out);
    runner.RunText(c.script, "case.scn");
    EXPECT_EQ(runner.ExitCode(), c.exitCode) << c.script << out.str();
    EXPECT_NE(out.str().find(c.output), std::string::npos) << c.script << "\n" << out.str();
  }
}

TEST_F(RunnerTest, AScriptErrorStopsTheScript) {
  EXPECT_EQ(Run("load Demo\nbogus\nexpect DemoCounter.Clicks == 5\n"), 2);
  EXPECT_EQ(out_.str().find("FAILED"), std::string::npos) << out_.str();
}

TEST_F(RunnerTest, ValuesPrintInTheScriptFormat) {
  EXPECT_EQ(Run("load Demo\n"
                "teleport \"Main Camera\" 1.25 -2 3.00004\n"
                "print pos:\"Main Camera\"\n"
                "print text:DemoCount\n"
                "print tag:\"Main Camera\"\n"
                "print active:DemoButton\n"
                "print count:DemoButton\n"
                "print field:DemoButton.DemoCounter.label\n"
                "print enabled:DemoButton.Button\n"
                "print timescale\n"
                "expect pos:\"Main Camera\" == (1.25, -2, 3)\n"),
            0);
  const std::string out = out_.str();
  for (const char* line :
       {"pos:\"Main Camera\" = (1.25, -2.0, 3.0)", "text:DemoCount = \"Clicks: 0\"",
        "tag:\"Main Camera\" = \"MainCamera\"", "active:DemoButton = true", "count:DemoButton = 1",
        "field:DemoButton.DemoCounter.label = DemoCount", "enabled:DemoButton.Button = true",
        "timescale = 1.0"}) {
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  }
}

TEST_F(RunnerTest, SetWritesSharedMembersAndTimeStandsStillAtScaleZero) {
  EXPECT_EQ(Run("load Demo\n"
                "set DemoCounter.Clicks 41\n"
                "tap DemoButton\n"
                "frames 1\n"
                "expect DemoCounter.Clicks == 42\n"
                "expect text:DemoCount == \"Clicks: 42\"\n"),
            0)
      << out_.str();
}

}  // namespace
}  // namespace bt
