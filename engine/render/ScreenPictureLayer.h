#pragma once

#include "engine/core/Component.h"

namespace bt {

// The camera's layer that draws the screen-space pictures (the flat images with a
// hit test, such as the start screen's Play image). While the main camera carries
// a disabled one, those pictures are not drawn; the overhead camera sweep turns
// it off and on.
class ScreenPictureLayer : public Component {
 public:
  static constexpr const char* kTypeName = "ScreenPictureLayer";

  // False when the main camera has the layer switched off.
  static bool PicturesShown(Scene& scene);
};

}  // namespace bt
