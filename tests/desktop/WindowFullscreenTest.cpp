#include <gtest/gtest.h>

#include "devices/desktop/DesktopDevices.h"
#include "engine/ui/Screen.h"
#include "tests/desktop/WindowTestSupport.h"

#include "devices/desktop/X11Window.h"

namespace bt {
namespace {

void Settle(Runtime& rt, DesktopDevices& window) {
  for (int i = 0; i < 20; ++i) {
    window.PumpEvents();
    rt.Frame(Runtime::kHeadlessFrame);
    window.RenderFrame(false);
    SDL_Delay(10);
  }
}

// Under Xvfb without a window manager nothing resizes the window for full
// screen: the game once drew (and laid its HUD out for) the screen's size in a
// window that stayed as it was, and a second F11 did not mend it. Each F11 here
// is checked against the window's size on the X server.
TEST(WindowFullscreen, PictureAndHudFollowTheWindowAfterEveryF11) {
  test::WindowRun run(0);
  BT_NEED_WINDOW(run);
  Runtime& rt = run.rt;
  DesktopDevices& window = rt.Service<DesktopDevices>();
  rt.NewEmptyScene();
  SDL_Window* sdl = SDL_GL_GetCurrentWindow();
  ASSERT_NE(sdl, nullptr);
  for (int press = 1; press <= 3; ++press) {
    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&f11);
    Settle(rt, window);
    int w = 0, h = 0;
    if (!X11WindowSize(sdl, &w, &h)) GTEST_SKIP() << "not an X11 window";
    const Screen& screen = rt.Service<Screen>();
    EXPECT_EQ(window.Width(), w) << "after F11 number " << press;
    EXPECT_EQ(window.Height(), h) << "after F11 number " << press;
    EXPECT_EQ(screen.Width(), w) << "after F11 number " << press;
    EXPECT_EQ(screen.Height(), h) << "after F11 number " << press;
  }
}

}  // namespace
}  // namespace bt
