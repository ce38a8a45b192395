#pragma once

#include "engine/core/Component.h"

namespace bt {

// The ears of the scene, usually on the camera. The first enabled listener on an
// active object (in the order they were created) is the one that hears.
class AudioListener : public Component {
 public:
  static constexpr const char* kTypeName = "AudioListener";

  void OnCreate() override;

 protected:
  void OnRemove() override;
};

}  // namespace bt
