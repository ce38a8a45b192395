#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"

namespace bt {

// A vehicle component whose scene lacks something it needs says so once,
// naming its object, and switches itself off rather than failing every frame.
inline void SwitchOffForScene(Component& component, std::string_view what) {
  component.Rt().log.Error(std::string(component.Type().name) + " on \"" +
                           component.GetObject().Path() + "\": " + std::string(what) +
                           "; switched off");
  component.SetEnabled(false);
}

}  // namespace bt
