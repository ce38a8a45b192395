// The game in a web page. The page turns its address into the command line
// (page/index.html: ?script=PATH, ?autoplay, ?seed=N, ?screen=WxH) and calls
// main; the frames then run once an animation frame.
#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "app/Options.h"
#include "app/autoplay/Autoplay.h"
#include "app/scenario/Scenario.h"
#include "devices/desktop/Desktop.h"
#include "devices/desktop/FrameLoop.h"
#include "devices/web/WebBrowser.h"
#include "devices/web/WebStore.h"
#include "engine/core/Runtime.h"
#include "engine/store/MemoryStore.h"

namespace bt {
namespace {

// Where the page keeps the scenes (see devices/web/CMakeLists.txt).
constexpr char kContentDir[] = "/content";

// The JavaScript inside EM_JS is not C++: the formatter leaves it as written.
// clang-format off
EM_JS(int, bt_page_width, (), { return typeof window === "undefined" ? 0 : window.innerWidth; });
EM_JS(int, bt_page_height, (), { return typeof window === "undefined" ? 0 : window.innerHeight; });
EM_JS(void, bt_page_started, (), {
  if (Module.onGameStarted) Module.onGameStarted();
});
// clang-format on

// Everything that lives as long as the page.
struct Page {
  Runtime rt;
  std::unique_ptr<FrameLoop> loop;
  std::unique_ptr<autoplay::Autoplay> bot;
  std::chrono::steady_clock::time_point begun = std::chrono::steady_clock::now();
};

Page* thePage = nullptr;

void StepFrame(void* page) {
  auto* p = static_cast<Page*>(page);
  if (!p->loop->Step()) emscripten_cancel_main_loop();
}

int Main(const std::vector<std::string>& args) {
  // What reads the scenes on its own (the autoplay) finds them there too.
  setenv("BLOCKTOWN_CONTENT_DIR", kContentDir, 1);
  OptionsResult parsed = ParseOptions(args);
  if (!parsed.ok) {
    std::fprintf(stderr, "blocktown: %s\n", parsed.error.c_str());
    return 2;
  }
  const Options& o = parsed.options;
  const autoplay::AutoplayOptions autoplay = autoplay::AutoplayFor(o);
  // Undrawn, as headless (the simulation's benchmark under node).
  if (o.autoplay && o.headless) return autoplay::RunAutoplay(autoplay, o.record, std::cout);

  GameConfig config = ConfigFor(o);
  config.contentDir = kContentDir;

  auto* page = new Page;  // lives as long as the page
  thePage = page;
  Runtime& rt = page->rt;
  std::string error;
  // The attract mode plays from a fresh saved game of its own, as on the desktop.
  std::unique_ptr<StoreBackend> store =
      o.autoplay ? std::unique_ptr<StoreBackend>(
                       std::make_unique<MemoryStore>(std::make_shared<MemoryStore::State>()))
                 : std::make_unique<WebStore>();
  if (!SetUpGame(rt, config, std::move(store), &error)) {
    std::fprintf(stderr, "blocktown: %s\n", error.c_str());
    return 2;
  }

  if (!o.script.empty()) {
    // As --script headless: the same frames, the same lines, the same closing line.
    ScenarioRunner runner(rt, std::cout);
    if (o.scene.empty() || runner.StartIn(o.scene) == ScenarioRunner::Status::Ok)
      runner.RunFile(o.script);
    std::cout << runner.Passes() << " passed, " << runner.Failures() << " failed" << std::endl;
    return runner.ExitCode();
  }

  DesktopOptions desktop;
  desktop.width = o.screenGiven ? o.screenWidth : std::max(bt_page_width(), 320);
  desktop.height = o.screenGiven ? o.screenHeight : std::max(bt_page_height(), 240);
  desktop.adverts = !o.autoplay;
  desktop.stats = o.stats;
  if (!InstallDesktopDevices(rt, desktop, &error)) {
    std::fprintf(stderr, "blocktown: the page cannot draw: %s\n", error.c_str());
    return 1;
  }
  rt.Provide<Browser>(std::make_unique<WebBrowser>());

  const std::string start = o.scene.empty() ? SceneNames(nullptr)[0] : o.scene;
  if (!rt.LoadSceneNow(start)) return 2;
  if (o.autoplay) {
    page->bot = std::make_unique<autoplay::Autoplay>(rt, std::cout, autoplay);
    desktop.beforeFrame = [page] {
      Runtime& r = page->rt;
      if (!page->bot || r.time.frameCount == 0) return;
      if (page->bot->PlayerTookOver()) {
        page->bot->Stop();
        std::printf("autoplay: a player took over\n");
        page->bot.reset();
        return;
      }
      autoplay::Autoplay::Status status = page->bot->BeforeFrame();
      if (status == autoplay::Autoplay::Status::Playing) return;
      page->bot->Report(
          status,
          std::chrono::duration<double>(std::chrono::steady_clock::now() - page->begun).count());
      page->bot->Stop();
      page->bot.reset();
    };
  }
  page->loop = std::make_unique<FrameLoop>(rt, desktop);
  bt_page_started();
  emscripten_set_main_loop_arg(StepFrame, page, 0, false);
  return 0;
}

}  // namespace
}  // namespace bt

// For the page's tests: "X Y", the centre of the named widget in the canvas's
// pixels, or "" when it is not shown; a line of a scenario script run in the
// game as it stands, with what it printed; and an expression (`scene`,
// `text:NAME`, `prefs.int:KEY`…) as `print` writes it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bt_widget_centre(const char* name) {
  static std::string answer;
  float x = 0, y = 0;
  answer.clear();
  if (bt::thePage && bt::WidgetCentreInWindow(bt::thePage->rt, name, &x, &y)) {
    answer = std::to_string(x) + " " + std::to_string(y);
  }
  return answer.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* bt_console(const char* line) {
  static std::string answer;
  answer.clear();
  if (!bt::thePage) return answer.c_str();
  // One runner for the page's life, as the window's developer console: a `hold`
  // stays held for the lines after it. Its frames run at once, undrawn.
  static std::ostringstream out;
  static bt::ScenarioRunner runner(bt::thePage->rt, out);
  static int lineNumber = 0;
  out.str("");
  runner.RunLine(line, ++lineNumber);
  answer = out.str();
  while (!answer.empty() && answer.back() == '\n') answer.pop_back();
  return answer.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* bt_print(const char* expression) {
  return bt_console((std::string("print ") + expression).c_str());
}

// The page was resized or the phone turned: the canvas takes the page's size
// (SDL's own handler misses some of those changes); the frame that follows lays
// the picture and the HUD out for it.
extern "C" EMSCRIPTEN_KEEPALIVE void bt_page_resized(int width, int height) {
  if (SDL_Window* window = SDL_GL_GetCurrentWindow()) {
    if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN))
      SDL_SetWindowSize(window, width, height);
  }
}

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return bt::Main(args);
}
