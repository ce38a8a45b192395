#pragma once

#include <functional>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/ui/Listeners.h"

namespace bt {

// A pressable widget. A click is a pointer that went down on the button and
// came up while still over it; the button must be interactable at both moments
// (a button that is not interactable lets the pointer through to what lies
// below). Without an Image or RawImage on its object it draws as a panel of
// `color`; with one, that picture is its look and hiding the picture hides (and
// disables) the button.
class Button : public Component {
 public:
  static constexpr const char* kTypeName = "Button";

  bool interactable = true;
  Color color{0.85f, 0.85f, 0.85f, 1};

  void AddListener(std::function<void()> listener) { onClick_.Add(std::move(listener)); }
  void RemoveAllListeners() { onClick_.Clear(); }
  int ListenerCount() const { return onClick_.Count(); }

  // Runs the listeners, as a click does, if the button is interactable and
  // shown (the console and tests press buttons this way).
  void Click();

 private:
  ListenerList<> onClick_;
};

// A colour as drawn for a widget that cannot be used right now.
Color Dimmed(Color c);

}  // namespace bt
