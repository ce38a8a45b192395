#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "app/Options.h"
#include "app/autoplay/Autoplay.h"
#include "app/monkey/Monkey.h"
#include "app/scenario/InputRecorder.h"
#include "app/scenario/Scenario.h"
#include "content/registry/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/services/AppConfig.h"
#include "engine/store/MemoryStore.h"

#ifdef BT_HAS_DESKTOP
#include "devices/desktop/Desktop.h"
#endif

namespace bt {
namespace {

int ValidateScenes(const std::string& contentDir) {
  RegisterAllComponents();
  int count = 0;
  const char* const* names = SceneNames(&count);
  int bad = 0;
  for (int i = 0; i < count; ++i) {
    SceneLoadResult r = CheckSceneFile(contentDir, names[i]);
    if (r.ok) {
      std::printf("%s: ok\n", names[i]);
    } else {
      std::fprintf(stderr, "%s\n", r.error.c_str());
      ++bad;
    }
  }
  return bad ? 2 : 0;
}

int RunHeadlessDemo(Runtime& rt, const Options& o) {
  int frames = o.frames > 0 ? o.frames : 600;
  for (int i = 0; i < frames; ++i) rt.Frame(Runtime::kHeadlessFrame);
  Scene* scene = rt.CurrentScene();
  std::printf("headless demo: %d frames (%.1f s of game time) in scene \"%s\" with %zu objects\n",
              frames, rt.time.time, scene ? scene->Name().c_str() : "",
              scene ? scene->ObjectCount() : 0);
  return 0;
}

// The soak test: random play headless, with the test keys off as in a player's
// window (one of them erases the saved game) unless --test-keys asks for them.
int RunMonkey(Runtime& rt, const Options& o) {
  rt.Service<AppConfig>().testKeys = o.testKeys;
  const std::string start = o.scene.empty() ? SceneNames(nullptr)[0] : o.scene;
  if (!rt.LoadSceneNow(start)) return 2;
  Monkey::Settings settings;
  settings.seconds = o.monkeySeconds;
  settings.seed = o.seed;
  settings.home = SceneNames(nullptr)[1];  // the city
  Monkey monkey(rt, settings, std::cout);
  const bool ok = monkey.Run();
  monkey.PrintFigures();
  std::cout << (ok ? "monkey: ok\n" : "monkey: FAILED\n");
  return ok ? 0 : 1;
}

#ifdef BT_HAS_DESKTOP
// A script in the window: its `screenshot` writes the frame on screen and, with
// `drawFrames`, every frame it runs is drawn (the developer console's lines run
// inside a drawn frame, so theirs are not).
ScenarioWindow WindowHooks(Runtime& rt, bool drawFrames) {
  ScenarioWindow w;
  if (drawFrames) {
    w.frame = [&rt] { return RunScriptFrame(rt, true); };
    w.undrawnFrame = [&rt] { return RunScriptFrame(rt, false); };
  }
  w.screenshot = [&rt](const std::string& path, std::string* error) {
    return SaveFramePng(rt, path, error);
  };
  w.adsReady = [&rt](bool ready) { return SetWindowAdsFill(rt, ready); };
  return w;
}
#endif

int Main(const std::vector<std::string>& args) {
  OptionsResult parsed = ParseOptions(args);
  if (!parsed.ok) {
    std::fprintf(stderr, "blocktown: %s\n%s", parsed.error.c_str(), Usage().c_str());
    return 2;
  }
  const Options& o = parsed.options;
  if (o.help) {
    std::printf("%s", Usage().c_str());
    return 0;
  }

  GameConfig config;
  config.dataDir = o.dataDir;
  config.seed = o.seed;
  config.screenWidth = o.screenWidth;
  config.screenHeight = o.screenHeight;
  config.contentDir = DefaultContentDir();
  config.adsGameId = o.adsGameId;
  config.privacyPolicyUrl = o.privacyPolicyUrl;
  config.noAds = o.noAds;
  if (o.validateOnly) return ValidateScenes(config.contentDir);

  autoplay::AutoplayOptions autoplay;
  autoplay.seed = o.seed;
  autoplay.screenWidth = o.screenWidth;
  autoplay.screenHeight = o.screenHeight;
  autoplay.lastMission = o.missions;
  autoplay.verbose = o.verbose;
  if (o.autoplay && o.headless) return autoplay::RunAutoplay(autoplay, o.record, std::cout);

  bool windowed = !o.headless;
#ifdef BT_HAS_DESKTOP
  DesktopOptions desktop;
  if (o.screenGiven) {
    desktop.width = o.screenWidth;
    desktop.height = o.screenHeight;
  } else if (windowed) {
    // The window's own default size; headless runs keep 1920x1080, so a script's
    // screen coordinates mean the same on every machine.
    config.screenWidth = desktop.width;
    config.screenHeight = desktop.height;
  }
  desktop.fullscreen = o.fullscreen;
  desktop.screenshotPath = o.screenshot;
  desktop.frames = o.frames;
  desktop.stats = o.stats;
  desktop.dataDir = o.dataDir;
  desktop.adverts = !o.autoplay && o.record.empty();
#endif

  Runtime rt;
  std::string error;
  // The autoplay in the window plays from a fresh saved game of its own: the
  // player's is neither read nor written.
  bool ready =
      o.autoplay
          ? SetUpGame(rt, config,
                      std::make_unique<MemoryStore>(std::make_shared<MemoryStore::State>()), &error)
          : SetUpGame(rt, config, &error);
  if (!ready) {
    std::fprintf(stderr, "blocktown: %s\n", error.c_str());
    return 2;
  }

  if (!o.script.empty()) {
    ScenarioRunner runner(rt, std::cout);
    if (o.window) {
#ifdef BT_HAS_DESKTOP
      desktop.scripted = true;
      if (!InstallDesktopDevices(rt, desktop, &error)) {
        std::fprintf(stderr, "blocktown: the script cannot play in the window: %s\n",
                     error.c_str());
        return 1;
      }
      runner.PlayIn(WindowHooks(rt, true));
#else
      std::fprintf(stderr,
                   "blocktown: the script cannot play in the window: this build has "
                   "no window\n");
      return 1;
#endif
    }
    // --scene puts the script's start in that scene, as a first `load` would.
    if (o.scene.empty() || runner.StartIn(o.scene) == ScenarioRunner::Status::Ok)
      runner.RunFile(o.script);
    std::cout << runner.Passes() << " passed, " << runner.Failures() << " failed\n";
    return runner.ExitCode();
  }
  if (o.monkeySeconds > 0) return RunMonkey(rt, o);
  if (o.headless && o.scene.empty()) {
    // Without a script or a scene the headless game plays its demo and says what happens.
    std::printf("headless demo (%s):\n", (config.contentDir + "/demo.scn").c_str());
    ScenarioRunner runner(rt, std::cout);
    runner.RunFile(config.contentDir + "/demo.scn");
    return runner.ExitCode();
  }

#ifdef BT_HAS_DESKTOP
  // The window's developer console speaks the scenario scripts' language.
  std::stringstream consoleOut;
  ScenarioRunner console(rt, consoleOut);
  // Typed lines run their frames at once, unseen; `screenshot` writes the game's frame.
  console.PlayIn(WindowHooks(rt, false));
  int consoleLine = 0;
  desktop.console = [&](const std::string& line) {
    consoleOut.str("");
    console.RunLine(line, ++consoleLine);
    return consoleOut.str();
  };
  if (windowed && !InstallDesktopDevices(rt, desktop, &error)) {
    // A screenshot asked for is a result the caller waits for: no window, no result.
    if (!o.screenshot.empty()) {
      std::fprintf(stderr, "blocktown: no screenshot: no window could be opened (%s)\n",
                   error.c_str());
      return 1;
    }
    if (o.window) {
      std::fprintf(stderr, "blocktown: no window could be opened (%s)\n", error.c_str());
      return 1;
    }
    if (o.autoplay) {
      std::printf("No window could be opened (%s): running the autoplay headless instead.\n",
                  error.c_str());
      return autoplay::RunAutoplay(autoplay, o.record, std::cout);
    }
    std::printf("No window could be opened (%s): running the headless demo instead.\n",
                error.c_str());
    windowed = false;
  }
#else
  if (windowed && !o.screenshot.empty()) {
    std::fprintf(stderr, "blocktown: no screenshot: this build has no window\n");
    return 1;
  }
  if (o.window) {
    std::fprintf(stderr, "blocktown: this build has no window\n");
    return 1;
  }
  if (windowed) std::printf("This build has no window: running the headless demo instead.\n");
  windowed = false;
#endif

  // In a player's window one stray key must not erase the saved game: the test
  // keys work there only when asked for.
  if (windowed) rt.Service<AppConfig>().testKeys = o.testKeys;

  std::string start = o.scene.empty() ? SceneNames(nullptr)[0] : o.scene;
#ifdef BT_HAS_DESKTOP
  InputRecorder* recorder = nullptr;
  if (windowed && !o.record.empty()) {
    InputRecorder::Setup setup;
    setup.startScene = start;
    setup.seed = o.seed;
    setup.screenWidth = config.screenWidth;
    setup.screenHeight = config.screenHeight;
    setup.who = o.autoplay ? "the autoplay in the window" : "a player in the window";
    recorder = InputRecorder::Start(rt, o.record, setup, &error);
    if (!recorder) {
      std::fprintf(stderr, "blocktown: %s\n", error.c_str());
      return 2;
    }
    // Fixed frames, so the script plays back what the window showed.
    desktop.fixedStep = true;
  }
#endif
  // The loader has said what is wrong with the scene (file, line, object, field).
  if (!rt.LoadSceneNow(start)) return 2;
#ifdef BT_HAS_DESKTOP
  if (windowed) {
    // The attract mode: the bot plays in the window until it is done, or until
    // someone touches, clicks or presses a key.
    std::unique_ptr<autoplay::Autoplay> bot;
    auto begun = std::chrono::steady_clock::now();
    if (o.autoplay) {
      bot = std::make_unique<autoplay::Autoplay>(rt, std::cout, autoplay);
      desktop.beforeFrame = [&] {
        // Not before the first frame: a script's `load` runs that one by itself.
        if (!bot || rt.time.frameCount == 0) return;
        if (bot->PlayerTookOver()) {
          bot->Stop();
          std::printf("autoplay: a player took over\n");
          bot.reset();
          return;
        }
        autoplay::Autoplay::Status status = bot->BeforeFrame();
        if (status == autoplay::Autoplay::Status::Playing) return;
        bot->Report(
            status,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count());
        bot->Stop();
        bot.reset();
      };
    }
    int code = RunDesktopLoop(rt, desktop);
    if (recorder) recorder->Finish();
    return code;
  }
#endif
  return RunHeadlessDemo(rt, o);
}

}  // namespace
}  // namespace bt

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return bt::Main(args);
}
