/*
 * Turns script steps into events pushed to the runtime's Input, and reads the place and the text
 * of widgets from their objects. Positions go through in screen pixels as given. Nothing here runs
 * a frame: the caller must run one between a press and its release if the game is to see the
 * press.
 */
#include "app/scenario/GameBridge.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScreenPicture.h"
#include "engine/ui/Widget.h"

namespace bt::bridge {

// The picture is tried first, so an object with both components gives the picture's centre. On
// false `centre` is unchanged.
bool WidgetCentre(Runtime&, Object& object, Vec2& centre) {
  // A screen picture places itself; other widgets through their anchored rect.
  if (auto* picture = object.GetComponent<ScreenPicture>()) {
    centre = picture->ScreenRect().Center();
    return true;
  }
  if (auto* widget = object.GetComponent<Widget>()) {
    centre = widget->ScreenRect().Center();
    return true;
  }
  return false;
}

// The object's own label wins over one below it.
bool LabelText(Object& object, std::string& text) {
  Label* label = object.GetComponent<Label>();
  if (!label) label = object.GetComponentInChildren<Label>(true);
  if (!label) return false;
  text = label->text;
  return true;
}

// Taps are a finger, as on the phone: a finger enters a widget when it touches and
// leaves when it lifts, which the on-screen controls rely on.
void FingerDown(Runtime& rt, int finger, Vec2 position) {
  rt.Service<Input>().PushTouch(finger, TouchPhase::Began, position);
}

void FingerUp(Runtime& rt, int finger, Vec2 position) {
  rt.Service<Input>().PushTouch(finger, TouchPhase::Ended, position);
}

void Touch(Runtime& rt, int id, TouchStep step, Vec2 position) {
  TouchPhase phase = step == TouchStep::Begin  ? TouchPhase::Began
                     : step == TouchStep::Move ? TouchPhase::Moved
                     : step == TouchStep::End  ? TouchPhase::Ended
                                               : TouchPhase::Canceled;
  rt.Service<Input>().PushTouch(id, phase, position);
}

void Mouse(Runtime& rt, MouseStep step, Vec2 position) {
  Input& in = rt.Service<Input>();
  if (step == MouseStep::Move) {
    in.PushMouseMove(position);
  } else {
    in.PushMouseButton(step == MouseStep::Down, position);
  }
}

// KeyFromName answers None for an unknown name, and then nothing is pushed. The type needs its
// bt:: because inside this namespace Key is the function.
bool Key(Runtime& rt, const std::string& name, bool down) {
  bt::Key key = KeyFromName(name);
  if (key == bt::Key::None) return false;
  rt.Service<Input>().PushKey(key, down);
  return true;
}

// The axis name is passed on unchecked; the runner admits only Vertical and Horizontal before it
// calls.
void HoldAxis(Runtime& rt, const std::string& axis, float value) {
  rt.Service<Input>().SetAxisOverride(axis, value);
}

void ControllerAxis(Runtime& rt, const std::string& axis, float value) {
  rt.Service<Input>().SetControllerAxis(axis, value);
}

}  // namespace bt::bridge
