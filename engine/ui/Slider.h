#pragma once

#include <functional>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Listeners.h"

namespace bt {

// A horizontal slider from minValue (left) to maxValue (right). Pressing or
// dragging on it with the pointer moves the value to the pointer.
class Slider : public Component {
 public:
  static constexpr const char* kTypeName = "Slider";

  float minValue = 0;
  float maxValue = 1;
  // A scene file sets it directly (no change event); game code uses SetValue.
  float value = 0;
  bool interactable = true;
  Color backgroundColor{0.25f, 0.25f, 0.25f, 0.8f};
  Color fillColor{0.45f, 0.7f, 1.0f, 1};
  Color handleColor{1, 1, 1, 1};

  float Value() const;
  // Clamps to [minValue, maxValue]; the listeners hear the new value only when
  // it differs from the old one.
  void SetValue(float v);
  // The value at a screen position over the slider's rectangle.
  void SetValueFromPointer(Vec2 screenPos);
  // Where the value sits between minValue and maxValue, 0..1.
  float NormalizedValue() const;

  void AddListener(std::function<void(float)> listener) {
    onValueChanged_.Add(std::move(listener));
  }
  void RemoveAllListeners() { onValueChanged_.Clear(); }

 private:
  ListenerList<float> onValueChanged_;
};

}  // namespace bt
