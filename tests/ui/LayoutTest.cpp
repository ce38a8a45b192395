/*
 * Checks the screen rectangles that widgets get from their anchors, pivot, size and parents, with
 * a scaling canvas above them and without one. The first test builds the same small tree in a new
 * Runtime for each screen size; the second relies on the default screen. ScreenRect() is read
 * straight after the fields are set, with no frame run in between.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Ui.h"
#include "engine/ui/Widget.h"

namespace bt {
namespace {

// The tolerance absorbs float rounding and the five decimals of the expected values.
void ExpectRect(const Rect& got, const Rect& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-3) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3) << what;
  EXPECT_NEAR(got.width, want.width, 1e-3) << what;
  EXPECT_NEAR(got.height, want.height, 1e-3) << what;
}

struct LayoutCase {
  int width, height;
  float scale;
  Rect topRight;  // anchored to the top-right corner
  Rect badge;     // at the bottom-left corner inside topRight
  Rect inset;     // stretched over the canvas, 20 units in from each edge
};

// A reference-resolution canvas (1280x720) on screens of two shapes.
TEST(CanvasLayout, AnchoredRectsFollowTheScreen) {
  const LayoutCase cases[] = {
      {1280, 720, 1, {1160, 10, 100, 50}, {1160, 50, 10, 10}, {20, 20, 1240, 680}},
      {1920, 1080, 1.5f, {1740, 15, 150, 75}, {1740, 75, 15, 15}, {30, 30, 1860, 1020}},
      // 4:3: between keeping the width (0.8) and the height (1.0667).
      {1024,
       768,
       0.923760f,
       {913.14875f, 9.23760f, 92.37604f, 46.18802f},
       {913.14875f, 46.18802f, 9.23760f, 9.23760f},
       {18.47521f, 18.47521f, 987.04958f, 731.04958f}},
  };
  for (const LayoutCase& c : cases) {
    Runtime rt;
    InstallUi(rt);
    rt.Service<Screen>().SetSize(c.width, c.height);
    Scene& scene = rt.NewEmptyScene();
    Object& root = scene.CreateObject("HUD");
    auto* canvas = root.AddComponent<Canvas>();

    Object& pause = scene.CreateObject("PauseButtonNewX", &root);
    auto* w = pause.AddComponent<Widget>();
    // Equal anchors pin the widget to one point, here the top-right corner, as y grows downwards.
    // At 1280 wide the right edge lies at 1280 - 20 = 1260 and the left at 1160.
    w->anchorMin = w->anchorMax = {1, 0};
    w->pivot = {1, 0};
    w->anchoredPosition = {-20, 10};
    w->size = {100, 50};

    Object& badge = scene.CreateObject("Badge", &pause);
    auto* b = badge.AddComponent<Widget>();
    b->anchorMin = b->anchorMax = {0, 1};
    b->pivot = {0, 1};
    b->size = {10, 10};

    // An object without a Widget passes its parent's rectangle on.
    Object& group = scene.CreateObject("Group", &root);
    Object& panel = scene.CreateObject("Panel", &group);
    auto* p = panel.AddComponent<Widget>();
    p->anchorMin = {0, 0};
    p->anchorMax = {1, 1};
    // With anchors stretched over the parent, size is added to the parent's: 1280 - 40 = 1240
    // wide.
    p->size = {-40, -40};

    const Screen& screen = rt.Service<Screen>();
    EXPECT_NEAR(canvas->Scale(screen), c.scale, 1e-5) << c.width;
    ExpectRect(w->ScreenRect(), c.topRight, "topRight");
    ExpectRect(b->ScreenRect(), c.badge, "badge");
    ExpectRect(p->ScreenRect(), c.inset, "inset");
  }
}

TEST(CanvasLayout, WidgetWithoutCanvasIsInScreenPixels) {
  Runtime rt;
  InstallUi(rt);
  Scene& scene = rt.NewEmptyScene();
  auto* w = scene.CreateObject("JumpPicture").AddComponent<Widget>();
  w->anchorMin = w->anchorMax = {1, 1};
  w->pivot = {1, 1};
  // Stays 200 by 100 because no canvas scales it; its corner is at 1920 - 200 = 1720 and 1080 -
  // 100 = 980.
  w->size = {200, 100};
  ExpectRect(w->ScreenRect(), {1720, 980, 200, 100}, "default 1920x1080 screen");
}

}  // namespace
}  // namespace bt
