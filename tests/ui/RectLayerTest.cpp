// A RectLayer draws its plane inside its widget: rectangles cut at the widget's
// edges, pictures whole or not at all, the plane's centre in the widget's middle.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayer.h"
#include "engine/ui/UiDrawList.h"

namespace bt {
namespace {

class RectLayerDraw : public UiFixture, public ::testing::Test {
 protected:
  // A 200 x 100 pixel map at (100, 50) whose plane point (10, 20) shows in its
  // middle, two pixels a plane unit.
  RectLayer& Map() {
    Object& o = Place("Map", 100, 50, 200, 100);
    RectLayer* layer = o.AddComponent<RectLayer>();
    layer->center = {10, 20};
    layer->zoom = 2;
    return *layer;
  }
  std::vector<UiDrawItem> Draw() {
    Frame();
    return BuildUiDrawList(scene, rt.Service<Screen>());
  }
};

struct Case {
  const char* what;
  RectLayer::Shape shape;
  bool drawn;
  Rect expected;  // pixels
};

TEST_F(RectLayerDraw, CutsRectanglesAtTheEdgesAndKeepsPicturesWhole) {
  // The widget spans plane x from -40 to 60 and y from -5 to 45.
  const Case cases[] = {
      {"inside", {{0, 10, 10, 5}, {}, ""}, true, {180, 80, 20, 10}},
      {"over the left edge", {{-50, 10, 20, 5}, {}, ""}, true, {100, 80, 20, 10}},
      {"over two edges", {{50, 40, 30, 30}, {}, ""}, true, {280, 140, 20, 10}},
      {"wider than the widget", {{-100, 0, 300, 1}, {}, ""}, true, {100, 60, 200, 2}},
      {"beyond the right edge", {{61, 10, 5, 5}, {}, ""}, false, {}},
      {"touching the top edge from outside", {{0, -10, 5, 5}, {}, ""}, false, {}},
      {"a picture inside", {{8, 18, 4, 4}, {}, "MapDot"}, true, {196, 96, 8, 8}},
      {"a picture half out, its middle in", {{-42, 18, 4, 4}, {}, "MapDot"}, true, {96, 96, 8, 8}},
      {"a picture whose middle is out", {{-44, 18, 2, 4}, {}, "MapDot"}, false, {}},
  };
  RectLayer& map = Map();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    map.shapes = {c.shape};
    const std::vector<UiDrawItem> items = Draw();
    ASSERT_EQ(items.size(), c.drawn ? 1u : 0u);
    if (!c.drawn) continue;
    EXPECT_EQ(items[0].rect, c.expected);
    EXPECT_EQ(items[0].kind,
              c.shape.texture.empty() ? UiDrawItem::Kind::Panel : UiDrawItem::Kind::Picture);
    EXPECT_EQ(items[0].texture, c.shape.texture);
  }
}

TEST_F(RectLayerDraw, DrawsOverItsOwnPanelInShapeOrderAndFollowsTheCanvasScale) {
  RectLayer& map = Map();
  map.GetObject().AddComponent<Image>();
  map.shapes = {{{0, 0, 4, 4}, {1, 0, 0, 1}, ""}, {{2, 2, 4, 4}, {0, 0, 1, 1}, "MapTarget"}};
  std::vector<UiDrawItem> items = Draw();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].rect, (Rect{100, 50, 200, 100})) << "the widget's own panel first";
  EXPECT_EQ(items[1].color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(items[2].texture, "MapTarget");

  // Twice the pixels a canvas unit: the widget and the plane both grow.
  canvas->referenceResolution = {640, 360};
  items = Draw();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].rect, (Rect{200, 100, 400, 200}));
  EXPECT_EQ(items[1].rect, (Rect{360, 120, 16, 16}));
  EXPECT_EQ(map.ToScreen(map.center, items[0].rect, 2), items[0].rect.Center());
}

}  // namespace
}  // namespace bt
