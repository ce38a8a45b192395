#pragma once

#include <gtest/gtest.h>

#include <string>

#include "devices/desktop/Desktop.h"
#include "devices/desktop/DesktopDevices.h"
#include "tests/ScratchDir.h"
#include "tests/game/GameFixture.h"

namespace bt::test {

// The whole game (tests/game's fixture) with its window, 640×360 on the test's
// X server, played frame by frame as the window's loop plays it.
class GameWindow : public testing::Test {
 protected:
  // Opens the window, which takes the configuration's bindings as they are now.
  bool OpenWindow() {
    DesktopOptions options;
    options.width = 640;
    options.height = 360;
    options.frames = 1;  // a scripted window: no pause when the focus is elsewhere
    options.dataDir = scratch_.Path();
    if (!InstallDesktopDevices(game_.Rt(), options, &error_)) return false;
    window_ = &game_.Rt().Service<DesktopDevices>();
    return true;
  }

  // Frames as the window runs them: its events, then the game's frame.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      window_->PumpEvents();
      game_.Frames(1);
    }
  }

  ScratchDir scratch_;
  TestGame game_;
  DesktopDevices* window_ = nullptr;
  std::string error_;
};

// Skips the test when no window can open (no X server).
#define BT_OPEN_WINDOW() \
  if (!OpenWindow()) GTEST_SKIP() << "no window (" << error_ << ")"

}  // namespace bt::test
