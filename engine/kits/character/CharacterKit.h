#pragma once

#include <string>

#include "engine/core/Math.h"

namespace bt {

class Object;
class Scene;

// Lets scene files name ThirdPersonCharacter and ThirdPersonUserControl.
void RegisterCharacterComponents();

// A ready-made walking character (demo scenes, tests): a 1.8 m capsule on a
// 70 kg body with frozen rotation, the motor and the user control.
Object& BuildCharacter(Scene& scene, const std::string& name, Vec3 feet);

}  // namespace bt
