#pragma once

#include "engine/core/Math.h"

namespace bt {

// What a widget hears in its pointer steps (down, up, enter, leave).
struct PointerEvent {
  // kMousePointerId (−1) for the mouse, else the touch's id.
  int pointerId = -1;
  // Where the pointer is now, screen pixels (origin top-left, y down).
  Vec2 position;
  // 0: left mouse button or a finger.
  int button = 0;
};

}  // namespace bt
