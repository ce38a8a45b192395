/*
 * Wires the widget system into a runtime and into the registries behind scene files. InstallUi
 * works on one Runtime, giving it a Screen and the pointer hook, while RegisterUiComponents fills
 * the shared name catalog and component registry. The text given to each Field is the key tied to
 * that member, so renaming one has to go together with the scene files that set it.
 */
#include "engine/ui/Ui.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/PointerRouting.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectLayer.h"
#include "engine/ui/Screen.h"
#include "engine/ui/ScreenPicture.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Widget.h"

namespace bt {

void InstallUi(Runtime& rt) {
  InstallInput(rt);
  // The Screen doubles as the mark that this already ran: a second call keeps the present one with
  // its size and does not add the hook again, which would run RoutePointers twice in a Pointer
  // phase.
  if (rt.FindService<Screen>()) return;
  rt.Provide(std::make_unique<Screen>());
  rt.AddHook(Phase::Pointer, RoutePointers);
}

void RegisterUiComponents() {
  // Alignment is given by name, so the catalog holds a check for one name and a list of the names.
  // The two are written separately and have to agree.
  NameCatalogs::Instance().Define(catalog::kTextAlignment,
                                  {"text alignment",
                                   [](std::string_view name) {
                                     // ParseTextAlignment needs somewhere to write its result;
                                     // only its yes or no matters here.
                                     TextAlignment unused;
                                     return ParseTextAlignment(name, &unused);
                                   },
                                   [] {
                                     std::vector<std::string> names;
                                     // Row then column gives nine names, from UpperLeft,
                                     // UpperCenter and UpperRight down to LowerRight.
                                     for (const char* row : {"Upper", "Middle", "Lower"}) {
                                       for (const char* column : {"Left", "Center", "Right"}) {
                                         names.push_back(std::string(row) + column);
                                       }
                                     }
                                     return names;
                                   }});
  auto& r = ComponentRegistry::Instance();
  r.Register<Canvas>({Field("referenceResolution", &Canvas::referenceResolution),
                      Field("match", &Canvas::match), Field("sortOrder", &Canvas::sortOrder)});
  r.Register<Widget>({Field("anchorMin", &Widget::anchorMin),
                      Field("anchorMax", &Widget::anchorMax), Field("pivot", &Widget::pivot),
                      Field("anchoredPosition", &Widget::anchoredPosition),
                      Field("size", &Widget::size)});
  // The alignment field is tied to the catalog defined above by the same key.
  r.Register<Label>({Field("text", &Label::text), Field("fontSize", &Label::fontSize),
                     Field("color", &Label::color),
                     Field("alignment", &Label::alignment).Names(catalog::kTextAlignment),
                     Field("shadow", &Label::shadow)});
  r.Register<Button>(
      {Field("interactable", &Button::interactable), Field("color", &Button::color)});
  r.Register<Slider>({Field("minValue", &Slider::minValue), Field("maxValue", &Slider::maxValue),
                      Field("value", &Slider::value), Field("interactable", &Slider::interactable),
                      Field("backgroundColor", &Slider::backgroundColor),
                      Field("fillColor", &Slider::fillColor),
                      Field("handleColor", &Slider::handleColor)});
  r.Register<Image>({Field("color", &Image::color), Field("texture", &Image::texture),
                     Field("raycastTarget", &Image::raycastTarget)});
  r.Register<RawImage>({Field("texture", &RawImage::texture), Field("color", &RawImage::color),
                        Field("raycastTarget", &RawImage::raycastTarget)});
  // The shapes are the game's to fill; the scene sets the scale.
  r.Register<RectLayer>({Field("zoom", &RectLayer::zoom)});
  r.Register<ScreenPicture>(
      {Field("texture", &ScreenPicture::texture), Field("color", &ScreenPicture::color)});
}

}  // namespace bt
