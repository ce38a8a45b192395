#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "devices/desktop/DesktopDevices.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "tests/desktop/DemoScene.h"
#include "tests/desktop/WindowTestSupport.h"

namespace bt {
namespace {

using test::Png;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the game program with `arguments`; its exit status, and what it printed in `out`.
int RunGame(const test::ScratchDir& scratch, const std::string& arguments, std::string* out) {
  std::string log = scratch.File("out.txt");
  std::string command = std::string(BT_GAME_PROGRAM) + " " + arguments + " > " + log + " 2>&1";
  int status = std::system(command.c_str());
  *out = ReadAll(log);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The lines a run printed that say what the game did (not the screenshot notes).
std::string GameLines(const std::string& out) {
  std::stringstream in(out), kept;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("ok ", 0) == 0 || line.find(" = ") != std::string::npos) kept << line << "\n";
  }
  return kept.str();
}

// A script plays in the real window: its frames are drawn, its screenshot is the
// window's picture, and it plays exactly as it does headless.
TEST(WindowScript, PlaysInTheWindowAsHeadlessAndWritesItsScreenshot) {
  test::ScratchDir scratch;
  ASSERT_FALSE(scratch.Path().empty());
  std::string shot = scratch.File("shot.png");
  std::string script = scratch.File("drive.scn");
  std::ofstream(script) << "load Demo\n"
                           "axis Vertical 1\n"
                           "seconds 1.5\n"
                           "axis Vertical 0\n"
                           "tap DemoButton\n"
                           "frames 2\n"
                           "screenshot "
                        << shot
                        << "\n"
                           "expect DemoCounter.Clicks == 1\n"
                           "print pos:DemoCar\n"
                           "print rot:DemoCar\n";
  const std::string common = " --script " + script + " --screen 320x240 --data-dir ";

  std::string windowOut;
  int status = RunGame(scratch, "--window" + common + scratch.File("window"), &windowOut);
  if (status == 1 && windowOut.find("cannot play in the window") != std::string::npos)
    GTEST_SKIP() << windowOut;
  ASSERT_EQ(status, 0) << windowOut;
  EXPECT_NE(windowOut.find("screenshot written to " + shot), std::string::npos) << windowOut;
  EXPECT_NE(windowOut.find("1 passed, 0 failed"), std::string::npos) << windowOut;

  Png png;
  ASSERT_TRUE(test::LoadPng(shot, &png)) << shot;
  EXPECT_EQ(png.width, 320);
  EXPECT_EQ(png.height, 240);
  // Not a blank or single-coloured frame: the demo's sky above, its grass below.
  std::set<int> colours;
  for (int y = 0; y < png.height; y += 4) {
    for (int x = 0; x < png.width; x += 4) {
      Png::Rgb c = png.At(x, y);
      colours.insert((c.r << 16) | (c.g << 8) | c.b);
    }
  }
  EXPECT_GT(colours.size(), 100u);
  Png::Rgb sky = png.At(160, 5), grass = png.At(20, 200);
  EXPECT_GT(sky.b, sky.r + 20) << sky.r << " " << sky.g << " " << sky.b;
  EXPECT_GT(grass.g, grass.r + 20) << grass.r << " " << grass.g << " " << grass.b;

  // The same script headless: the same results, the screenshot skipped with a note.
  std::string headlessOut;
  ASSERT_EQ(RunGame(scratch, "--headless" + common + scratch.File("headless"), &headlessOut), 0)
      << headlessOut;
  EXPECT_NE(headlessOut.find("not taken: headless runs draw nothing"), std::string::npos);
  EXPECT_NE(GameLines(windowOut).find("pos:DemoCar = "), std::string::npos) << windowOut;
  EXPECT_EQ(GameLines(windowOut), GameLines(headlessOut));
}

// A recorded run starts with `ads ready no`: none was ready while it was
// recorded. In the window that turns the local test adverts off, so the city's
// timed advert never holds the game while the script's input goes on, and the
// run plays as headless; with fill the same advert holds it.
TEST(WindowScript, NoAdvertReadyKeepsTheTimedAdvertFromHoldingTheGame) {
  test::ScratchDir scratch;
  ASSERT_FALSE(scratch.Path().empty());
  struct Case {
    const char* ready;
    const char* timescale;
    bool asHeadless;
  };
  for (const Case& c : {Case{"no", "1", true}, Case{"yes", "0", false}}) {
    SCOPED_TRACE(c.ready);
    std::string script = scratch.File(std::string("advert-") + c.ready + ".scn");
    // The advert timer runs out twice: the first time the adverts are asked to
    // get ready, the second time one is shown when there is fill.
    std::ofstream(script) << "ads ready " << c.ready
                          << "\n"
                             "load FreeRoam\n"
                             "set field:HUD.GUIControls.AdTimer 0.01\n"
                             "frames 2\n"
                             "seconds 1\n"
                             "set field:HUD.GUIControls.AdTimer 0.01\n"
                             "frames 2\n"
                             "print timescale\n"
                             "axis Vertical 1\n"
                             "seconds 1\n"
                             "print pos:PlayerTransform\n";
    const std::string common = " --script " + script + " --screen 640x360 --data-dir ";
    std::string windowOut;
    int status = RunGame(scratch, "--window" + common + scratch.File(std::string("w-") + c.ready),
                         &windowOut);
    if (status == 1 && windowOut.find("cannot play in the window") != std::string::npos)
      GTEST_SKIP() << windowOut;
    ASSERT_EQ(status, 0) << windowOut;
    EXPECT_NE(windowOut.find(std::string("timescale = ") + c.timescale), std::string::npos)
        << windowOut;
    std::string headlessOut;
    ASSERT_EQ(RunGame(scratch, "--headless" + common + scratch.File(std::string("h-") + c.ready),
                      &headlessOut),
              0)
        << headlessOut;
    EXPECT_NE(GameLines(windowOut).find("pos:PlayerTransform = "), std::string::npos) << windowOut;
    EXPECT_EQ(GameLines(windowOut) == GameLines(headlessOut), c.asHeadless)
        << windowOut << headlessOut;
  }
}

// While a script plays, the window's own input stays out of the game and losing
// the focus holds nothing: the run plays as it does headless.
TEST(WindowScript, TheScriptedWindowHearsNoPlayerAndNeverPauses) {
  test::WindowRun run(0, 640, 360, {}, true);
  BT_NEED_WINDOW(run);
  Runtime& rt = run.rt;
  Scene& scene = rt.NewEmptyScene();
  Object& canvas = demo::Canvas(scene);
  Button& button = demo::AddButton(scene, canvas, "OK", {100, 200}, {200, 60}, {0, 0.6f, 0, 1},
                                   "OK", {1, 1, 1, 1});
  int clicks = 0;
  button.AddListener([&] { ++clicks; });
  ASSERT_TRUE(RunScriptFrame(rt));

  SDL_Event down{}, up{}, key{}, lost{};
  down.type = SDL_MOUSEBUTTONDOWN;
  up.type = SDL_MOUSEBUTTONUP;
  down.button.button = up.button.button = SDL_BUTTON_LEFT;
  down.button.x = up.button.x = 100;
  down.button.y = up.button.y = 115;
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_t;
  lost.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_Event gained = lost;
  gained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  for (SDL_Event* e : {&gained, &down, &key}) SDL_PushEvent(e);
  ASSERT_TRUE(RunScriptFrame(rt));
  SDL_PushEvent(&up);
  ASSERT_TRUE(RunScriptFrame(rt));
  ASSERT_TRUE(RunScriptFrame(rt));
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(rt.Service<Input>().GetKey(Key::T));
  SDL_PushEvent(&lost);
  ASSERT_TRUE(RunScriptFrame(rt));
  EXPECT_EQ(rt.time.timeScale, 1);
  EXPECT_EQ(rt.time.frameCount, 5);
  EXPECT_NEAR(rt.time.time, 5 * Runtime::kHeadlessFrame, 1e-5);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(RunScriptFrame(rt)) << "closing the window ends the script";
}

// The console's `screenshot` writes the game's frame, not the console over it.
TEST(WindowScript, ASavedFrameLeavesTheConsoleOut) {
  test::WindowRun run(0, 640, 360, [](const std::string&) { return std::string("done"); });
  BT_NEED_WINDOW(run);
  Runtime& rt = run.rt;
  DesktopDevices& window = rt.Service<DesktopDevices>();
  Scene& scene = rt.NewEmptyScene();
  demo::Sun(scene);
  demo::CameraAt(scene, {0, 1, -6}, {0, 1, 0});
  SDL_Event open{};
  open.type = SDL_KEYDOWN;
  open.key.keysym.sym = SDLK_BACKQUOTE;
  SDL_PushEvent(&open);
  window.PumpEvents();
  rt.Frame(Runtime::kHeadlessFrame);
  window.RenderFrame(true);
  // On screen the console's dark panel covers the sky at the top.
  const std::vector<uint8_t>& shown = window.LastPixels();
  size_t topLeft = (10 * 640 + 20) * 4;
  ASSERT_LT(shown[topLeft + 2], 80) << "the console is open";

  std::string path = run.scratch.File("frame.png"), error;
  ASSERT_TRUE(SaveFramePng(rt, path, &error)) << error;
  Png png;
  ASSERT_TRUE(test::LoadPng(path, &png));
  ASSERT_EQ(png.width, 640);
  EXPECT_GT(png.At(20, 10).b, 150) << "sky, without the console";
  EXPECT_FALSE(SaveFramePng(rt, run.scratch.File("no/such/dir/frame.png"), &error));
  EXPECT_NE(error.find("cannot write the screenshot"), std::string::npos) << error;
}

}  // namespace
}  // namespace bt
