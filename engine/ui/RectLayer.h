#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace bt {

struct UiDrawItem;

// Coloured rectangles and small pictures laid out on a plane of their own (a
// map, a chart) and drawn inside the object's Widget rectangle, over the
// object's own panel. The plane's point `center` shows at the middle of the
// widget and one plane unit is `zoom` canvas units; plane y counts down, like
// the screen. A rectangle is cut to the widget's edges; a picture (a shape with
// a texture) is drawn whole, and only while its middle lies inside the widget.
class RectLayer : public Component {
 public:
  static constexpr const char* kTypeName = "RectLayer";

  struct Shape {
    Rect rect;  // plane units
    Color color;
    std::string texture;  // empty: a plain rectangle
  };

  std::vector<Shape> shapes;  // back to front
  Vec2 center;
  float zoom = 1;  // canvas units per plane unit

  // The draw items of the shapes inside `frame` (pixels), at `scale` pixels
  // per canvas unit, in the order of `shapes`.
  void AddDrawItems(const Rect& frame, float scale, std::vector<UiDrawItem>& out) const;
  // Where a plane point lands on screen inside `frame`.
  Vec2 ToScreen(Vec2 plane, const Rect& frame, float scale) const;
};

}  // namespace bt
