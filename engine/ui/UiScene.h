#pragma once

#include <functional>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/Widget.h"

namespace bt {

class Canvas;
class ScreenPicture;
class Screen;

// The scene's widget roots: canvases and screen pictures join when they are
// created and leave when removed, so drawing and pointer routing never search
// the whole scene.
class UiScene : public SceneExtension {
 public:
  explicit UiScene(Scene&) {}

  void Add(Canvas& canvas);
  void Drop(Canvas& canvas);
  void Add(ScreenPicture& picture);
  void Drop(ScreenPicture& picture);

  // Shown canvases, back to front: sortOrder, then scene order.
  std::vector<Canvas*> CanvasesInDrawOrder() const;
  const std::vector<ScreenPicture*>& Pictures() const { return pictures_; }

 private:
  std::vector<Canvas*> canvases_;
  std::vector<ScreenPicture*> pictures_;
};

// An object of the widget tree with the rectangle its widgets fill.
struct UiNode {
  Object* object = nullptr;
  UiFrame frame;
};

// Every object that may show widgets, back to front: screen pictures outside any
// canvas first (scene order), then each shown canvas's object and its active
// descendants depth first, in child order. A canvas below another canvas is a
// root of its own and is visited in its own turn.
void WalkUi(Scene& scene, const Screen& screen, const std::function<void(const UiNode&)>& visit);

}  // namespace bt
