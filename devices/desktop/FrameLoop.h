#pragma once

#include <chrono>

#include "devices/desktop/Desktop.h"

namespace bt {

class DesktopDevices;

// The window's frame loop, one frame a call: RunDesktopLoop calls it until it
// says stop, waiting for each frame's due time; the browser calls it once an
// animation frame.
class FrameLoop {
 public:
  using Clock = std::chrono::steady_clock;
  FrameLoop(Runtime& rt, DesktopOptions options);
  // Handles the window's events, runs a frame and shows it (see RunDesktopLoop);
  // false once the loop is over: the window was closed or `frames` have run.
  bool Step();
  // When the next frame is due at the game's target frame rate.
  Clock::time_point NextDue() const;
  int ExitCode() const { return exitCode_; }

 private:
  void PrintStats(const DesktopDevices& d);

  Runtime& rt_;
  DesktopOptions options_;
  int frame_ = 0;
  int exitCode_ = 0;
  Clock::time_point start_, last_, statsSince_;
  int statsFrames_ = 0;
  double statsSeconds_ = 0;
};

}  // namespace bt
