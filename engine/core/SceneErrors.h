#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace bt {

// A component whose scene lacks something it needs says so once, in one
// wording for the whole game ("<type> on "<object>": <what>; switched off"),
// and switches itself off rather than failing every frame.
inline void SwitchOffForScene(Component& component, std::string_view what) {
  component.Rt().log.Error(std::string(component.Type().name) + " on \"" +
                           component.GetObject().Path() + "\": " + std::string(what) +
                           "; switched off");
  component.SetEnabled(false);
}

// The component of type T on the component's own object; without one, the
// component switches off for its scene and nullptr comes back.
template <class T>
T* OwnOrSwitchOff(Component& component) {
  T* own = component.GetObject().template GetComponent<T>();
  if (!own) SwitchOffForScene(component, std::string("no ") + T::kTypeName + " on its own object");
  return own;
}

}  // namespace bt
