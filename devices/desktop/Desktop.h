#pragma once

#include <functional>
#include <string>

namespace bt {

class Runtime;

struct DesktopOptions {
  int width = 1280, height = 720;
  bool fullscreen = false;
  std::string screenshotPath;  // written after `frames` frames
  int frames = 0;              // 0 = run until the window is closed
  bool stats = false;          // frame time, draw calls and triangles every second
  std::string dataDir;         // where F12 screenshots go (empty: the player's data folder)
  // A scenario script plays (RunScriptFrame): the window hears no player input and
  // never pauses for lost focus, so the run plays as it does headless.
  bool scripted = false;
  // Runs one developer-console line and returns what it printed; none: no console.
  std::function<std::string(const std::string&)> console;
  // Every frame 1/60 s of game time, as headless, and no pause when the window
  // loses the focus: a recorded run plays back the same.
  bool fixedStep = false;
  // Runs before each frame, after the window's events (the autoplay's fingers).
  std::function<void()> beforeFrame;
  // The local test adverts have fill; off, none is ever ready (the attract mode,
  // where nobody is there to close one; a recorded run, which a shown advert
  // would hold in the window and not in its playback).
  bool adverts = true;
};

// Opens the window (title "Blocktown", resizable, F11 toggles full screen) with an
// OpenGL 3.3 context, and puts the desktop devices in place of the headless ones:
// window input, OpenAL sound (silent without a sound card), local test adverts
// and the xdg-open browser; it also fills the clip library with the synthesised
// sounds and keeps the screen and render sizes at the window's. False with a
// message when there is no display or no OpenGL 3.3.
bool InstallDesktopDevices(Runtime& rt, const DesktopOptions& options, std::string* error);

// Runs frames until the window is closed, or until `frames` frames have run (then
// writes the screenshot if one was asked for). Frames are real time and honour
// Time::targetFrameRate; a run with `frames` set steps 1/60 s a frame like a
// headless run, so its screenshots come out the same every time. Returns the
// process exit code: 0, or 1 when the screenshot could not be written.
int RunDesktopLoop(Runtime& rt, const DesktopOptions& options);

// One frame of a script playing in the window: the waiting events are handled
// (with `scripted` only closing and resizing count), the game runs a frame of
// exactly 1/60 s and it is drawn, no faster than the game's target frame rate.
// Not `drawn`, it runs at once and shows nothing (a script's `draw off`): the
// game's frame is the same either way. False once the window was closed.
bool RunScriptFrame(Runtime& rt, bool drawn = true);

// Draws the current frame again (nothing moves; the developer console is left
// out) and writes it as a PNG of the window's size. False with a message.
bool SaveFramePng(Runtime& rt, const std::string& path, std::string* error);

// Where the named widget's centre is in the window's pixels, as a finger would
// touch it; false when it is not shown (not active, hidden, under an advert).
bool WidgetCentreInWindow(Runtime& rt, const std::string& name, float* x, float* y);

// A script's `ads ready yes|no` in the window: turns the local test adverts' fill
// on or off. False when the window's adverts are not in place.
bool SetWindowAdsFill(Runtime& rt, bool fill);

}  // namespace bt
