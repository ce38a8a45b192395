// A game controller in the window of the real game: plugged in while the city
// runs, its stick walks the player and its buttons press the HUD's buttons, and
// unplugged it lets go. The pad is SDL's virtual controller, so its events come
// through SDL's own controller mapping and hot-plug path as a real pad's do.

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/services/AppConfig.h"
#include "game/player/GUIControls.h"
#include "tests/desktop/GameWindow.h"

namespace bt {
namespace {

class WindowController : public test::GameWindow {
 protected:
  void TearDown() override {
    if (pad_ >= 0) SDL_JoystickDetachVirtual(pad_);
  }

  // Plugs in a pad in the standard layout and lets the window open it.
  SDL_Joystick* PlugPad() {
    pad_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                     SDL_CONTROLLER_BUTTON_MAX, 0);
    EXPECT_GE(pad_, 0) << SDL_GetError();
    Frames(2);
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(pad_));
    EXPECT_NE(joystick, nullptr) << "the window opened the controller";
    return joystick;
  }

  void Press(SDL_Joystick* pad, SDL_GameControllerButton button) {
    SDL_JoystickSetVirtualButton(pad, button, 1);
    Frames(2);
    SDL_JoystickSetVirtualButton(pad, button, 0);
    Frames(2);
  }

  int pad_ = -1;
};

TEST_F(WindowController, PluggedInItsStickWalksAndItsButtonsPressTheHud) {
  BT_OPEN_WINDOW();
  game_.LoadScene("FreeRoam");
  SDL_Joystick* pad = PlugPad();
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(game_.LogCount("game controller: "), 1);

  // The left stick pushed up walks the player forward, away from the camera.
  Object& player = game_.Find("PlayerTransform");
  const Vec3 start = player.Position();
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  Frames(60);
  EXPECT_EQ(game_.Rt().Service<Input>().GetAxis("Vertical"), 1);
  const Vec3 walked = player.Position() - start;
  EXPECT_GT((Vec3{walked.x, 0, walked.z}).Length(), 1.0f) << "a second of walking";
  const Vec3 forward = game_.Find("PlayerCamera").Forward();
  EXPECT_GT(walked.x * forward.x + walked.z * forward.z, 0) << "away from the camera";
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
  Frames(2);
  EXPECT_EQ(game_.Rt().Service<Input>().GetAxis("Vertical"), 0);

  // Start presses the pause button, then (the menu shown) its Resume.
  Press(pad, SDL_CONTROLLER_BUTTON_START);
  EXPECT_TRUE(GUIControls::GamePaused);
  EXPECT_TRUE(game_.Find("PauseMenu").ActiveSelf());
  Press(pad, SDL_CONTROLLER_BUTTON_START);
  EXPECT_FALSE(GUIControls::GamePaused);
  EXPECT_FALSE(game_.Find("PauseMenu").ActiveSelf());

  // B presses the camera button: the next distance preset.
  const int preset = GUIControls::CameraInt;
  Press(pad, SDL_CONTROLLER_BUTTON_B);
  EXPECT_NE(GUIControls::CameraInt, preset);

  // The trigger holds the fire button as long as it is pulled.
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  Frames(3);
  EXPECT_TRUE(GUIControls::GunClicked);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
  Frames(3);
  EXPECT_FALSE(GUIControls::GunClicked);
}

TEST_F(WindowController, UnpluggedWhileHeldItLetsGo) {
  BT_OPEN_WINDOW();
  game_.LoadScene("FreeRoam");
  SDL_Joystick* pad = PlugPad();
  ASSERT_NE(pad, nullptr);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  Frames(3);
  EXPECT_EQ(game_.Rt().Service<Input>().GetAxis("Horizontal"), 1);
  EXPECT_TRUE(GUIControls::GunClicked);

  SDL_JoystickDetachVirtual(pad_);
  pad_ = -1;
  Frames(3);
  EXPECT_EQ(game_.LogCount("game controller removed"), 1);
  EXPECT_EQ(game_.Rt().Service<Input>().GetAxis("Horizontal"), 0);
  EXPECT_FALSE(GUIControls::GunClicked);
}

// The bindings are the configuration's: a pad button given to pause there pauses,
// the one it had before does nothing.
TEST_F(WindowController, ButtonsFollowTheConfiguration) {
  game_.Rt().Service<AppConfig>().bindings.Find("pause")->pad = {PadInput::LeftStick};
  BT_OPEN_WINDOW();
  game_.LoadScene("FreeRoam");
  SDL_Joystick* pad = PlugPad();
  ASSERT_NE(pad, nullptr);
  Press(pad, SDL_CONTROLLER_BUTTON_START);
  EXPECT_FALSE(GUIControls::GamePaused);
  Press(pad, SDL_CONTROLLER_BUTTON_LEFTSTICK);
  EXPECT_TRUE(GUIControls::GamePaused);
}

}  // namespace
}  // namespace bt
