#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace bt {

class Screen;

// The place of a widget on screen, relative to its parent widget (or to the
// whole screen for a widget right below a Canvas, or with no canvas above it).
// Anchors and pivot are fractions of the parent's rectangle, x from the left and
// y from the TOP (0, 0 = top-left corner, 1, 1 = bottom-right), matching screen
// pixels. anchoredPosition moves the pivot from the anchor point, in canvas
// units, y down. size is the widget's size in canvas units on top of the
// anchors' span: with anchorMin == anchorMax it is the whole size; with anchors
// (0, 0)-(1, 1) and size (0, 0) the widget fills its parent.
class Widget : public Component {
 public:
  static constexpr const char* kTypeName = "Widget";

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 size{100, 30};

  // In screen pixels, on the runtime's screen.
  Rect ScreenRect() const;
  Rect ScreenRect(const Screen& screen) const;
  // This widget inside a parent rectangle whose units are `scale` pixels.
  Rect Place(const Rect& parent, float scale) const;
};

// The rectangle and scale (pixels per canvas unit) that an object's widgets
// fill: its own Widget's place, the screen for a Canvas object, or its parent's
// for an object without a Widget.
struct UiFrame {
  Rect rect;
  float scale = 1;
};
UiFrame FrameOf(const Object& object, const Screen& screen);

// The runtime's screen, or the default size where no Screen service is installed.
const Screen& ScreenOf(const Runtime& rt);

}  // namespace bt
