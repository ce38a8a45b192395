#include <cctype>
#include <chrono>
#include <cstdio>
#include <functional>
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

std::string StartScene(const Options& o) {
  return o.scene.empty() ? SceneNames(nullptr)[0] : o.scene;
}

// The window, where the build has the desktop devices. This is all a build without
// them lacks: there no script plays in a window, --window and --screenshot fail,
// and the player's game and the autoplay run headless.
#ifdef BT_HAS_DESKTOP

// Without --screen the window opens at its own size; headless runs keep 1920x1080,
// so a script's screen coordinates mean the same on every machine.
void UseWindowSize(GameConfig& config) {
  const DesktopOptions window;
  config.screenWidth = window.width;
  config.screenHeight = window.height;
}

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

// The window and the desktop devices behind it, as the command line sets them.
class Window {
 public:
  Window(Runtime& rt, const Options& o) : rt_(rt) {
    if (o.screenGiven) {
      desktop_.width = o.screenWidth;
      desktop_.height = o.screenHeight;
    }
    desktop_.fullscreen = o.fullscreen;
    desktop_.screenshotPath = o.screenshot;
    desktop_.frames = o.frames;
    desktop_.stats = o.stats;
    desktop_.dataDir = o.dataDir;
    desktop_.adverts = !o.autoplay && o.record.empty();
  }

  // Opens the window for a script, which then plays there. False with a message.
  bool PlayScript(ScenarioRunner& script, std::string* error) {
    desktop_.scripted = true;
    if (!InstallDesktopDevices(rt_, desktop_, error)) return false;
    script.PlayIn(WindowHooks(rt_, true));
    return true;
  }

  // Plays in the window until it is closed (or --frames have run), with the
  // developer console, the recording and the bot as the options ask. When no window
  // opens, `without` runs instead and returns the status, told why.
  int Play(const Options& o, const GameConfig& config,
           const std::function<int(const std::string& why)>& without) {
    OpenConsole();
    std::string error;
    if (!InstallDesktopDevices(rt_, desktop_, &error))
      return without("no window could be opened (" + error + ")");
    // In a player's window one stray key must not erase the saved game: the test
    // keys work there only when asked for.
    rt_.Service<AppConfig>().testKeys = o.testKeys;
    const std::string start = StartScene(o);
    if (!o.record.empty() && !StartRecording(o, config, start, &error)) {
      std::fprintf(stderr, "blocktown: %s\n", error.c_str());
      return 2;
    }
    // The loader has said what is wrong with the scene (file, line, object, field).
    if (!rt_.LoadSceneNow(start)) return 2;
    if (o.autoplay) StartAttractMode(o);
    int code = RunDesktopLoop(rt_, desktop_);
    if (recorder_ && !recorder_->Finish(&error)) {
      std::fprintf(stderr, "blocktown: %s\n", error.c_str());
      return code != 0 ? code : 1;
    }
    return code;
  }

 private:
  // The developer console speaks the scenario scripts' language. Typed lines run
  // their frames at once, unseen; `screenshot` writes the game's frame.
  void OpenConsole() {
    console_ = std::make_unique<ScenarioRunner>(rt_, consoleOut_);
    console_->PlayIn(WindowHooks(rt_, false));
    desktop_.console = [this](const std::string& line) {
      consoleOut_.str("");
      console_->RunLine(line, ++consoleLine_);
      return consoleOut_.str();
    };
  }

  bool StartRecording(const Options& o, const GameConfig& config, const std::string& start,
                      std::string* error) {
    InputRecorder::Setup setup;
    setup.startScene = start;
    setup.seed = o.seed;
    setup.screenWidth = config.screenWidth;
    setup.screenHeight = config.screenHeight;
    setup.who = o.autoplay ? "the autoplay in the window" : "a player in the window";
    recorder_ = InputRecorder::Start(rt_, o.record, setup, error);
    // Fixed frames, so the script plays back what the window showed.
    desktop_.fixedStep = true;
    return recorder_ != nullptr;
  }

  // The bot plays in the window until it is done, or until someone touches, clicks
  // or presses a key.
  void StartAttractMode(const Options& o) {
    bot_ = std::make_unique<autoplay::Autoplay>(rt_, std::cout, autoplay::AutoplayFor(o));
    begun_ = std::chrono::steady_clock::now();
    desktop_.beforeFrame = [this] {
      // Not before the first frame: a script's `load` runs that one by itself.
      if (!bot_ || rt_.time.frameCount == 0) return;
      if (bot_->PlayerTookOver()) {
        bot_->Stop();
        std::printf("autoplay: a player took over\n");
        bot_.reset();
        return;
      }
      autoplay::Autoplay::Status status = bot_->BeforeFrame();
      if (status == autoplay::Autoplay::Status::Playing) return;
      bot_->Report(
          status, std::chrono::duration<double>(std::chrono::steady_clock::now() - begun_).count());
      bot_->Stop();
      bot_.reset();
    };
  }

  Runtime& rt_;
  DesktopOptions desktop_;
  std::stringstream consoleOut_;
  std::unique_ptr<ScenarioRunner> console_;
  int consoleLine_ = 0;
  InputRecorder* recorder_ = nullptr;
  std::unique_ptr<autoplay::Autoplay> bot_;
  std::chrono::steady_clock::time_point begun_;
};

#else

// No window, so no window size: the game keeps the headless one.
void UseWindowSize(GameConfig&) {}

// A window that never opens.
class Window {
 public:
  Window(Runtime&, const Options&) {}
  bool PlayScript(ScenarioRunner&, std::string* error) {
    *error = kNoWindow;
    return false;
  }
  int Play(const Options&, const GameConfig&,
           const std::function<int(const std::string& why)>& without) {
    return without(kNoWindow);
  }

 private:
  static constexpr const char* kNoWindow = "this build has no window";
};

#endif

// A mode that plays the game: the game set up as the options ask.
struct Session {
  Runtime& rt;
  const Options& o;
  const GameConfig& config;
  RunMode mode;
};

// Sets up the game for `play`; status 2, and why, when it cannot start.
int PlayGame(const Options& o, RunMode mode, int (*play)(const Session&)) {
  GameConfig config = ConfigFor(o);
  config.contentDir = DefaultContentDir();
  if (!o.screenGiven && !o.headless) UseWindowSize(config);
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
  return play({rt, o, config, mode});
}

// The start scene (--scene, else the start screen), --frames frames of it headless.
int RunHeadlessFrames(Runtime& rt, const Options& o) {
  // The loader has said what is wrong with the scene (file, line, object, field).
  if (!rt.LoadSceneNow(StartScene(o))) return 2;
  int frames = o.frames > 0 ? o.frames : 600;
  for (int i = 0; i < frames; ++i) rt.Frame(Runtime::kHeadlessFrame);
  Scene* scene = rt.CurrentScene();
  std::printf("headless demo: %d frames (%.1f s of game time) in scene \"%s\" with %zu objects\n",
              frames, rt.time.time, scene ? scene->Name().c_str() : "",
              scene ? scene->ObjectCount() : 0);
  return 0;
}

// One function a run mode.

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

int RunScript(const Session& s) {
  ScenarioRunner runner(s.rt, std::cout);
  Window window(s.rt, s.o);
  std::string error;
  if (s.o.window && !window.PlayScript(runner, &error)) {
    std::fprintf(stderr, "blocktown: the script cannot play in the window: %s\n", error.c_str());
    return 1;
  }
  // --scene puts the script's start in that scene, as a first `load` would.
  if (s.o.scene.empty() || runner.StartIn(s.o.scene) == ScenarioRunner::Status::Ok)
    runner.RunFile(s.o.script);
  std::cout << runner.Passes() << " passed, " << runner.Failures() << " failed\n";
  return runner.ExitCode();
}

// The soak test: random play headless, with the test keys off as in a player's
// window (one of them erases the saved game) unless --test-keys asks for them.
int RunMonkey(const Session& s) {
  s.rt.Service<AppConfig>().testKeys = s.o.testKeys;
  if (!s.rt.LoadSceneNow(StartScene(s.o))) return 2;
  Monkey::Settings settings;
  settings.seconds = s.o.monkeySeconds;
  settings.seed = s.o.seed;
  settings.home = SceneNames(nullptr)[1];  // the city
  Monkey monkey(s.rt, settings, std::cout);
  const bool ok = monkey.Run();
  monkey.PrintFigures();
  std::cout << (ok ? "monkey: ok\n" : "monkey: FAILED\n");
  return ok ? 0 : 1;
}

// Headless without a scene the game plays its demo script and says what happens;
// with one, it runs --frames frames there.
int RunDemo(const Session& s) {
  if (!s.o.scene.empty()) return RunHeadlessFrames(s.rt, s.o);
  const std::string demo = s.config.contentDir + "/demo.scn";
  std::printf("headless demo (%s):\n", demo.c_str());
  ScenarioRunner runner(s.rt, std::cout);
  runner.RunFile(demo);
  return runner.ExitCode();
}

// The player's window, the bot's attract mode, a screenshot or a recording. Without
// a window a screenshot or --window has nothing to give; the bot and the player's
// game run headless instead.
int RunInWindow(const Session& s) {
  Window window(s.rt, s.o);
  return window.Play(s.o, s.config, [&s](const std::string& why) {
    if (s.mode == RunMode::Screenshot) {
      // A screenshot asked for is a result the caller waits for: no window, no result.
      std::fprintf(stderr, "blocktown: no screenshot: %s\n", why.c_str());
      return 1;
    }
    if (s.o.window) {
      std::fprintf(stderr, "blocktown: %s\n", why.c_str());
      return 1;
    }
    std::string said = why;
    said[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(said[0])));
    if (s.mode == RunMode::Autoplay) {
      std::printf("%s: running the autoplay headless instead.\n", said.c_str());
      return autoplay::RunAutoplay(autoplay::AutoplayFor(s.o), s.o.record, std::cout);
    }
    std::printf("%s: running the headless demo instead.\n", said.c_str());
    return RunHeadlessFrames(s.rt, s.o);
  });
}

int Main(const std::vector<std::string>& args) {
  OptionsResult parsed = ParseOptions(args);
  if (!parsed.ok) {
    std::fprintf(stderr, "blocktown: %s\n%s", parsed.error.c_str(), Usage().c_str());
    return 2;
  }
  const Options& o = parsed.options;
  const RunMode mode = parsed.mode;
  switch (mode) {
    case RunMode::Help:
      std::printf("%s", Usage().c_str());
      return 0;
    case RunMode::Validate:
      return ValidateScenes(DefaultContentDir());
    case RunMode::Script:
      return PlayGame(o, mode, RunScript);
    case RunMode::Monkey:
      return PlayGame(o, mode, RunMonkey);
    case RunMode::Demo:
      return PlayGame(o, mode, RunDemo);
    case RunMode::Autoplay:
      if (o.headless) return autoplay::RunAutoplay(autoplay::AutoplayFor(o), o.record, std::cout);
      return PlayGame(o, mode, RunInWindow);
    case RunMode::Screenshot:
    case RunMode::Record:
    case RunMode::Window:
      return PlayGame(o, mode, RunInWindow);
  }
  return 2;
}

}  // namespace
}  // namespace bt

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return bt::Main(args);
}
