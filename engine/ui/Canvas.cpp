/*
 * Works out a canvas's scale and enters the canvas in its scene's UiScene on creation, taking it
 * out on removal.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/ui/Screen.h"
#include "engine/ui/UiScene.h"

namespace bt {

float Canvas::Scale(const Screen& screen) const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  // With the default reference and match, a 2560x720 screen gives 1 and 0, so the scale is 2^0.5,
  // about 1.41.
  float byWidth = std::log2(static_cast<float>(screen.Width()) / referenceResolution.x);
  float byHeight = std::log2(static_cast<float>(screen.Height()) / referenceResolution.y);
  return std::exp2(Lerp(byWidth, byHeight, match));
}

void Canvas::OnCreate() {
  GetScene().Extension<UiScene>().Add(*this);
}

void Canvas::OnRemove() {
  if (auto* ui = GetScene().FindExtension<UiScene>()) ui->Drop(*this);
}

}  // namespace bt
