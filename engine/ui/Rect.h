#pragma once

#include "engine/core/Math.h"

namespace bt {

// A screen rectangle in pixels: origin top-left, y down.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // The left and top edges belong to the rectangle, the right and bottom ones do
  // not, so two widgets side by side never both claim a pixel.
  bool Contains(Vec2 p) const {
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace bt
