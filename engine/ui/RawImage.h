#pragma once

#include "engine/core/Assets.h"
#include "engine/core/Component.h"

namespace bt {

// A picture filling its Widget rectangle; shown while enabled. It lets the
// pointer through unless raycastTarget is set.
class RawImage : public Component {
 public:
  static constexpr const char* kTypeName = "RawImage";

  Texture texture;
  Color color;
  bool raycastTarget = false;
};

}  // namespace bt
