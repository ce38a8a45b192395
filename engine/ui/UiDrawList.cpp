/*
 * Flattens the widget tree into one list of draw items, where a later item covers an earlier one.
 * BuildUiDrawList lets WalkUi visit the nodes back to front, and AddObject appends each node's
 * items in three passes: panels and pictures, then layers, then labels. The node's rectangle is
 * already in pixels; only font sizes and layer shapes still need its scale.
 */
#include "engine/ui/UiDrawList.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectLayer.h"
#include "engine/ui/ScreenPicture.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiScene.h"

namespace bt {

namespace {

UiDrawItem Item(UiDrawItem::Kind kind, Rect rect, Color color, std::string texture = {}) {
  UiDrawItem item;
  item.kind = kind;
  item.rect = rect;
  item.color = color;
  item.texture = std::move(texture);
  return item;
}

// A button or slider that is shown but cannot be used greys out its object.
bool LooksDisabled(const Object& o) {
  for (const Button* b : o.GetComponents<Button>()) {
    if (!b->interactable) return true;
  }
  for (const Slider* s : o.GetComponents<Slider>()) {
    if (!s->interactable) return true;
  }
  return false;
}

// The order of the three panels matters: the track, the fill over it, then the handle on top. For
// a rectangle at x 100, 200 wide and 20 high, with the value at 0.25, the fill is 50 wide and the
// handle spans 140 to 160. At either end of the range half the handle sticks out of the rectangle.
void AddSlider(const Slider& s, const Rect& r, bool dim, std::vector<UiDrawItem>& out) {
  auto shade = [dim](Color c) { return dim ? Dimmed(c) : c; };
  out.push_back(Item(UiDrawItem::Kind::Panel, r, shade(s.backgroundColor)));
  float t = s.NormalizedValue();
  out.push_back(
      Item(UiDrawItem::Kind::Panel, {r.x, r.y, r.width * t, r.height}, shade(s.fillColor)));
  float handle = r.height;
  out.push_back(Item(UiDrawItem::Kind::Panel,
                     {r.x + r.width * t - handle * 0.5f, r.y, handle, r.height},
                     shade(s.handleColor)));
}

void AddObject(const UiNode& node, std::vector<UiDrawItem>& out) {
  const Object& o = *node.object;
  const Rect& r = node.frame.rect;
  // One unusable button or slider dims the object's images, buttons and sliders together; screen
  // pictures, layer shapes and labels keep their own colours.
  bool dim = LooksDisabled(o);
  auto shade = [dim](Color c) { return dim ? Dimmed(c) : c; };
  bool hasPicture = o.GetComponent<Image>() || o.GetComponent<RawImage>();
  for (const auto& c : o.Components()) {
    if (!c->Enabled()) continue;
    Component* comp = c.get();
    if (auto* image = dynamic_cast<Image*>(comp)) {
      out.push_back(Item(UiDrawItem::Kind::Panel, r, shade(image->color), image->texture.name));
    } else if (auto* raw = dynamic_cast<RawImage*>(comp)) {
      out.push_back(Item(UiDrawItem::Kind::Picture, r, shade(raw->color), raw->texture.name));
    } else if (auto* picture = dynamic_cast<ScreenPicture*>(comp)) {
      out.push_back(Item(UiDrawItem::Kind::Picture, r, picture->color, picture->texture.name));
      out.back().screenPicture = true;
    } else if (auto* button = dynamic_cast<Button*>(comp)) {
      // Next to an Image or RawImage this panel could cover the picture, depending on component
      // order.
      if (!hasPicture) out.push_back(Item(UiDrawItem::Kind::Panel, r, shade(button->color)));
    } else if (auto* slider = dynamic_cast<Slider*>(comp)) {
      AddSlider(*slider, r, dim, out);
    }
  }
  // A layer's shapes lie over the object's own panel, whatever the components' order.
  for (const RectLayer* layer : o.GetComponents<RectLayer>()) {
    if (layer->Enabled()) layer->AddDrawItems(r, node.frame.scale, out);
  }
  for (const Label* label : o.GetComponents<Label>()) {
    if (!label->Enabled()) continue;
    UiDrawItem item = Item(UiDrawItem::Kind::Text, r, label->color);
    item.text = label->text;
    // Font size 20 at 1.5 pixels per canvas unit gives 30 pixels.
    item.fontSizePx = label->fontSize * node.frame.scale;
    item.alignment = label->Alignment();
    item.shadow = label->shadow;
    out.push_back(std::move(item));
  }
}

}  // namespace

std::vector<UiDrawItem> BuildUiDrawList(Scene& scene, const Screen& screen) {
  std::vector<UiDrawItem> out;
  WalkUi(scene, screen, [&](const UiNode& node) { AddObject(node, out); });
  return out;
}

}  // namespace bt
