/*
 * Checks sliders, screen pictures and buttons, partly by calling them directly and partly by
 * pushing mouse input through a frame. Listeners write to locals captured by reference, so the
 * counts and lists show which calls were reported.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/ScreenPicture.h"
#include "engine/ui/Slider.h"

namespace bt {
namespace {

class Widgets : public UiFixture, public ::testing::Test {};

TEST_F(Widgets, SliderSetValueClampsAndReportsOnlyChanges) {
  auto* s = Place("CameraSlider", 0, 0, 100, 10).AddComponent<Slider>();
  std::vector<float> heard;
  s->AddListener([&](float v) { heard.push_back(v); });
  s->SetValue(0.3f);
  s->SetValue(0.3f);
  // Clamps to 1, which makes the following SetValue(1) no change, so listeners hear nothing from
  // it.
  s->SetValue(7);
  s->SetValue(1);
  s->SetValue(-2);
  EXPECT_EQ(heard, (std::vector<float>{0.3f, 1, 0}));
  EXPECT_FLOAT_EQ(s->Value(), 0);
}

TEST_F(Widgets, DraggingTheSliderMovesItsValue) {
  auto* s = Place("CameraSlider", 100, 100, 200, 20).AddComponent<Slider>();
  int changes = 0;
  s->AddListener([&](float) { ++changes; });
  // The press alone sets the value: (150 - 100) / 200 = 0.25.
  MouseDown({150, 110});
  EXPECT_FLOAT_EQ(s->Value(), 0.25f);
  // Height doesn't matter while the button is held: (250 - 100) / 200 = 0.75.
  In().PushMouseMove({250, 300});  // off the slider, still held
  Frame();
  EXPECT_FLOAT_EQ(s->Value(), 0.75f);
  MouseUp({400, 110});
  EXPECT_FLOAT_EQ(s->Value(), 0.75f);  // released: no longer follows
  EXPECT_EQ(changes, 2);
  In().PushMouseMove({110, 110});
  Frame();
  EXPECT_FLOAT_EQ(s->Value(), 0.75f);
}

TEST_F(Widgets, ScreenPictureHitTest) {
  Object& o = scene.CreateObject("JumpButton");
  auto* w = o.AddComponent<Widget>();
  w->anchorMin = w->anchorMax = w->pivot = {0, 0};
  w->anchoredPosition = {10, 20};
  w->size = {100, 50};
  auto* pic = o.AddComponent<ScreenPicture>();
  Frame();
  EXPECT_TRUE(pic->HitTest({10, 20}));
  EXPECT_TRUE(pic->HitTest({109, 69}));
  // The left and top edges belong to the picture, but the right edge, 10 + 100 = 110, is already
  // outside.
  EXPECT_FALSE(pic->HitTest({110, 40}));
  EXPECT_FALSE(pic->HitTest({50, 19}));
  pic->SetEnabled(false);
  EXPECT_FALSE(pic->HitTest({50, 40}));
}

TEST_F(Widgets, ScreenPictureWithoutWidgetIsReported) {
  auto* pic = scene.CreateObject("PlayButton").AddComponent<ScreenPicture>();
  Frame();
  EXPECT_FALSE(pic->HitTest({0, 0}));
  // Logged once, although both a frame and a hit test ran without a widget.
  EXPECT_EQ(rt.log.Count("ScreenPicture on \"PlayButton\" has no Widget"), 1);
}

TEST_F(Widgets, CopiedButtonStartsWithoutListeners) {
  int clicks = 0;
  Button* b = AddButton("Template", 0, 0, 10, 10, &clicks);
  Frame();
  Object& copy = scene.Copy(b->GetObject());
  EXPECT_EQ(copy.GetComponent<Button>()->ListenerCount(), 0);
  EXPECT_EQ(b->ListenerCount(), 1);
  b->Click();
  EXPECT_EQ(clicks, 1);
  // Blocks Click() called from code as well.
  b->interactable = false;
  b->Click();
  EXPECT_EQ(clicks, 1);
}

TEST_F(Widgets, ListenerMayRebindDuringAClick) {
  int later = 0;
  Button* b = AddButton("WatchVideoYes", 0, 0, 10, 10, nullptr);
  b->AddListener([&] {
    // Click() has to cope with its running listener emptying and refilling the list; the listener
    // added here first fires on the next click.
    b->RemoveAllListeners();
    b->AddListener([&] { ++later; });
  });
  b->Click();
  EXPECT_EQ(later, 0);
  b->Click();
  EXPECT_EQ(later, 1);
}

}  // namespace
}  // namespace bt
