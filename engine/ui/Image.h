#pragma once

#include "engine/core/Assets.h"
#include "engine/core/Component.h"

namespace bt {

// A solid panel (optionally textured) filling its Widget rectangle; shown while
// enabled. A shown panel with raycastTarget catches the pointer: widgets below
// it do not get the events (its parents that take pointer events do).
class Image : public Component {
 public:
  static constexpr const char* kTypeName = "Image";

  Color color;
  Texture texture;
  bool raycastTarget = true;
};

}  // namespace bt
