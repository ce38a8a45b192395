#pragma once

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace bt {

// A flat picture drawn in screen space at its object's Widget rectangle (in
// screen pixels when no Canvas is above it). Game code asks it whether a screen
// position falls on it; it takes no part in pointer routing.
class ScreenPicture : public Component {
 public:
  static constexpr const char* kTypeName = "ScreenPicture";

  Texture texture;
  Color color;

  // Shown (enabled, object active) and the position lies on the picture.
  bool HitTest(Vec2 screenPos) const;
  Rect ScreenRect() const;

  void OnCreate() override;

 protected:
  void OnRemove() override;
};

}  // namespace bt
