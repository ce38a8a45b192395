#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenPictureLayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScreenPicture.h"
#include "engine/ui/Widget.h"
#include "tests/desktop/DemoScene.h"
#include "tests/desktop/WindowTestSupport.h"

namespace bt {
namespace {

using test::Png;
using test::WindowRun;

// The window is 640×360, half the canvas's 1280×720 reference: canvas units are
// half a pixel.
struct Box {
  int x0, y0, x1, y1;
};

int Count(const Png& png, Box b, const std::function<bool(Png::Rgb)>& test) {
  int n = 0;
  for (int y = b.y0; y < b.y1; ++y) {
    for (int x = b.x0; x < b.x1; ++x) n += test(png.At(x, y)) ? 1 : 0;
  }
  return n;
}

bool White(Png::Rgb c) {
  return c.r > 200 && c.g > 200 && c.b > 200;
}
bool Blue(Png::Rgb c) {
  return c.b > 200 && c.r < 40 && c.g < 40;
}
bool Green(Png::Rgb c) {
  return c.g > 120 && c.r < 60 && c.b < 60;
}
bool Dark(Png::Rgb c) {
  return c.r < 50 && c.g < 50 && c.b < 50;
}

TEST(WindowWidgets, LabelOnAPanelAndAButtonWithItsCaption) {
  WindowRun run;
  BT_NEED_WINDOW(run);
  Scene& scene = run.rt.NewEmptyScene();
  Object& canvas = demo::Canvas(scene);
  // A blue panel (pixels 20..220 × 20..70) carrying a white centred label.
  Object& panel = demo::WidgetAt(scene, canvas, "Panel", {40, 40}, {400, 100});
  panel.AddComponent<Image>()->color = {0, 0, 1, 1};
  Object& label = demo::WidgetAt(scene, panel, "Label", {0, 0}, {400, 100});
  demo::AddLabel(label, "Hello", 60, {1, 1, 1, 1}, "MiddleCenter");
  // A green button (pixels 50..150 × 100..130) with a black caption.
  demo::AddButton(scene, canvas, "OK", {100, 200}, {200, 60}, {0, 0.7f, 0, 1}, "OK", {0, 0, 0, 1});
  Png png = run.Run();

  // The panel shows around the text, the text in its middle and not at its sides.
  EXPECT_TRUE(Blue(png.At(24, 24)));
  EXPECT_TRUE(Blue(png.At(216, 66)));
  int text = Count(png, {20, 20, 220, 70}, White);
  EXPECT_GT(text, 150);
  EXPECT_LT(text, 200 * 50 / 2);
  EXPECT_EQ(Count(png, {20, 20, 60, 70}, White), 0);
  EXPECT_EQ(Count(png, {180, 20, 220, 70}, White), 0);
  EXPECT_GT(Count(png, {100, 20, 140, 70}, White), 20);

  // The button: green with a black caption in its middle.
  EXPECT_TRUE(Green(png.At(53, 103)));
  EXPECT_TRUE(Green(png.At(146, 127)));
  EXPECT_GT(Count(png, {85, 102, 115, 128}, Dark), 30);
  EXPECT_EQ(Count(png, {52, 102, 70, 128}, Dark), 0);
  // Nothing drawn outside the widgets: the empty scene's clear colour.
  EXPECT_EQ(Count(png, {300, 200, 640, 360}, [](Png::Rgb c) { return !Dark(c); }), 0);
}

TEST(WindowWidgets, TextAlignmentAndLineBreaks) {
  struct Case {
    const char* alignment;
    Box expectText, expectEmpty;
  } cases[] = {
      {"UpperLeft", {20, 20, 120, 60}, {220, 100, 320, 140}},
      {"MiddleCenter", {120, 60, 220, 100}, {20, 20, 80, 140}},
      {"LowerRight", {220, 100, 320, 140}, {20, 20, 120, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alignment);
    WindowRun run;
    BT_NEED_WINDOW(run);
    Scene& scene = run.rt.NewEmptyScene();
    Object& canvas = demo::Canvas(scene);
    // A 300×120 pixel box at (20, 20) with two short lines of 40 px text.
    Object& label = demo::WidgetAt(scene, canvas, "Label", {40, 40}, {600, 240});
    demo::AddLabel(label, "Go\nGo", 80, {1, 1, 1, 1}, c.alignment);
    Png png = run.Run();
    EXPECT_GT(Count(png, c.expectText, White), 40);
    EXPECT_EQ(Count(png, c.expectEmpty, White), 0);
  }
}

TEST(WindowWidgets, PicturesByNameAndUnknownNamesAsPlainPanels) {
  WindowRun run;
  BT_NEED_WINDOW(run);
  Scene& scene = run.rt.NewEmptyScene();
  Object& canvas = demo::Canvas(scene);
  Object& aim = demo::WidgetAt(scene, canvas, "AimCross", {40, 40}, {200, 200});
  aim.AddComponent<RawImage>()->texture = Texture{"AimCross"};
  Object& unknown = demo::WidgetAt(scene, canvas, "Mystery", {400, 40}, {200, 200});
  auto* raw = unknown.AddComponent<RawImage>();
  raw->texture = Texture{"NoSuchPicture"};
  raw->color = {0, 0, 1, 1};
  Png png = run.Run();
  // The aim cross: white ring and ticks on a see-through square (pixels 20..120).
  int white = Count(png, {20, 20, 120, 120}, White);
  EXPECT_GT(white, 300);
  EXPECT_LT(white, 100 * 100 / 3);
  EXPECT_TRUE(Dark(png.At(45, 45)));  // between the ring and the corner: see-through
  // The unknown picture: a plain panel in its colour (pixels 200..300).
  EXPECT_EQ(Count(png, {202, 22, 298, 118}, Blue), 96 * 96);
  EXPECT_EQ(run.rt.log.Count("NoSuchPicture"), 1);
}

// The overhead camera sweep switches the main camera's screen-picture layer off:
// the screen pictures (the start screen's Play image...) go, other widgets stay.
TEST(WindowWidgets, ScreenPicturesFollowTheMainCamerasLayer) {
  WindowRun run(1);
  BT_NEED_WINDOW(run);
  Scene& scene = run.rt.NewEmptyScene();
  Object& cam = demo::CameraAt(scene, {0, 1, -6}, {0, 1, 0});
  auto* layer = cam.AddComponent<ScreenPictureLayer>();
  Object& play = scene.CreateObject("PlayButton");
  auto* w = play.AddComponent<Widget>();
  w->anchorMin = w->anchorMax = w->pivot = {0, 0};
  w->anchoredPosition = {20, 20};
  w->size = {100, 100};
  auto* picture = play.AddComponent<ScreenPicture>();
  picture->texture = Texture{"White"};
  picture->color = {1, 0, 0, 1};
  Object& canvas = demo::Canvas(scene);
  Object& panel = demo::WidgetAt(scene, canvas, "Panel", {400, 40}, {200, 200});
  panel.AddComponent<Image>()->color = {0, 0, 1, 1};
  auto red = [](Png::Rgb c) { return c.r > 200 && c.g < 40 && c.b < 40; };

  Png shown = run.Run();
  EXPECT_EQ(Count(shown, {22, 22, 118, 118}, red), 96 * 96);
  layer->SetEnabled(false);
  Png hidden = run.Run();
  EXPECT_EQ(Count(hidden, {22, 22, 118, 118}, red), 0);
  EXPECT_EQ(Count(hidden, {202, 22, 298, 118}, Blue), 96 * 96);
}

}  // namespace
}  // namespace bt
