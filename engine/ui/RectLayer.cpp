/*
 * Turns plane shapes into draw items in screen pixels. AddDrawItems places and sizes each shape by
 * the same zoom times scale that ToScreen uses, then drops it or cuts it at the frame before
 * appending it.
 */
#include "engine/ui/RectLayer.h"

#include <algorithm>

#include "engine/ui/UiDrawList.h"

namespace bt {

Vec2 RectLayer::ToScreen(Vec2 plane, const Rect& frame, float scale) const {
  const Vec2 mid = frame.Center();
  // With zoom 2 and scale 1.5, a point 10 units right of center lands 30 pixels right of mid.
  const float pixels = zoom * scale;
  return {mid.x + (plane.x - center.x) * pixels, mid.y + (plane.y - center.y) * pixels};
}

void RectLayer::AddDrawItems(const Rect& frame, float scale, std::vector<UiDrawItem>& out) const {
  const float pixels = zoom * scale;
  const float right = frame.x + frame.width, bottom = frame.y + frame.height;
  for (const Shape& shape : shapes) {
    const Vec2 corner = ToScreen({shape.rect.x, shape.rect.y}, frame, scale);
    Rect r{corner.x, corner.y, shape.rect.width * pixels, shape.rect.height * pixels};
    if (!shape.texture.empty()) {
      if (!frame.Contains(r.Center())) continue;
    } else {
      const float x0 = std::max(r.x, frame.x), y0 = std::max(r.y, frame.y);
      const float x1 = std::min(r.x + r.width, right), y1 = std::min(r.y + r.height, bottom);
      // Just touching an edge leaves zero width or height, so nothing is added.
      if (x1 <= x0 || y1 <= y0) continue;
      r = {x0, y0, x1 - x0, y1 - y0};
    }
    UiDrawItem item;
    item.kind = shape.texture.empty() ? UiDrawItem::Kind::Panel : UiDrawItem::Kind::Picture;
    item.rect = r;
    item.color = shape.color;
    item.texture = shape.texture;
    out.push_back(std::move(item));
  }
}

}  // namespace bt
