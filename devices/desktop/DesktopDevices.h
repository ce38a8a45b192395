#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "devices/desktop/Desktop.h"
#include "devices/desktop/DevConsole.h"
#include "devices/desktop/Gl.h"
#include "devices/desktop/PauseGuard.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/RenderScene.h"

namespace bt {

class LocalAds;
class OpenAlOutput;
class Runtime;
class Scene;
class SceneRenderer;
class SkidMarks;
class UiRenderer;
class WindowControls;

// The window and everything behind it, kept as a runtime service by
// InstallDesktopDevices: SDL window and GL context, the renderers, the event
// pump that feeds Input, and the pause while the window is away.
class DesktopDevices {
 public:
  DesktopDevices(Runtime& rt, DesktopOptions options);
  ~DesktopDevices();
  DesktopDevices(const DesktopDevices&) = delete;
  DesktopDevices& operator=(const DesktopDevices&) = delete;

  bool OpenWindow(std::string* error);
  void AttachAds(LocalAds* ads) { ads_ = ads; }
  void AttachSound(OpenAlOutput* sound) { sound_ = sound; }

  // Handles the events waiting, before a frame of `seconds`; false once the
  // player closed the window.
  bool PumpEvents(float seconds = 1.0f / 60.0f);
  // Draws the current scene, its widgets and any advert over them, then shows it.
  // With `keepPixels` the picture is also kept for a screenshot.
  void RenderFrame(bool keepPixels);
  // Writes the last kept picture as a PNG.
  bool SaveScreenshot(const std::string& path, std::string* error) const;
  // Draws the current state once more without showing it (particles stand still,
  // no console) and writes that picture as a PNG.
  bool CaptureScreenshot(const std::string& path, std::string* error);
  // One frame of a script (see RunScriptFrame).
  bool ScriptFrame(bool drawn);
  // F12 asked for a screenshot (taken at the next frame, into the data folder).
  bool TakeScreenshotRequest();
  // The centre of a named widget on screen; false when it is not shown (not
  // active, its picture hidden, an advert over it).
  bool WidgetCentre(const std::string& name, Vec2* centre) const;

  int Width() const { return width_; }
  int Height() const { return height_; }
  const GlStats& LastStats() const { return stats_; }
  const std::vector<uint8_t>& LastPixels() const { return pixels_; }
  PauseGuard& Guard() { return guard_; }
  const DesktopOptions& Options() const { return options_; }

 private:
  void HandleEvent(const SDL_Event& e);
  // A key while the console is open (or its opening key): true when the console took it.
  bool ConsoleKey(SDL_Keycode key, bool repeat);
  void Draw(float particleStep, bool console);
  void AddSkidMarks(Scene& scene);
  // The drawable's size in pixels as it really is (see X11WindowSize).
  void DrawableSize(int* w, int* h) const;
  void Resized();
  void SetFocus(bool focused);
  void ToggleFullscreen();
  Vec2 WindowToPixels(float x, float y) const;
  void PointerMove(int touchId, Vec2 pos);
  void PointerUp(int touchId, Vec2 pos, bool canceled = false);
  // A held touch on a named on-screen widget: how the controllers and the keys
  // press buttons. False when the widget is not shown (nothing pressed).
  bool PressWidget(const std::string& name, int touchId, bool down);

  Runtime& rt_;
  DesktopOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext gl_ = nullptr;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<UiRenderer> ui_;
  RenderScene renderScene_;
  LocalAds* ads_ = nullptr;
  std::unique_ptr<DevConsole> console_;
  OpenAlOutput* sound_ = nullptr;
  PauseGuard guard_;
  GlStats stats_;
  std::vector<uint8_t> pixels_;
  int width_ = 0, height_ = 0;
  bool sawFocus_ = false;
  bool mouseDown_ = false;
  bool screenshotRequested_ = false;
  std::chrono::steady_clock::time_point scriptFrameStart_;
  std::map<int64_t, int> fingers_;  // SDL finger → touch id
  int nextFingerId_ = 1;
  std::map<int, Vec2> widgetTouches_;  // a control's touch id → where it went down
  std::unique_ptr<WindowControls> controls_;
  std::vector<SDL_GameController*> controllers_;
  std::vector<Ref<SkidMarks>> skids_;
  const Scene* skidScene_ = nullptr;
  int skidRescan_ = 0;
};

}  // namespace bt
