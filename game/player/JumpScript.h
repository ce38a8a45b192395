#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace bt {

class ScreenPicture;

// Turns touches on the jump picture into presses and releases of the virtual button "Jump".
class JumpScript : public Component {
 public:
  static constexpr const char* kTypeName = "JumpScript";

  Ref<ScreenPicture> JumpButton;  // the jump picture

  void OnFrame() override;
};

}  // namespace bt
