#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devices/desktop/Desktop.h"
#include "engine/core/Runtime.h"
#include "tests/ScratchDir.h"

namespace bt::test {

// An RGBA picture read back from a PNG.
struct Png {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  struct Rgb {
    int r, g, b;
  };
  Rgb At(int x, int y) const {
    size_t i = (static_cast<size_t>(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
};
bool LoadPng(const std::string& path, Png* out);

// A runtime with the widgets, sound and a real window of 640×360 on the test's
// X server; frames run with the headless step. `ok` false (and the reason) when
// no window could be opened. The screenshot goes into a directory of the run's own,
// removed with it.
struct WindowRun {
  ScratchDir scratch;
  Runtime rt;
  DesktopOptions options;
  bool ok = false;
  std::string error;

  // `scripted`: the window a scenario script plays in (DesktopOptions::scripted).
  explicit WindowRun(int frames = 3, int width = 640, int height = 360,
                     std::function<std::string(const std::string&)> console = {},
                     bool scripted = false);
  // Runs the frames and reads the screenshot back.
  Png Run();
  std::string ShotPath() const { return options.screenshotPath; }
};

// Skips the test when the window cannot open (no X server).
#define BT_NEED_WINDOW(run)                                             \
  do {                                                                  \
    if (!(run).ok) GTEST_SKIP() << "no window (" << (run).error << ")"; \
  } while (0)

}  // namespace bt::test
