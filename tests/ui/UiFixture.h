#pragma once

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Ui.h"
#include "engine/ui/Widget.h"

namespace bt {

// Writes down the pointer events its object hears, as "down:Name".
struct PointerLog : Component {
  static constexpr const char* kTypeName = "PointerLog";
  static inline std::vector<std::string> lines;
  void Note(const char* what) { lines.push_back(std::string(what) + ":" + GetObject().Name()); }
  void OnPointerDown(const PointerEvent&) override { Note("down"); }
  void OnPointerUp(const PointerEvent&) override { Note("up"); }
  void OnPointerEnter(const PointerEvent&) override { Note("enter"); }
  void OnPointerLeave(const PointerEvent&) override { Note("leave"); }
};

// A runtime with widgets on a 1280x720 screen, where one canvas unit is one pixel.
class UiFixture {
 public:
  UiFixture() : scene(rt.NewEmptyScene()) {
    rt.log.SetQuiet(true);
    InstallUi(rt);
    rt.Service<Screen>().SetSize(1280, 720);
    canvasObject = &scene.CreateObject("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
    PointerLog::lines.clear();
  }

  Input& In() { return rt.Service<Input>(); }
  void Frame() { rt.Frame(Runtime::kHeadlessFrame); }

  // A widget with its top-left corner at (x, y), in pixels.
  Object& Place(const std::string& name, float x, float y, float w, float h,
                Object* parent = nullptr) {
    Object& o = scene.CreateObject(name, parent ? parent : canvasObject);
    auto* widget = o.AddComponent<Widget>();
    widget->anchorMin = widget->anchorMax = widget->pivot = {0, 0};
    widget->anchoredPosition = {x, y};
    widget->size = {w, h};
    return o;
  }

  // A button that counts its clicks.
  Button* AddButton(const std::string& name, float x, float y, float w, float h, int* clicks,
                    Object* parent = nullptr) {
    Object& o = Place(name, x, y, w, h, parent);
    auto* b = o.AddComponent<Button>();
    if (clicks) b->AddListener([clicks] { ++*clicks; });
    return b;
  }

  void MouseDown(Vec2 p) {
    In().PushMouseMove(p);
    In().PushMouseButton(true, p);
    Frame();
  }
  void MouseUp(Vec2 p) {
    In().PushMouseMove(p);
    In().PushMouseButton(false, p);
    Frame();
  }

  Runtime rt;
  Scene& scene;
  Object* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace bt
