#pragma once

#include "engine/core/Component.h"

namespace bt {

// One of the helicopter's six control buttons: while a finger is on it, its
// entry of HelicopterControls.ControlBools is set. The button is told apart by
// its object's name, "Helicopter1" to "Helicopter6".
class ButtonScript : public Component {
 public:
  static constexpr const char* kTypeName = "ButtonScript";

  void OnSceneStart() override;
  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;
};

}  // namespace bt
