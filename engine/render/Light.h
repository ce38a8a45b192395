#pragma once

#include "engine/core/Assets.h"
#include "engine/core/Component.h"

namespace bt {

// The sun: a directional light shining along its object's forward axis. The first
// enabled one on an active object lights the scene; without one a default
// afternoon sun does.
class Light : public Component {
 public:
  static constexpr const char* kTypeName = "Light";

  Color color{1, 0.96f, 0.88f, 1};
  float intensity = 1;
  // Light that reaches surfaces facing away from the sun (sky fill).
  Color ambient{0.42f, 0.46f, 0.52f, 1};
  bool shadows = true;
};

}  // namespace bt
