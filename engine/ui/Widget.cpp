/*
 * Works out where widgets lie in screen pixels. Place does the sums for one widget in a given
 * parent, and FrameOf climbs to a Canvas or the top of the tree, then places each widget on the
 * way back. Nothing is cached, so a moved parent counts at the next call.
 */
#include "engine/ui/Widget.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"

namespace bt {

// With a parent at x 0, 400 wide, the default anchors and pivot, size.x 100 and scale 2, the width
// is 200, pivotX 200 and x 100.
Rect Widget::Place(const Rect& parent, float scale) const {
  float minX = parent.x + anchorMin.x * parent.width;
  float minY = parent.y + anchorMin.y * parent.height;
  float maxX = parent.x + anchorMax.x * parent.width;
  float maxY = parent.y + anchorMax.y * parent.height;
  Rect r;
  r.width = (maxX - minX) + size.x * scale;
  r.height = (maxY - minY) + size.y * scale;
  float pivotX = Lerp(minX, maxX, pivot.x) + anchoredPosition.x * scale;
  float pivotY = Lerp(minY, maxY, pivot.y) + anchoredPosition.y * scale;
  r.x = pivotX - pivot.x * r.width;
  r.y = pivotY - pivot.y * r.height;
  return r;
}

// Must agree with WalkBelow, or hit tests and drawing would differ.
UiFrame FrameOf(const Object& object, const Screen& screen) {
  if (const Canvas* canvas = object.GetComponent<Canvas>())
    return {screen.Bounds(), canvas->Scale(screen)};
  UiFrame parent =
      object.Parent() ? FrameOf(*object.Parent(), screen) : UiFrame{screen.Bounds(), 1};
  if (const Widget* w = object.GetComponent<Widget>())
    return {w->Place(parent.rect, parent.scale), parent.scale};
  return parent;
}

Rect Widget::ScreenRect(const Screen& screen) const {
  return FrameOf(GetObject(), screen).rect;
}

Rect Widget::ScreenRect() const {
  return ScreenRect(ScreenOf(Rt()));
}

const Screen& ScreenOf(const Runtime& rt) {
  static const Screen kDefault;
  const Screen* s = rt.FindService<Screen>();
  return s ? *s : kDefault;
}

}  // namespace bt
