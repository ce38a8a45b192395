#pragma once

#include "engine/core/Component.h"

namespace bt {

struct PointerEvent;

// The HUD's fire button: reports whether a finger is down on it.
class GunButton : public Component {
 public:
  static constexpr const char* kTypeName = "GunButton";

  // --- steps: the widget's pointer events ---
  void OnPointerDown(const PointerEvent& event) override;
  // The release reaches the widget that got the press, wherever the finger is then.
  void OnPointerUp(const PointerEvent& event) override;
};

}  // namespace bt
