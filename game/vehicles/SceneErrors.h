#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"

namespace bt {

// "Parent/Child/Object", the way the scene file and the scripts name it.
inline std::string ScenePathOf(const Object& object) {
  std::string path = object.Name();
  for (const Object* up = object.Parent(); up; up = up->Parent()) path = up->Name() + "/" + path;
  return path;
}

// A vehicle component whose scene lacks something it needs says so once,
// naming its object, and switches itself off rather than failing every frame.
inline void SwitchOffForScene(Component& component, std::string_view what) {
  component.Rt().log.Error(std::string(component.Type().name) + " on \"" +
                           ScenePathOf(component.GetObject()) + "\": " + std::string(what) +
                           "; switched off");
  component.SetEnabled(false);
}

}  // namespace bt
