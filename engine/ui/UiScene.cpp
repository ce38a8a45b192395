#include "engine/ui/UiScene.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "engine/ui/ScreenPicture.h"

namespace bt {

namespace {

template <class T>
void AddOnce(std::vector<T*>& list, T& item) {
  if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}

template <class T>
void DropFrom(std::vector<T*>& list, T& item) {
  list.erase(std::remove(list.begin(), list.end(), &item), list.end());
}

void WalkBelow(Object& object, const UiFrame& frame, const Screen& screen,
               const std::function<void(const UiNode&)>& visit) {
  visit({&object, frame});
  for (Object* child : object.Children()) {
    if (!child->ActiveInHierarchy() || child->GetComponent<Canvas>()) continue;
    UiFrame childFrame = frame;
    if (const Widget* w = child->GetComponent<Widget>())
      childFrame.rect = w->Place(frame.rect, frame.scale);
    WalkBelow(*child, childFrame, screen, visit);
  }
}

}  // namespace

void UiScene::Add(Canvas& canvas) {
  AddOnce(canvases_, canvas);
}
void UiScene::Drop(Canvas& canvas) {
  DropFrom(canvases_, canvas);
}
void UiScene::Add(ScreenPicture& picture) {
  AddOnce(pictures_, picture);
}
void UiScene::Drop(ScreenPicture& picture) {
  DropFrom(pictures_, picture);
}

std::vector<Canvas*> UiScene::CanvasesInDrawOrder() const {
  std::vector<Canvas*> shown;
  for (Canvas* c : canvases_) {
    if (c->IsActiveAndEnabled()) shown.push_back(c);
  }
  std::stable_sort(shown.begin(), shown.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
    return a->GetObject().Sequence() < b->GetObject().Sequence();
  });
  return shown;
}

void WalkUi(Scene& scene, const Screen& screen, const std::function<void(const UiNode&)>& visit) {
  UiScene* ui = scene.FindExtension<UiScene>();
  if (!ui) return;
  std::vector<ScreenPicture*> loose;
  for (ScreenPicture* p : ui->Pictures()) {
    if (p->GetObject().ActiveInHierarchy() && !p->GetObject().GetComponentInParent<Canvas>())
      loose.push_back(p);
  }
  std::stable_sort(loose.begin(), loose.end(), [](const ScreenPicture* a, const ScreenPicture* b) {
    return a->GetObject().Sequence() < b->GetObject().Sequence();
  });
  loose.erase(std::unique(loose.begin(), loose.end(),
                          [](const ScreenPicture* a, const ScreenPicture* b) {
                            return &a->GetObject() == &b->GetObject();
                          }),
              loose.end());
  for (ScreenPicture* p : loose) visit({&p->GetObject(), FrameOf(p->GetObject(), screen)});

  for (Canvas* canvas : ui->CanvasesInDrawOrder())
    WalkBelow(canvas->GetObject(), {screen.Bounds(), canvas->Scale(screen)}, screen, visit);
}

}  // namespace bt
