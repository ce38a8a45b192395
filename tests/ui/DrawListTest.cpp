/*
 * Checks the list of draw items built from a scene: which items appear, in what order, and with
 * what pixels, colours and text settings. A test places objects through the shared UI fixture,
 * runs Frame() and then calls Build(), which reads the scene together with the Screen service.
 * Order is compared as short strings made by Describe, while geometry and settings are compared on
 * the items themselves. The last two tests cover alignment names, first parsed directly and then
 * set on a label, where a bad one is reported in the log.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "UiFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScreenPicture.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiDrawList.h"

namespace bt {
namespace {

class DrawList : public UiFixture, public ::testing::Test {
 protected:
  std::vector<UiDrawItem> Build() { return BuildUiDrawList(scene, rt.Service<Screen>()); }
};

// Reduces an item to its kind plus its texture or text, so a failed order check prints readable
// lines. Panels carry no name here and can be told apart only by their neighbours in the list.
std::string Describe(const UiDrawItem& item) {
  switch (item.kind) {
    case UiDrawItem::Kind::Panel:
      return "panel";
    case UiDrawItem::Kind::Picture:
      return "picture:" + item.texture;
    case UiDrawItem::Kind::Text:
      return "text:" + item.text;
  }
  // Reached only by a kind outside the three above; with no default case, a compiler that checks
  // enum switches can point out a new one.
  return "?";
}

std::vector<std::string> Describe(const std::vector<UiDrawItem>& items) {
  std::vector<std::string> out;
  for (const UiDrawItem& i : items) out.push_back(Describe(i));
  return out;
}

TEST_F(DrawList, BackToFrontByCanvasOrderThenHierarchy) {
  // Made first, but drawn last: its sort order is higher.
  Object& popup = scene.CreateObject("Popup");
  popup.AddComponent<Canvas>()->sortOrder = 2;
  Place("Question", 0, 0, 10, 10, &popup).AddComponent<Label>()->text =
      "Buy this building\nfor $10000?";

  Object& panel = Place("Panel", 0, 0, 400, 400);
  panel.AddComponent<Image>();
  Object& coins = Place("CoinsText", 10, 10, 100, 20, &panel);
  coins.AddComponent<Label>()->text = "$10000";
  Button* pause = AddButton("PauseButtonNewX", 300, 0, 50, 50, nullptr);
  Place("Caption", 0, 0, 50, 50, &pause->GetObject()).AddComponent<Label>()->text = "II";
  Object& jump = Place("JumpButtonNewX", 0, 300, 50, 50);
  jump.AddComponent<Button>();
  // A button with a RawImage gives one item, its picture; the pause button above has none and
  // comes out as a panel.
  jump.AddComponent<RawImage>()->texture = {"JumpTex"};

  Object& hidden = Place("Hidden", 0, 0, 10, 10);
  hidden.AddComponent<Label>()->text = "never";
  // Hidden is switched off as an object and Off as a component: either switch alone must keep a
  // label out of the list.
  hidden.SetActive(false);
  auto* off = Place("Off", 0, 0, 10, 10).AddComponent<Label>();
  off->text = "off";
  off->SetEnabled(false);

  // Screen pictures outside a canvas come first; raw images outside any canvas
  // (route waypoints) are not drawn.
  Object& play = scene.CreateObject("PlayButton");
  play.AddComponent<Widget>();
  play.AddComponent<ScreenPicture>()->texture = {"PlayTex"};
  scene.CreateObject("Waypoint").AddComponent<RawImage>()->texture = {"Dot"};

  Frame();
  EXPECT_EQ(Describe(Build()),
            (std::vector<std::string>{"picture:PlayTex", "panel", "text:$10000", "panel", "text:II",
                                      "picture:JumpTex", "text:Buy this building\nfor $10000?"}));
  // Only the screen picture says it is one (a camera may hide them as a layer).
  std::vector<UiDrawItem> items = Build();
  EXPECT_TRUE(items[0].screenPicture);
  EXPECT_EQ(std::count_if(items.begin(), items.end(),
                          [](const UiDrawItem& i) { return i.screenPicture; }),
            1);
}

TEST_F(DrawList, ItemsCarryPixelsColoursAndTextSettings) {
  rt.Service<Screen>().SetSize(1920, 1080);  // canvas scale 1.5
  Object& o = Place("MessageText", 100, 50, 200, 40);
  auto* label = o.AddComponent<Label>();
  label->text = "Mission Completed! +$5000";
  label->fontSize = 20;
  label->alignment = "MiddleCenter";
  label->shadow = true;
  label->color = {1, 0.9f, 0, 1};
  Button* b = AddButton("GunButton", 0, 0, 10, 10, nullptr);
  b->color = {1, 1, 1, 1};
  b->interactable = false;
  Frame();
  std::vector<UiDrawItem> items = Build();
  ASSERT_EQ(items.size(), 2u);
  const UiDrawItem& text = items[0];
  EXPECT_EQ(text.kind, UiDrawItem::Kind::Text);
  // At scale 1.5 the label's {100, 50, 200, 40} becomes {150, 75, 300, 60}, and its font size 20
  // becomes 30 pixels.
  EXPECT_EQ(text.rect, (Rect{150, 75, 300, 60}));
  EXPECT_FLOAT_EQ(text.fontSizePx, 30);
  EXPECT_EQ(text.alignment, (TextAlignment{HAlign::Center, VAlign::Middle}));
  EXPECT_TRUE(text.shadow);
  EXPECT_EQ(text.color, (Color{1, 0.9f, 0, 1}));
  // A button that cannot be pressed greys out.
  EXPECT_LT(items[1].color.a, 1);
}

TEST_F(DrawList, SliderDrawsTrackFillAndHandleAtItsValue) {
  Object& o = Place("CameraSlider", 100, 100, 200, 20);
  auto* s = o.AddComponent<Slider>();
  // A quarter of the 200-pixel track: the fill is 50 wide, and the handle is centred on the fill's
  // end, at 100 + 50 = 150.
  s->value = 0.25f;
  Frame();
  std::vector<UiDrawItem> items = Build();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].rect, (Rect{100, 100, 200, 20}));
  EXPECT_EQ(items[1].rect, (Rect{100, 100, 50, 20}));
  EXPECT_FLOAT_EQ(items[2].rect.Center().x, 150);
}

TEST(LabelAlignment, NamesParse) {
  TextAlignment a;
  EXPECT_TRUE(ParseTextAlignment("LowerRight", &a));
  EXPECT_EQ(a, (TextAlignment{HAlign::Right, VAlign::Bottom}));
  EXPECT_TRUE(ParseTextAlignment("UpperCenter", &a));
  EXPECT_EQ(a, (TextAlignment{HAlign::Center, VAlign::Top}));
  // A name has to give both halves in a known spelling; "Upper" lacks the horizontal one.
  EXPECT_FALSE(ParseTextAlignment("Centre", &a));
  EXPECT_FALSE(ParseTextAlignment("Upper", &a));
}

TEST_F(DrawList, UnknownLabelAlignmentIsSaid) {
  Place("Text", 0, 0, 10, 10).AddComponent<Label>()->alignment = "Middle";
  Frame();
  // Named by its path, as every message names an object.
  EXPECT_EQ(rt.log.Count("Label on \"Canvas/Text\": unknown alignment \"Middle\""), 1);
}

}  // namespace
}  // namespace bt
