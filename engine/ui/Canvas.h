#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace bt {

class Screen;

// The root of a widget tree, covering the whole screen. Widgets below it are laid
// out in canvas units; the canvas scales them to the screen from its reference
// resolution, blending between matching the width and matching the height:
//   scale = 2 ^ lerp(log2(screenW / refW), log2(screenH / refH), match)
// so match 0 keeps the reference width across the screen, 1 the reference
// height, 0.5 (default) splits the difference on screens of another shape.
// Canvases draw in sortOrder (ties: scene order); later ones are on top.
class Canvas : public Component {
 public:
  static constexpr const char* kTypeName = "Canvas";

  Vec2 referenceResolution{1280, 720};
  float match = 0.5f;
  int sortOrder = 0;

  // Pixels per canvas unit.
  float Scale(const Screen& screen) const;

  void OnCreate() override;

 protected:
  void OnRemove() override;
};

}  // namespace bt
