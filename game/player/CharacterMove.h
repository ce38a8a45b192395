#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace bt {

class ThirdPersonCharacter;

// A test mover: while N is held it walks the character toward a marker's position.
class CharacterMove : public Component {
 public:
  static constexpr const char* kTypeName = "CharacterMove";

  Ref<Object> Cube;  // the marker whose world position steers the move

  // The third-person motor on this object, taken when the component starts.
  ThirdPersonCharacter* Character() const;

  void OnSceneStart() override;
  void OnPhysicsStep() override;

 private:
  Ref<ThirdPersonCharacter> character_;
};

}  // namespace bt
