#include "devices/desktop/Desktop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <future>
#include <thread>

#include "devices/desktop/DesktopDevices.h"
#include "devices/desktop/LocalAds.h"
#include "devices/desktop/OpenAlOutput.h"
#include "devices/desktop/SceneRenderer.h"
#include "devices/desktop/Screenshot.h"
#include "devices/desktop/SdlEvents.h"
#include "devices/desktop/UiRenderer.h"
#include "devices/desktop/WindowControls.h"
#include "devices/desktop/X11Window.h"
#ifndef __EMSCRIPTEN__
#include "devices/desktop/XdgBrowser.h"
#endif
#include "engine/audio/AudioSystem.h"
#include "engine/audio/synth/SynthClips.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/kits/vehicle/SkidMarks.h"
#include "engine/render/Materials.h"
#include "engine/render/Pictures.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSurface.h"
#include "engine/render/ScreenPictureLayer.h"
#include "engine/services/AppConfig.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Screen.h"
#include "engine/ui/ScreenPicture.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiScene.h"
#include "engine/ui/Widget.h"

namespace bt {

namespace {

// The browser build runs on the page's one thread.
#ifdef __EMSCRIPTEN__
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

// Whether the video driver SDL started shows a window to someone: the offscreen
// and dummy drivers do not, unless SDL_VIDEODRIVER named them on purpose.
bool VideoDriverWanted(const char* driver) {
  const std::string name = driver ? driver : "";
  if (name != "offscreen" && name != "dummy") return true;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  // The variable has to name the very driver that SDL started. SDL_VIDEODRIVER=dummy lets the
  // dummy driver through but not offscreen.
  return asked && name == asked;
}

// Touch ids: the mouse is touch 0, fingers count up from 1; the keys and the
// controllers use ids from WindowControls::kFirstTouch.
constexpr int kMouseTouch = 0;

// While the main camera's screen-picture layer is off, the screen pictures are
// not drawn.
void HideScreenPictures(Scene& scene, std::vector<UiDrawItem>& items) {
  if (ScreenPictureLayer::PicturesShown(scene)) return;
  // remove_if keeps the remaining items in their order, which is the order the widget renderer
  // receives them in.
  items.erase(std::remove_if(items.begin(), items.end(),
                             [](const UiDrawItem& item) { return item.screenPicture; }),
              items.end());
}

// A black panel over the whole drawable at 45 % opacity, so the halted game still shows through.
// Draw adds it before the text.
UiDrawItem PausedPanel(int w, int h) {
  UiDrawItem dim;
  dim.kind = UiDrawItem::Kind::Panel;
  dim.rect = {0, 0, static_cast<float>(w), static_cast<float>(h)};
  dim.color = {0, 0, 0, 0.45f};
  return dim;
}

UiDrawItem PausedText(int w, int h) {
  UiDrawItem text;
  text.kind = UiDrawItem::Kind::Text;
  text.rect = {0, 0, static_cast<float>(w), static_cast<float>(h)};
  text.color = {1, 1, 1, 1};
  text.text = "Paused";
  // The shorter side sets the size, so a narrow window shrinks the word as well: 1280 by 720 gives
  // 720 / 10 = 72 px.
  text.fontSizePx = static_cast<float>(std::min(w, h)) / 10.0f;
  text.alignment = {HAlign::Center, VAlign::Middle};
  text.shadow = true;
  return text;
}

}  // namespace

DesktopDevices::DesktopDevices(Runtime& rt, DesktopOptions options)
    : rt_(rt), options_(std::move(options)) {
  // Tests options_, because the parameter has already been moved from. Without a callback console_
  // stays null, which is why its users check it first.
  if (options_.console) console_ = std::make_unique<DevConsole>(options_.console);
}

// Also cleans up after an OpenWindow that stopped halfway, so the context and the window may be
// null here. Controllers are closed before SDL_Quit shuts down the subsystem they belong to.
DesktopDevices::~DesktopDevices() {
  // GL objects go while their context is still current.
  ui_.reset();
  scene_.reset();
  for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
  if (gl_) SDL_GL_DeleteContext(gl_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

bool DesktopDevices::OpenWindow(std::string* error) {
  // The mouse is fed as touch 0 by us; SDL must not turn it into touches as well.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (error) *error = std::string("no display: ") + SDL_GetError();
    return false;
  }
  // Without a display SDL falls back to its offscreen driver: a window nobody
  // sees. Only a caller who asked for that driver by name gets it.
  if (!VideoDriverWanted(SDL_GetCurrentVideoDriver())) {
    if (error)
      *error =
          std::string("no display: SDL found only its ") + SDL_GetCurrentVideoDriver() + " driver";
    SDL_Quit();
    return false;
  }
  // There is a display: the widgets' pictures are drawn while the window and its
  // GL driver start.
  ui_ = std::make_unique<UiRenderer>();
  if (kThreads) ui_->DrawPicturesAhead();
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    rt_.log.Info(std::string("no game controller support: ") + SDL_GetError());
  }
  if (Input* in = rt_.FindService<Input>()) {
    const AppConfig* config = rt_.FindService<AppConfig>();
    controls_ = std::make_unique<WindowControls>(
        *in, config ? config->bindings : DefaultBindings(),
        [this](const std::string& widget, int touch, bool down) {
          return PressWidget(widget, touch, down);
        },
        [this](const std::string& widget, Vec2* centre) { return WidgetCentre(widget, centre); });
  }
#ifdef __EMSCRIPTEN__
  // WebGL 2.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("Blocktown", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options_.width, options_.height, flags);
  if (!window_) {
    if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  gl_ = SDL_GL_CreateContext(window_);
  if (!gl_) {
    if (error) *error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(window_, gl_);
  SDL_GL_SetSwapInterval(1);
  // Beyond what the driver draws, the picture would be cut or wrong.
  GLint viewport[2] = {0, 0}, renderbuffer = 0;
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
  const int mostW = std::min(viewport[0], renderbuffer),
            mostH = std::min(viewport[1], renderbuffer);
  if (mostW > 0 && mostH > 0 && (options_.width > mostW || options_.height > mostH)) {
    if (error) {
      *error = "the screen " + std::to_string(options_.width) + "x" +
               std::to_string(options_.height) + " is larger than this GL driver draws (at most " +
               std::to_string(mostW) + "x" + std::to_string(mostH) + ")";
    }
    return false;
  }

  scene_ = std::make_unique<SceneRenderer>();
  std::string why;
  if (!scene_->Init(&why)) {
    if (error) *error = "the 3D renderer did not start: " + why;
    return false;
  }
  if (!ui_->Init(rt_.log, &why)) {
    if (error) *error = "the widget renderer did not start: " + why;
    return false;
  }
  Resized();
  return true;
}

void DesktopDevices::DrawableSize(int* w, int* h) const {
  SDL_GL_GetDrawableSize(window_, w, h);
  // Where the X server knows better (a full-screen request that no window
  // manager carried out), the picture and the HUD follow the real window.
  X11WindowSize(window_, w, h);
}

void DesktopDevices::Resized() {
  DrawableSize(&width_, &height_);
  width_ = std::max(width_, 1);
  height_ = std::max(height_, 1);
  if (Screen* screen = rt_.FindService<Screen>()) screen->SetSize(width_, height_);
  InstallRender(rt_, width_, height_);
  if (ads_) ads_->SetScreenSize(width_, height_);
}

Vec2 DesktopDevices::WindowToPixels(float x, float y) const {
  int ww = 1, wh = 1;
  // Pointer positions come in the window's own units: the X server's where it
  // has the window (see DrawableSize).
  if (!X11WindowSize(window_, &ww, &wh)) SDL_GetWindowSize(window_, &ww, &wh);
  return {x * static_cast<float>(width_) / static_cast<float>(std::max(ww, 1)),
          y * static_cast<float>(height_) / static_cast<float>(std::max(wh, 1))};
}

void DesktopDevices::ToggleFullscreen() {
  bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  // Updates the sizes at once instead of waiting for SDL's size event, which would only do the
  // same again.
  Resized();
}

void DesktopDevices::SetFocus(bool focused) {
  // Scripted runs (a fixed number of frames, a scenario script) never pause; nor
  // does a window that never had focus (a display without a window manager sends
  // no focus).
  if (options_.frames > 0 || options_.scripted) return;
  if (focused) sawFocus_ = true;
  if (!sawFocus_) return;
  if (!focused && mouseDown_) PointerUp(kMouseTouch, {}, true);
  // A window away hears no controller: what they hold is let go.
  if (!focused && controls_) controls_->ReleasePads();
  // A recorded run plays on: its script, played back, would not pause here.
  if (options_.fixedStep) return;
  // Muting goes together with the pause. Scripted, frame-counted and fixed-step runs have returned
  // by now, so they neither pause nor fall silent.
  guard_.Set(rt_, PauseGuard::kFocusLost, !focused);
  if (sound_) sound_->SetMuted(!focused);
}

void DesktopDevices::PointerMove(int touchId, Vec2 pos) {
  if (Input* in = rt_.FindService<Input>()) in->PushTouch(touchId, TouchPhase::Moved, pos);
}

void DesktopDevices::PointerUp(int touchId, Vec2 pos, bool canceled) {
  if (Input* in = rt_.FindService<Input>()) {
    in->PushTouch(touchId, canceled ? TouchPhase::Canceled : TouchPhase::Ended, pos);
  }
}

// Presses a widget as if a finger touched its centre, and remembers the spot under touchId until
// the release. Returns true only when a touch began; a release, an unknown or hidden widget and an
// id that is already down all give false.
bool DesktopDevices::PressWidget(const std::string& name, int touchId, bool down) {
  Input* in = rt_.FindService<Input>();
  Scene* scene = rt_.CurrentScene();
  if (!in || !scene) return false;
  auto held = widgetTouches_.find(touchId);
  if (!down) {
    if (held != widgetTouches_.end()) {
      // Ends at the remembered spot, not at the widget's present centre, as the widget may have
      // moved or been hidden since the press.
      in->PushTouch(touchId, TouchPhase::Ended, held->second);
      widgetTouches_.erase(held);
    }
    return false;
  }
  Vec2 at;
  if (held != widgetTouches_.end() || !WidgetCentre(name, &at)) return false;
  widgetTouches_[touchId] = at;
  in->PushTouch(touchId, TouchPhase::Began, at);
  return true;
}

// Finds the widget by name in the current scene and returns its centre in screen pixels. When it
// returns false, *centre is left as it was.
bool DesktopDevices::WidgetCentre(const std::string& name, Vec2* centre) const {
  Scene* scene = rt_.CurrentScene();
  Object* widget = scene ? scene->Find(name) : nullptr;
  if (!widget) return false;
  // A button whose picture is hidden is not there: a finger would touch what lies below.
  if (auto* picture = widget->GetComponent<RawImage>(); picture && !picture->Enabled())
    return false;
  if (auto* picture = widget->GetComponent<ScreenPicture>(); picture && !picture->Enabled())
    return false;
  // While an advert is up no widget can be reached, so bound keys and pads cannot press the game's
  // buttons underneath.
  if (ads_ && ads_->Showing()) return false;
  *centre = FrameOf(*widget, ScreenOf(rt_)).rect.Center();
  return true;
}

// Routes one SDL event. The console and the adverts get the first chance at events meant for them,
// and a break after one of them takes an event keeps it from the game. Input may be missing, hence
// the tests of in.
void DesktopDevices::HandleEvent(const SDL_Event& e) {
  // While a script plays, a stray click or key would make the run differ from
  // the same script headless.
  if (options_.scripted && e.type != SDL_WINDOWEVENT) return;
  Input* in = rt_.FindService<Input>();
  switch (e.type) {
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          Resized();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
          SetFocus(false);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
          SetFocus(true);
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      // SDL also reports a finger as a mouse with the id SDL_TOUCH_MOUSEID. Those copies are
      // skipped, or one finger would count as two touches.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      // When the advert takes the press, mouseDown_ stays false, so the motion and release that
      // follow do not reach the game either.
      if (ads_ && ads_->PointerDown(WindowToPixels(static_cast<float>(e.button.x),
                                                   static_cast<float>(e.button.y)))) {
        break;
      }
      mouseDown_ = true;
      if (in) {
        in->PushTouch(
            kMouseTouch, TouchPhase::Began,
            WindowToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      }
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
      PointerMove(kMouseTouch,
                  WindowToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      if (!mouseDown_) break;
      mouseDown_ = false;
      PointerUp(kMouseTouch,
                WindowToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_FINGERDOWN: {
      // SDL gives finger positions as fractions of the window from 0 to 1, so they are multiplied
      // by the drawable size without WindowToPixels: 0.5 across a width of 1280 is 640.
      Vec2 pos{e.tfinger.x * static_cast<float>(width_), e.tfinger.y * static_cast<float>(height_)};
      if (ads_ && ads_->PointerDown(pos)) break;
      int id = nextFingerId_++;
      // Finger ids run from 1 to kFirstTouch - 1 and then start again at 1. They never take 0, the
      // mouse's id, nor reach into the range of the keys and pads.
      if (nextFingerId_ >= WindowControls::kFirstTouch) nextFingerId_ = 1;
      fingers_[e.tfinger.fingerId] = id;
      if (in) in->PushTouch(id, TouchPhase::Began, pos);
      break;
    }
    case SDL_FINGERMOTION: {
      auto it = fingers_.find(e.tfinger.fingerId);
      // A finger that came down on an advert was never entered in the map, so its motion is
      // ignored here and its release below.
      if (it == fingers_.end()) break;
      PointerMove(it->second, {e.tfinger.x * static_cast<float>(width_),
                               e.tfinger.y * static_cast<float>(height_)});
      break;
    }
    case SDL_FINGERUP: {
      auto it = fingers_.find(e.tfinger.fingerId);
      if (it == fingers_.end()) break;
      PointerUp(it->second, {e.tfinger.x * static_cast<float>(width_),
                             e.tfinger.y * static_cast<float>(height_)});
      // SDL may use a finger id again for a later touch, so the entry goes with the finger.
      fingers_.erase(it);
      break;
    }
    case SDL_TEXTINPUT:
      if (console_ && console_->IsOpen()) console_->Type(e.text.text);
      break;
    case SDL_KEYDOWN: {
      SDL_Keycode k = e.key.keysym.sym;
      // The backquote key goes to the console even while it is closed, since that key opens it.
      // When ConsoleKey returns false, as for F11 and F12, the key carries on below.
      if (console_ && (k == SDLK_BACKQUOTE || console_->IsOpen())) {
        if (ConsoleKey(k, e.key.repeat != 0)) break;
      }
      // A held key makes SDL send repeats; the game and the shortcuts get only the first press.
      if (e.key.repeat) break;
      if (k == SDLK_F11) {
        ToggleFullscreen();
        break;
      }
      if (k == SDLK_F12) {
        // Only a note is made here. RunDesktopLoop collects it after the game's frame and saves
        // the picture once that frame has been drawn.
        screenshotRequested_ = true;
        break;
      }
      if (ads_ && ads_->Showing()) {
        if (k == SDLK_ESCAPE) ads_->Back();
        break;  // the game below does not hear keys while an advert is up
      }
      // A key goes two ways: straight to Input as a key, and to the controls, which apply the
      // bindings.
      if (in) in->PushKey(KeyOf(k), true);
      if (controls_) controls_->Key(KeyOf(k), true);
      break;
    }
    case SDL_KEYUP:
      if (console_ && console_->IsOpen()) break;
      if (e.key.repeat) break;
      if (in) in->PushKey(KeyOf(e.key.keysym.sym), false);
      if (controls_) controls_->Key(KeyOf(e.key.keysym.sym), false);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // Every pad SDL's controller mapping knows (most do) comes in the standard
      // layout; those present at start arrive here too.
      if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
        controllers_.push_back(c);
        rt_.log.Info(std::string("game controller: ") + ControllerName(c));
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      for (size_t i = 0; i < controllers_.size(); ++i) {
        SDL_Joystick* j = SDL_GameControllerGetJoystick(controllers_[i]);
        // The removal event carries the joystick's instance id, whereas the added event above
        // carries a device index. The open controllers are therefore searched by instance id.
        if (SDL_JoystickInstanceID(j) == e.cdevice.which) {
          rt_.log.Info(std::string("game controller removed: ") + ControllerName(controllers_[i]));
          SDL_GameControllerClose(controllers_[i]);
          controllers_.erase(controllers_.begin() + static_cast<long>(i));
          // What it held is let go: an unplugged stick must not walk on.
          if (controls_) controls_->ReleasePads();
          break;
        }
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      const PadInput button = PadInputOf(e.cbutton.button);
      // Back or B closes an advert, as Escape does.
      if (down && ads_ && ads_->Showing() && (button == PadInput::Start || button == PadInput::B)) {
        ads_->Back();
        break;
      }
      if (controls_ && button != PadInput::None) controls_->PadButton(button, down);
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      PadAxis axis;
      if (controls_ && PadAxisOf(e.caxis.axis, &axis)) {
        // SDL axis values run from -32768 to 32767. Dividing by 32767 turns 32767 into exactly 1
        // but -32768 into slightly less than -1, which the max brings back to -1.
        controls_->PadAxisMoved(axis,
                                std::max(-1.0f, static_cast<float>(e.caxis.value) / 32767.0f));
      }
      break;
    }
    default:
      break;
  }
}

// Returns true when the console has used the key and nothing else may see it. It is called for the
// backquote key, or for any key while the console is open.
bool DesktopDevices::ConsoleKey(SDL_Keycode k, bool repeat) {
  if (k == SDLK_BACKQUOTE || (k == SDLK_ESCAPE && console_->IsOpen())) {
    // A repeat is swallowed without toggling, otherwise holding the key would flick the console
    // open and shut.
    if (repeat) return true;
    console_->Toggle();
    if (console_->IsOpen()) {
      SDL_StartTextInput();
    } else {
      SDL_StopTextInput();
    }
    return true;
  }
  if (k == SDLK_RETURN || k == SDLK_KP_ENTER) {
    // Holding Return submits the line once, while a held Backspace goes on deleting.
    if (!repeat) console_->Submit();
  } else if (k == SDLK_BACKSPACE) {
    console_->Backspace();
  }
  // F11 and F12 still work with the console open; every other key is the console's.
  return k != SDLK_F11 && k != SDLK_F12;
}

bool DesktopDevices::PumpEvents(float seconds) {
  SDL_Event e;
  bool open = true;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) open = false;
    HandleEvent(e);
  }
  // A size change not every system reports (full screen without a window manager).
  int w = 0, h = 0;
  DrawableSize(&w, &h);
  if (std::max(w, 1) != width_ || std::max(h, 1) != height_) Resized();
  if (controls_) controls_->Frame(seconds);
  // An advert holds the game while it is up.
  bool advert = ads_ && ads_->Showing();
  if (advert != guard_.Has(PauseGuard::kAdvert)) guard_.Set(rt_, PauseGuard::kAdvert, advert);
  return open;
}

// Reads and clears the request, so several F12 presses within one frame give one picture.
bool DesktopDevices::TakeScreenshotRequest() {
  bool r = screenshotRequested_;
  screenshotRequested_ = false;
  return r;
}

void DesktopDevices::RenderFrame(bool keepPixels) {
  Draw(rt_.time.deltaTime, true);
  // The pixels are read before the swap, because OpenGL leaves the back buffer undefined after it.
  // Reading them back is slow, so it is done only on request.
  if (keepPixels) pixels_ = ReadPixels(width_, height_);
  SDL_GL_SwapWindow(window_);
}

bool DesktopDevices::CaptureScreenshot(const std::string& path, std::string* error) {
  // Drawn into the back buffer and read from there; the next frame draws over it.
  Draw(0, false);
  pixels_ = ReadPixels(width_, height_);
  return SaveScreenshot(path, error);
}

// One frame of a script: wait if drawn, handle events, run the game for kHeadlessFrame, then draw.
// Both branches give the game the same step, so drawing does not alter the script's result. False
// means the window was closed, and then no game frame is run.
bool DesktopDevices::ScriptFrame(bool drawn) {
  using Clock = std::chrono::steady_clock;
  Clock::time_point start = Clock::now();
  if (!drawn) {
    if (!PumpEvents()) return false;
    rt_.Frame(Runtime::kHeadlessFrame);
    return true;
  }
  // A zero scriptFrameStart_ means that no frame has been drawn yet, so there is nothing to wait
  // for.
  if (rt_.time.targetFrameRate > 0 && scriptFrameStart_ != Clock::time_point{}) {
    auto due =
        scriptFrameStart_ + std::chrono::duration_cast<Clock::duration>(
                                std::chrono::duration<double>(1.0 / rt_.time.targetFrameRate));
    if (due > start) {
      std::this_thread::sleep_until(due);
      // Counts from the planned moment, not from when the thread woke, so small oversleeps do not
      // add up. At a target of 50, drawn frames start 20 ms apart. A late frame keeps the present
      // time instead, and no catching up follows.
      start = due;
    }
  }
  scriptFrameStart_ = start;
  if (!PumpEvents()) return false;
  rt_.Frame(Runtime::kHeadlessFrame);
  RenderFrame(false);
  return true;
}

namespace {
double ThreadSeconds() {
  timespec t;
#ifdef __EMSCRIPTEN__
  clock_gettime(CLOCK_MONOTONIC, &t);  // the page's one thread has no CPU clock of its own
#else
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
#endif
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
}  // namespace

// Draws into the back buffer without showing it; swapping is left to RenderFrame. particleStep is
// the time that passes for the drawing, and console says whether the developer console is
// included.
void DesktopDevices::Draw(float particleStep, bool console) {
  stats_ = {};
  const double start = ThreadSeconds();
  Scene* scene = rt_.CurrentScene();
  RenderOptions options;
  options.pixelWidth = width_;
  options.pixelHeight = height_;
  options.qualityLevel = rt_.QualityLevel();
  options.deltaTime = particleStep;
  if (scene) {
    BuildRenderScene(*scene, options, renderScene_);
  } else {
    // Without a scene the old render data is replaced by an empty one, so the previous scene is
    // not drawn again.
    renderScene_ = RenderScene{};
  }
  // Has to come after BuildRenderScene, as it adds decals to the finished renderScene_, and before
  // scene_->Draw, which reads them.
  if (scene) AddSkidMarks(*scene);
  for (const std::string& name : Materials::TakeUnknownNames()) {
    rt_.log.Warning("no material named \"" + name + "\": drawn in the default grey");
  }
  const double built = ThreadSeconds();
  stats_.buildSeconds = built - start;
  scene_->Draw(renderScene_, width_, height_, stats_);

  std::vector<UiDrawItem> items;
  if (scene) {
    // The list grows in a fixed order: the game's widgets, then the advert, the console and last
    // the pause panel with its text.
    items = BuildUiDrawList(*scene, ScreenOf(rt_));
    HideScreenPictures(*scene, items);
  }
  if (ads_) {
    std::vector<UiDrawItem> overlay = ads_->Overlay();
    items.insert(items.end(), overlay.begin(), overlay.end());
  }
  if (console_ && console) {
    std::vector<UiDrawItem> overlay = console_->Overlay(width_, height_);
    items.insert(items.end(), overlay.begin(), overlay.end());
  }
  // Only lost focus brings up the "Paused" panel. An advert pauses through the same guard but
  // shows its own overlay instead.
  if (guard_.Has(PauseGuard::kFocusLost)) {
    items.push_back(PausedPanel(width_, height_));
    items.push_back(PausedText(width_, height_));
  }
  ui_->Draw(items, width_, height_, stats_);
  // Runs from the end of the build, so it covers the 3D draw, the making of the widget list and
  // the widget draw.
  stats_.drawSeconds = ThreadSeconds() - built;
}

void DesktopDevices::AddSkidMarks(Scene& scene) {
  // The wheels are looked up twice a second, not every frame: traffic cars come
  // and go, but a walk over every object each frame would cost more than the marks.
  if (--skidRescan_ <= 0 || &scene != skidScene_) {
    skids_.clear();
    for (SkidMarks* s : scene.FindComponents<SkidMarks>(true)) skids_.emplace_back(s);
    skidScene_ = &scene;
    skidRescan_ = 30;
  }
  for (const Ref<SkidMarks>& ref : skids_) {
    const SkidMarks* skid = ref.Get();
    // A car may have been destroyed since the last search, which leaves its reference empty until
    // the next one.
    if (!skid) continue;
    int layer = skid->GetObject().Layer();
    for (const SkidQuad& q : skid->Marks()) {
      DecalQuad d;
      for (int i = 0; i < 4; ++i) d.corners[i] = q.corners[i];
      // Nearly black, with the mark's strength as opacity: intensity 1 gives 0.75 and 0.5 gives
      // 0.375. Values outside 0 to 1 are clamped.
      d.color = {0.04f, 0.04f, 0.045f, 0.75f * Clamp01(q.intensity)};
      d.layer = layer;
      renderScene_.decals.push_back(d);
    }
  }
}

// Writes the pixels kept by the last RenderFrame(true) or CaptureScreenshot. It uses the present
// width_ and height_, so it has to be called before events are pumped again and can resize the
// window.
bool DesktopDevices::SaveScreenshot(const std::string& path, std::string* error) const {
  if (pixels_.empty()) {
    if (error) *error = "no frame was drawn for the screenshot " + path;
    return false;
  }
  return WritePng(path, width_, height_, pixels_, error);
}

bool InstallDesktopDevices(Runtime& rt, const DesktopOptions& options, std::string* error) {
  // Asked before anything starts threads: see OpenAlOutput::ProbeDefaultDevice.
  AudioSystem* audio = rt.FindService<AudioSystem>();
#ifdef __EMSCRIPTEN__
  // The page's sound is the browser's Web Audio: there is always a device to open.
  bool soundDevice = audio != nullptr;
#else
  bool soundDevice = audio ? OpenAlOutput::ProbeDefaultDevice() : false;
#endif

  // The sounds are made while the window and its GL driver start (the longest
  // wait of the start), so the first frame that plays one does not make it.
  std::future<std::vector<SynthClip>> clips;
  if (audio) {
    clips = std::async(kThreads ? std::launch::async : std::launch::deferred,
                       [] { return SynthesizeAllClips(22050); });
  }

  auto devices = std::make_unique<DesktopDevices>(rt, options);
  if (!devices->OpenWindow(error)) return false;
  DesktopDevices& d = rt.Provide(std::move(devices));
  // A scene load runs at the frame's end and takes a moment (Play loads the
  // city): the frame that asked for it, with its loading screen, is shown first.
  // Its picture is kept, as the last one shown.
  rt.AddHook(Phase::EndFrame, [&d](Runtime& runtime) {
    if (runtime.HasPendingLoad()) d.RenderFrame(true);
  });

  if (audio) {
    for (SynthClip& clip : clips.get()) {
      audio->AddClip(clip.name, std::move(clip.samples), clip.sampleRate);
    }
    if (auto sound = OpenAlOutput::Open(*audio, rt.log, soundDevice)) {
      d.AttachSound(sound.get());
      audio->SetOutput(std::move(sound));
    }
  }

  LocalAds::Settings adSettings = LocalAds::FromEnvironment();
  if (!options.adverts) adSettings.noFill = true;
  auto ads = std::make_unique<LocalAds>(rt.log, adSettings);
  ads->SetScreenSize(d.Width(), d.Height());
  LocalAds& local = static_cast<LocalAds&>(InstallAds(rt, std::move(ads)));
  d.AttachAds(&local);
#ifndef __EMSCRIPTEN__
  rt.Provide<Browser>(std::make_unique<XdgBrowser>(rt.log));  // the page puts its own in
#endif
  return true;
}

bool RunScriptFrame(Runtime& rt, bool drawn) {
  DesktopDevices* d = rt.FindService<DesktopDevices>();
  // False also when the Runtime has no desktop devices, so a caller cannot tell that case from a
  // closed window.
  return d && d->ScriptFrame(drawn);
}

bool SaveFramePng(Runtime& rt, const std::string& path, std::string* error) {
  DesktopDevices* d = rt.FindService<DesktopDevices>();
  if (!d) {
    if (error) *error = "no window: the screenshot " + path + " was not taken";
    return false;
  }
  return d->CaptureScreenshot(path, error);
}

bool WidgetCentreInWindow(Runtime& rt, const std::string& name, float* x, float* y) {
  DesktopDevices* d = rt.FindService<DesktopDevices>();
  Vec2 centre;
  if (!d || !d->WidgetCentre(name, &centre)) return false;
  *x = centre.x;
  *y = centre.y;
  return true;
}

bool SetWindowAdsFill(Runtime& rt, bool fill) {
  // dynamic_cast gives null both for a missing service and for one of another type, so a single
  // test covers the two.
  auto* ads = dynamic_cast<LocalAds*>(rt.FindService<AdService>());
  if (!ads) return false;
  ads->SetFill(fill);
  return true;
}

}  // namespace bt
