/*
 * Pushes hand-made SDL events into a real window and checks what comes out: touches, keys, axes,
 * button clicks, the time scale and the drawn pixels. An event has to be pushed before the step
 * meant to see it, because Step empties the queue first, then runs the frame and draws it. One
 * Step is therefore one frame of input, and a press and its release are pushed in separate steps
 * so that each phase can be observed.
 */
#include <gtest/gtest.h>

#include "devices/desktop/DesktopDevices.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "tests/desktop/DemoScene.h"
#include "tests/desktop/WindowTestSupport.h"

namespace bt {
namespace {

// Frames driven by hand, as the loop does: events, the frame, the picture.
void Step(Runtime& rt, DesktopDevices& window) {
  window.PumpEvents();
  rt.Frame(Runtime::kHeadlessFrame);
  window.RenderFrame(true);
}

// SDL_Event is a union, and SDL2 keeps x and y at the same offsets in its button and motion
// members, so one helper serves presses, releases and drags.
SDL_Event Mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// Only the key symbol is filled in; the zeroed rest means no modifiers and no auto-repeat.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode key) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  return e;
}

// Focus changes share the type SDL_WINDOWEVENT and differ only in the window.event field.
SDL_Event Focus(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

TEST(WindowInput, MouseIsTouchZeroAndClicksAButtonOnce) {
  test::WindowRun run(0);
  BT_NEED_WINDOW(run);
  Runtime& rt = run.rt;
  DesktopDevices& window = rt.Service<DesktopDevices>();
  Scene& scene = rt.NewEmptyScene();
  Object& canvas = demo::Canvas(scene);
  // Canvas units are half pixels in the 640×360 window: pixels 50..150 × 100..130.
  Button& button = demo::AddButton(scene, canvas, "OK", {100, 200}, {200, 60}, {0, 0.6f, 0, 1},
                                   "OK", {1, 1, 1, 1});
  int clicks = 0;
  button.AddListener([&] { ++clicks; });
  Step(rt, window);

  const Input& in = rt.Service<Input>();
  // The middle of the button: halfway along 50..150 and 100..130.
  SDL_Event down = Mouse(SDL_MOUSEBUTTONDOWN, 100, 115);
  SDL_PushEvent(&down);
  Step(rt, window);
  ASSERT_EQ(in.TouchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).id, 0);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(in.GetTouch(0).position, (Vec2{100, 115}));
  EXPECT_TRUE(in.PointerWentDown());

  // Ten pixels right and three down is still inside the button, so the later release counts as a
  // click.
  SDL_Event drag = Mouse(SDL_MOUSEMOTION, 110, 118);
  SDL_PushEvent(&drag);
  Step(rt, window);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);

  SDL_Event up = Mouse(SDL_MOUSEBUTTONUP, 110, 118);
  SDL_PushEvent(&up);
  Step(rt, window);
  EXPECT_TRUE(in.PointerWentUp());
  // The touch count is read a frame after the release, since the release frame is the one that
  // reports PointerWentUp.
  Step(rt, window);
  EXPECT_EQ(in.TouchCount(), 0);
  EXPECT_EQ(clicks, 1);
}

TEST(WindowInput, KeysReachTheGameButF11AndF12AreTheWindows) {
  test::WindowRun run(0);
  BT_NEED_WINDOW(run);
  Runtime& rt = run.rt;
  DesktopDevices& window = rt.Service<DesktopDevices>();
  rt.NewEmptyScene();
  const Input& in = rt.Service<Input>();
  SDL_Event t = KeyEvent(SDL_KEYDOWN, SDLK_t), left = KeyEvent(SDL_KEYDOWN, SDLK_LEFT);
  SDL_PushEvent(&t);
  SDL_PushEvent(&left);
  Step(rt, window);
  EXPECT_TRUE(in.GetKeyDown(Key::T));
  EXPECT_EQ(in.GetAxis("Horizontal"), -1);
  SDL_Event tUp = KeyEvent(SDL_KEYUP, SDLK_t), f12 = KeyEvent(SDL_KEYDOWN, SDLK_F12);
  SDL_PushEvent(&tUp);
  SDL_PushEvent(&f12);
  // Step is not used here: without RenderFrame, the screenshot request is read before any picture
  // is drawn.
  window.PumpEvents();
  rt.Frame(Runtime::kHeadlessFrame);
  EXPECT_TRUE(in.GetKeyUp(Key::T));
  EXPECT_FALSE(in.GetKeyDown(Key::F12));
  // Taking the request clears it, so one F12 press yields true once and then false.
  EXPECT_TRUE(window.TakeScreenshotRequest());
  EXPECT_FALSE(window.TakeScreenshotRequest());
}

TEST(WindowInput, LosingFocusPausesAndShowsItUntilFocusComesBack) {
  test::WindowRun run(0);
  BT_NEED_WINDOW(run);
  Runtime& rt = run.rt;
  DesktopDevices& window = rt.Service<DesktopDevices>();
  Scene& scene = rt.NewEmptyScene();
  demo::Sun(scene);
  demo::CameraAt(scene, {0, 1, -6}, {0, 1, 0});
  demo::Mesh(scene, "Box", "Box", "White", {0, 1, 0}, {2, 2, 2});
  AudioSystem& audio = rt.Service<AudioSystem>();
  // A scale other than 1 shows that regaining focus restores the earlier value rather than a
  // default.
  rt.time.timeScale = 0.75f;

  SDL_Event gained = Focus(SDL_WINDOWEVENT_FOCUS_GAINED);
  SDL_PushEvent(&gained);
  Step(rt, window);
  // Four bytes a pixel, row by row: the centre (320, 180) starts at byte (180 * 640 + 320) * 4 =
  // 462080, and its first byte is compared.
  int litCentre = window.LastPixels()[(180 * 640 + 320) * 4];
  int skyBefore = window.LastPixels()[(100 * 640 + 60) * 4];

  SDL_Event lost = Focus(SDL_WINDOWEVENT_FOCUS_LOST);
  SDL_PushEvent(&lost);
  Step(rt, window);
  EXPECT_EQ(rt.time.timeScale, 0);
  EXPECT_TRUE(audio.ListenerPaused());
  // Dimmed behind a "Paused" notice.
  int dimmed = window.LastPixels()[(100 * 640 + 60) * 4];
  // A sky value of 200 would have to fall below 140 to count as dimmed.
  EXPECT_LT(dimmed, skyBefore * 0.7);

  SDL_PushEvent(&gained);
  Step(rt, window);
  EXPECT_EQ(rt.time.timeScale, 0.75f);
  EXPECT_FALSE(audio.ListenerPaused());
  // Exact equality: the notice must leave no trace on the box once focus is back.
  EXPECT_EQ(window.LastPixels()[(180 * 640 + 320) * 4], litCentre);
}

// Keys press the on-screen buttons as a finger would: the first of a key's
// widgets that is shown, held while the key is.
TEST(WindowInput, KeyShortcutsPressTheButtonsShown) {
  test::WindowRun run(0);
  BT_NEED_WINDOW(run);
  Runtime& rt = run.rt;
  DesktopDevices& window = rt.Service<DesktopDevices>();
  Scene& scene = rt.NewEmptyScene();
  Object& canvas = demo::Canvas(scene);
  int pauses = 0, resumes = 0;
  // In pixels the two buttons span 50..150 and 200..300 across, so a touch on one cannot land on
  // the other.
  Button& pause = demo::AddButton(scene, canvas, "PauseButtonNewX", {100, 100}, {200, 80},
                                  {0, 0.6f, 0, 1}, "Pause", {1, 1, 1, 1});
  Button& resume = demo::AddButton(scene, canvas, "PauseResume", {400, 100}, {200, 80},
                                   {0, 0, 0.6f, 1}, "Resume", {1, 1, 1, 1});
  pause.AddListener([&] { ++pauses; });
  resume.AddListener([&] { ++resumes; });
  // The resume button's picture is hidden: it is not there to press.
  RawImage* picture = resume.GetObject().AddComponent<RawImage>();
  picture->SetEnabled(false);
  Step(rt, window);

  // The key is down for one frame and up in the next; the extra frame lets the touch go before
  // another press.
  auto press = [&](SDL_Keycode key) {
    SDL_Event down = KeyEvent(SDL_KEYDOWN, key), up = KeyEvent(SDL_KEYUP, key);
    SDL_PushEvent(&down);
    Step(rt, window);
    SDL_PushEvent(&up);
    Step(rt, window);
    Step(rt, window);
  };
  // Resume comes first in the control's list but is hidden, so the press falls through to the
  // pause button.
  press(SDLK_p);
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(resumes, 0);
  picture->SetEnabled(true);
  press(SDLK_ESCAPE);
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(resumes, 1) << "Escape resumes where the menu is shown";
  press(SDLK_q);
  EXPECT_EQ(pauses + resumes, 2) << "a test key presses nothing";

  // Held while the key is held.
  const Input& in = rt.Service<Input>();
  SDL_Event down = KeyEvent(SDL_KEYDOWN, SDLK_p);
  SDL_PushEvent(&down);
  Step(rt, window);
  // A second frame with the key down adds neither a touch nor a click; resumes goes from 1 to 2
  // only on release.
  Step(rt, window);
  EXPECT_EQ(in.TouchCount(), 1);
  EXPECT_EQ(resumes, 1);
  SDL_Event up = KeyEvent(SDL_KEYUP, SDLK_p);
  SDL_PushEvent(&up);
  Step(rt, window);
  EXPECT_EQ(resumes, 2);
}

}  // namespace
}  // namespace bt
