#pragma once

#include <functional>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/Widget.h"

namespace bt {

class Canvas;
class ScreenPicture;
class Screen;
struct UiNode;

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
  // The same into a list the caller keeps (no allocation once it is big enough).
  void CanvasesInDrawOrder(std::vector<Canvas*>& shown) const;
  const std::vector<ScreenPicture*>& Pictures() const { return pictures_; }

 private:
  friend void WalkUi(Scene& scene, const Screen& screen,
                     const std::function<void(const UiNode&)>& visit);
  std::vector<Canvas*> canvases_;
  std::vector<ScreenPicture*> pictures_;
  // WalkUi's lists, kept from walk to walk (the pointer routing walks every
  // frame a finger is down); a walk started inside a walk uses lists of its own.
  std::vector<Canvas*> walkCanvases_;
  std::vector<ScreenPicture*> walkLoose_;
  bool walking_ = false;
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
