#pragma once

#include "engine/ui/Rect.h"

namespace bt {

// The size of the window (or of the headless run's pretend screen) in pixels.
class Screen {
 public:
  static constexpr int kDefaultWidth = 1920;
  static constexpr int kDefaultHeight = 1080;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Sizes below one pixel are taken as one, so scales never divide by zero.
  void SetSize(int width, int height) {
    width_ = width < 1 ? 1 : width;
    height_ = height < 1 ? 1 : height;
  }
  Rect Bounds() const { return {0, 0, static_cast<float>(width_), static_cast<float>(height_)}; }

 private:
  int width_ = kDefaultWidth;
  int height_ = kDefaultHeight;
};

}  // namespace bt
