#pragma once

#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/ui/Label.h"
#include "engine/ui/Rect.h"

namespace bt {

class Scene;
class Screen;

// One thing the renderer draws over the 3D view.
struct UiDrawItem {
  enum class Kind { Panel, Picture, Text };
  Kind kind = Kind::Panel;
  Rect rect;  // pixels, top-left origin
  Color color;
  std::string texture;  // Panel (optional) and Picture
  std::string text;     // Text; "\n" breaks lines
  float fontSizePx = 0;
  TextAlignment alignment;
  bool shadow = false;
  // Drawn by a ScreenPicture (a camera can hide the screen pictures as a layer).
  bool screenPicture = false;
};

// The shown widgets of the scene, back to front (see WalkUi for the order). On
// each object: its panels and pictures in component order, then the shapes of
// its RectLayer, then its labels; then its children. A button without an Image
// or RawImage is a panel of its colour; a slider is a track, a fill and a handle.
// Buttons and sliders that are not interactable draw dimmed (their object's
// pictures too).
std::vector<UiDrawItem> BuildUiDrawList(Scene& scene, const Screen& screen);

}  // namespace bt
