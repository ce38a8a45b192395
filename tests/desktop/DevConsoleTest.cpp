/*
 * Tests the developer console alone and then inside a window. The first test feeds text straight
 * to the console and checks what reaches the command callback and what output is kept. The second
 * queues SDL events, pumps them and runs a frame, to see whether a key goes to the console or to
 * the game.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "devices/desktop/DesktopDevices.h"
#include "devices/desktop/DevConsole.h"
#include "engine/input/Input.h"
#include "tests/desktop/WindowTestSupport.h"

namespace bt {
namespace {

TEST(DevConsole, RunsTypedLinesAndKeepsTheirOutput) {
  std::vector<std::string> ran;
  DevConsole console([&](const std::string& line) {
    ran.push_back(line);
    return "ok " + line + "\nsecond line";
  });
  console.Type("print `scene");  // the opening key's character is not typed
  // The control character is dropped, so the single Backspace removes the x and leaves the command
  // intact.
  console.Type("x\x01");
  console.Backspace();
  console.Submit();
  ASSERT_EQ(ran, std::vector<std::string>{"print scene"});
  EXPECT_TRUE(console.Line().empty());
  // The echoed command plus the two lines of the reply, which is split at its newline.
  ASSERT_EQ(console.Output().size(), 3u);
  EXPECT_EQ(console.Output()[0], "> print scene");
  EXPECT_EQ(console.Output()[1], "ok print scene");
  // An empty line runs nothing.
  console.Submit();
  EXPECT_EQ(ran.size(), 1u);
  // Backspace takes a whole character, also one of several bytes.
  console.Type("d\xc3\xa9");
  // The two bytes typed last are one UTF-8 character and must go together.
  console.Backspace();
  EXPECT_EQ(console.Line(), "d");
  // Twenty runs of three lines each overfill the output, so only the limit remains.
  for (int i = 0; i < 20; ++i) {
    console.Type("frames 1");
    console.Submit();
  }
  EXPECT_EQ(console.Output().size(), DevConsole::kMaxOutputLines);
  EXPECT_TRUE(console.Overlay(640, 360).empty()) << "nothing is drawn while closed";
  console.Toggle();
  EXPECT_EQ(console.Overlay(640, 360).size(), DevConsole::kMaxOutputLines + 2);
}

// Key::T below still names the key type, because lookup before :: ignores functions.
SDL_Event Key(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  return e;
}

TEST(WindowConsole, BackquoteOpensItAndTheGameHearsNoKeysMeanwhile) {
  std::vector<std::string> ran;
  test::WindowRun run(0, 640, 360, [&](const std::string& line) {
    ran.push_back(line);
    return std::string("done");
  });
  BT_NEED_WINDOW(run);
  Runtime& rt = run.rt;
  DesktopDevices& window = rt.Service<DesktopDevices>();
  rt.NewEmptyScene();
  const Input& in = rt.Service<Input>();

  SDL_Event open = Key(SDLK_BACKQUOTE), t = Key(SDLK_t), enter = Key(SDLK_RETURN);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::strcpy(text.text.text, "frames 2");
  // SDL copies a pushed event into its queue, so the same T event can be pushed again later.
  SDL_PushEvent(&open);
  SDL_PushEvent(&t);
  SDL_PushEvent(&text);
  SDL_PushEvent(&enter);
  window.PumpEvents();
  rt.Frame(Runtime::kHeadlessFrame);
  EXPECT_FALSE(in.GetKeyDown(Key::T));
  // The T key press adds no letter; only the text event fills the line.
  ASSERT_EQ(ran, std::vector<std::string>{"frames 2"});

  // Escape is queued ahead of T, so the console is already closed when T is handled in the same
  // pump.
  SDL_Event close = Key(SDLK_ESCAPE);
  SDL_PushEvent(&close);
  SDL_PushEvent(&t);
  window.PumpEvents();
  rt.Frame(Runtime::kHeadlessFrame);
  EXPECT_TRUE(in.GetKeyDown(Key::T)) << "closed again, keys reach the game";
}

}  // namespace
}  // namespace bt
