#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "app/scenario/GameBridge.h"
#include "app/scenario/InputRecorder.h"
#include "app/scenario/Scenario.h"
#include "content/demo/DemoComponents.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "tests/ScratchDir.h"

namespace bt {
namespace {

std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A player's taps and keys in the demo scene, recorded and played again: the
// script holds them at their frames and ends in the same state.
TEST(InputRecorderTest, WritesWhatWasFedAtItsFrameAndPlaysBackTheSame) {
  test::ScratchDir scratch;
  ASSERT_FALSE(scratch.Path().empty());
  const std::filesystem::path script = std::filesystem::path(scratch.Path()) / "run.scn";
  int clicks = 0;
  {
    Runtime rt;
    rt.log.SetQuiet(true);
    GameConfig config;
    config.dataDir = scratch.Path() + "/first";
    std::string error;
    ASSERT_TRUE(SetUpGame(rt, config, &error)) << error;
    InputRecorder::Setup setup;
    setup.startScene = "Demo";
    setup.seed = 7;
    setup.who = "a test";
    InputRecorder* recorder = InputRecorder::Start(rt, script.string(), setup, &error);
    ASSERT_NE(recorder, nullptr) << error;
    ASSERT_TRUE(rt.LoadSceneNow("Demo"));
    rt.Frame(Runtime::kHeadlessFrame);  // as `load` runs it
    Vec2 button;
    ASSERT_TRUE(bridge::WidgetCentre(rt, *rt.CurrentScene()->Find("DemoButton"), button));
    bridge::FingerDown(rt, 3, button);
    rt.Frame(Runtime::kHeadlessFrame);
    bridge::FingerUp(rt, 3, button);
    for (int i = 0; i < 4; ++i) rt.Frame(Runtime::kHeadlessFrame);
    rt.Service<Input>().PushKey(Key::T, true);
    rt.Service<Input>().SetAxisOverride("Vertical", 0.25f);
    rt.Frame(Runtime::kHeadlessFrame);
    rt.Frame(Runtime::kHeadlessFrame);
    clicks = DemoCounter::Clicks;
    EXPECT_TRUE(recorder->Finish(&error)) << error;
    // After the end nothing more is written.
    rt.Service<Input>().PushKey(Key::T, false);
    rt.Frame(Runtime::kHeadlessFrame);
  }
  ASSERT_EQ(clicks, 1);

  std::vector<std::string> lines = Lines(script);
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(Has(lines, "#! --seed 7 --screen 1920x1080"));
  auto at = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) - lines.begin();
  };
  ASSERT_TRUE(Has(lines, "load Demo"));
  // No advert is ready in a playback, headless or in the window, as in the run.
  EXPECT_EQ(at("ads ready no") + 1, at("load Demo"));
  ASSERT_TRUE(Has(lines, "expect scene == Demo"));
  // The finger's lift comes a frame after it went down, the key four frames later.
  auto down = std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.rfind("touch 3 begin ", 0) == 0; });
  ASSERT_NE(down, lines.end());
  EXPECT_EQ(*(down + 1), "frames 1");
  EXPECT_EQ((down + 2)->rfind("touch 3 end ", 0), 0u);
  EXPECT_EQ(*(down + 3), "frames 4");
  EXPECT_EQ(*(down + 4), "key down T");
  EXPECT_EQ(*(down + 5), "axis Vertical 0.25");
  EXPECT_GT(at("# The end of the run."), at("axis Vertical 0.25"));
  EXPECT_FALSE(Has(lines, "key up T"));
  EXPECT_EQ(lines.back(), "expect count:\"Car(Clone)\" == 0");

  // Played again, on a data directory of its own.
  Runtime rt;
  rt.log.SetQuiet(true);
  GameConfig config;
  config.dataDir = scratch.Path() + "/again";
  config.seed = 7;
  std::string error;
  ASSERT_TRUE(SetUpGame(rt, config, &error)) << error;
  DemoCounter::Clicks = 0;
  std::stringstream out;
  ScenarioRunner runner(rt, out);
  runner.RunFile(script.string());
  EXPECT_EQ(runner.ExitCode(), 0) << out.str();
  EXPECT_EQ(DemoCounter::Clicks, 1);
  EXPECT_EQ(rt.time.frameCount, 8) << "as many frames as the run had";
  EXPECT_TRUE(rt.Service<Input>().GetKey(Key::T));
}

}  // namespace
}  // namespace bt
