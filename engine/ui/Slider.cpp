/*
 * Keeps a slider's value in range and turns a pointer's x into a value; both ways of changing it
 * end in SetValue.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/ui/Widget.h"

namespace bt {

float Slider::Value() const {
  return Clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
}

void Slider::SetValue(float v) {
  float next = Clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  if (next == value) return;
  // Stored before the listeners run, so one that reads Value() gets the new value.
  value = next;
  onValueChanged_.Invoke(next);
}

float Slider::NormalizedValue() const {
  if (maxValue == minValue) return 0;
  // A reversed range works too: from 10 to 0, value 8 gives (8 - 10) / (0 - 10) = 0.2.
  return Clamp01((Value() - minValue) / (maxValue - minValue));
}

void Slider::SetValueFromPointer(Vec2 screenPos) {
  const Widget* w = GetObject().GetComponent<Widget>();
  if (!w) return;
  Rect r = w->ScreenRect();
  if (r.width <= 0) return;
  float t = Clamp01((screenPos.x - r.x) / r.width);
  SetValue(Lerp(minValue, maxValue, t));
}

}  // namespace bt
