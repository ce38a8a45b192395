// Play on the start screen in the window: the loading screen is on screen while
// the city loads, not skipped over.

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "tests/desktop/GameWindow.h"

namespace bt {
namespace {

class WindowLoading : public test::GameWindow {};

TEST_F(WindowLoading, PlayShowsTheLoadingScreenWhileTheCityLoads) {
  BT_OPEN_WINDOW();
  game_.LoadScene("StartScreen");
  Frames(1);
  window_->RenderFrame(true);
  const std::vector<uint8_t> menu = window_->LastPixels();

  // Space presses Play (the jump control's first widget shown there).
  SDL_Event down{}, up{};
  down.type = SDL_KEYDOWN;
  up.type = SDL_KEYUP;
  down.key.keysym.sym = up.key.keysym.sym = SDLK_SPACE;
  SDL_PushEvent(&down);
  Frames(1);
  SDL_PushEvent(&up);
  Frames(1);
  ASSERT_EQ(game_.CurrentScene().Name(), "FreeRoam");

  // The last picture shown before the city is the loading screen: its dark
  // backdrop in a corner where the menu showed the street.
  const std::vector<uint8_t>& shown = window_->LastPixels();
  ASSERT_EQ(shown.size(), menu.size());
  auto at = [](const std::vector<uint8_t>& rgba, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * 640 + static_cast<size_t>(x)) * 4;
    return rgba[i] + rgba[i + 1] + rgba[i + 2];
  };
  EXPECT_LT(at(shown, 20, 180), 3 * 40) << "the loading screen's backdrop";
  EXPECT_GT(at(menu, 20, 180), 3 * 40) << "the menu's street, before";
}

}  // namespace
}  // namespace bt
