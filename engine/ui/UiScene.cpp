/*
 * Keeps the scene's canvases and screen pictures in two lists and walks the widget tree from them.
 * Add and Drop leave the lists in joining order; each walk filters and sorts copies, so sortOrder
 * and active states may change between walks without telling UiScene. WalkBelow hands each
 * parent's rectangle and scale down to its children, which spares a climb to the canvas for every
 * object. The lists hold plain pointers, so a visitor must not destroy canvases or pictures still
 * to be visited.
 */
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
    // An inactive child cuts off its whole subtree. A nested canvas is passed over because WalkUi
    // starts from it separately, and it would be visited twice otherwise.
    if (!child->ActiveInHierarchy() || child->GetComponent<Canvas>()) continue;
    // Each child starts from the parent's frame, not its sibling's; one without a Widget passes it
    // on unchanged.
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

namespace {

// A stable sort that allocates nothing (std::stable_sort takes a buffer from
// the heap); the lists are a handful of canvases or pictures.
template <class T, class Less>
void InsertionSort(std::vector<T>& list, Less less) {
  for (size_t i = 1; i < list.size(); ++i) {
    for (size_t j = i; j > 0 && less(list[j], list[j - 1]); --j) std::swap(list[j], list[j - 1]);
  }
}

}  // namespace

std::vector<Canvas*> UiScene::CanvasesInDrawOrder() const {
  std::vector<Canvas*> shown;
  CanvasesInDrawOrder(shown);
  return shown;
}

void UiScene::CanvasesInDrawOrder(std::vector<Canvas*>& shown) const {
  shown.clear();
  for (Canvas* c : canvases_) {
    if (c->IsActiveAndEnabled()) shown.push_back(c);
  }
  InsertionSort(shown, [](const Canvas* a, const Canvas* b) {
    if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
    return a->GetObject().Sequence() < b->GetObject().Sequence();
  });
}

void WalkUi(Scene& scene, const Screen& screen, const std::function<void(const UiNode&)>& visit) {
  UiScene* ui = scene.FindExtension<UiScene>();
  if (!ui) return;
  std::vector<ScreenPicture*> ownLoose;
  std::vector<Canvas*> ownCanvases;
  // Read before the flag is set below: an inner walk that took the kept lists would clear the one
  // the outer walk is looping over.
  const bool outer = !ui->walking_;
  std::vector<ScreenPicture*>& loose = outer ? ui->walkLoose_ : ownLoose;
  std::vector<Canvas*>& canvases = outer ? ui->walkCanvases_ : ownCanvases;
  struct Walking {
    UiScene* ui;
    bool outer;
    // Runs on every way out, also when visit throws. An inner walk leaves the flag alone because
    // the outer one is still going.
    ~Walking() {
      if (outer) ui->walking_ = false;
    }
  } walking{ui, outer};
  ui->walking_ = true;
  loose.clear();
  for (ScreenPicture* p : ui->Pictures()) {
    if (p->GetObject().ActiveInHierarchy() && !p->GetObject().GetComponentInParent<Canvas>())
      loose.push_back(p);
  }
  InsertionSort(loose, [](const ScreenPicture* a, const ScreenPicture* b) {
    return a->GetObject().Sequence() < b->GetObject().Sequence();
  });
  // Two pictures on one object would get it visited, and all its items drawn, twice. std::unique
  // only drops neighbours, so this has to follow the sort.
  loose.erase(std::unique(loose.begin(), loose.end(),
                          [](const ScreenPicture* a, const ScreenPicture* b) {
                            return &a->GetObject() == &b->GetObject();
                          }),
              loose.end());
  for (ScreenPicture* p : loose) visit({&p->GetObject(), FrameOf(p->GetObject(), screen)});

  ui->CanvasesInDrawOrder(canvases);
  for (Canvas* canvas : canvases)
    WalkBelow(canvas->GetObject(), {screen.Bounds(), canvas->Scale(screen)}, screen, visit);
}

}  // namespace bt
