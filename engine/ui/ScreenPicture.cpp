/*
 * Keeps a screen picture on the scene's UiScene list from creation to removal, and answers hit
 * tests from the Widget on the same object, looked up afresh at each call.
 */
#include "engine/ui/ScreenPicture.h"

#include "engine/core/Runtime.h"
#include "engine/ui/UiScene.h"
#include "engine/ui/Widget.h"

namespace bt {

Rect ScreenPicture::ScreenRect() const {
  const Widget* w = GetObject().GetComponent<Widget>();
  // The empty rectangle contains no position, so HitTest is false without a Widget.
  return w ? w->ScreenRect() : Rect{};
}

bool ScreenPicture::HitTest(Vec2 screenPos) const {
  return IsActiveAndEnabled() && ScreenRect().Contains(screenPos);
}

void ScreenPicture::OnCreate() {
  if (!GetObject().GetComponent<Widget>()) {
    Rt().log.Error("ScreenPicture on \"" + GetObject().Path() +
                   "\" has no Widget to place it on screen; it will never be hit");
  }
  GetScene().Extension<UiScene>().Add(*this);
}

void ScreenPicture::OnRemove() {
  if (auto* ui = GetScene().FindExtension<UiScene>()) ui->Drop(*this);
}

}  // namespace bt
