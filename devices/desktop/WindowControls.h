#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Bindings.h"

namespace bt {

class Input;

// The axes of a controller in the standard layout (sticks: −1..1, x right and
// y down as the pad reports them; triggers 0..1).
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };

// What the window's keys and game controllers do, by the bindings (the
// configuration file's, engine/input/Bindings.h): a held key or pad input holds
// its control's first shown widget down, as a finger would; the move sticks set
// the "Horizontal" and "Vertical" axes; the look stick drags a finger across the
// look pad. Input from SDL is turned into these calls by the window
// (DesktopDevices); tests may call them directly.
class WindowControls {
 public:
  // Holds a widget by name under a touch id, or lifts that touch; false when the
  // widget is not shown (nothing was pressed).
  using PressWidget = std::function<bool(const std::string& widget, int touchId, bool down)>;
  // The centre of a shown widget, false when it is not shown.
  using WidgetCentre = std::function<bool(const std::string& widget, Vec2* centre)>;

  // The touch ids the controls use; fingers and the mouse stay below them.
  static constexpr int kFirstTouch = 100;
  static constexpr int kControlTouchBase = 200;  // one per control
  static constexpr int kLookTouchBase = 180;     // two, taking turns

  WindowControls(Input& input, InputBindings bindings, PressWidget press, WidgetCentre centre);

  const InputBindings& Bindings() const { return bindings_; }

  void Key(bt::Key key, bool down);
  void PadButton(PadInput button, bool down);
  void PadAxisMoved(PadAxis axis, float value);
  // Lets go of everything the controllers hold (a pad unplugged, focus lost).
  void ReleasePads();
  // Once a frame, before the frame of `seconds`: the look stick's drag.
  void Frame(float seconds);

 private:
  struct Held {
    std::vector<int> holders;  // the keys and pad inputs holding it
    bool pressed = false;      // one of its widgets is held down
  };
  void Hold(const ControlBinding& control, int holder, bool down);
  void PadInputHeld(PadInput input, bool held);
  void UpdateMoveAxes();
  Vec2 Stick(PadStick stick) const;
  void EndLook();

  Input& input_;
  InputBindings bindings_;
  PressWidget press_;
  WidgetCentre centre_;
  std::vector<Held> held_;  // per control
  float axes_[6] = {};
  float horizontal_ = 0, vertical_ = 0;  // as last set
  bool padHeld_[static_cast<int>(PadInput::Count)] = {};
  // The look stick's finger: which of its two ids, where it is, whether down.
  int lookTouch_ = kLookTouchBase;
  bool lookDown_ = false;
  Vec2 lookStart_, lookAt_;
};

}  // namespace bt
