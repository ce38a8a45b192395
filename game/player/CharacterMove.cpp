#include "game/player/CharacterMove.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneErrors.h"
#include "engine/input/Input.h"
#include "engine/kits/character/ThirdPersonCharacter.h"
#include "engine/services/AppConfig.h"

namespace bt {

ThirdPersonCharacter* CharacterMove::Character() const {
  return character_.Get();
}

void CharacterMove::OnSceneStart() {
  character_ = OwnOrSwitchOff<ThirdPersonCharacter>(*this);
}

// The motor takes its moves in the physics step, as the player's own control
// gives them; a move given in the frame step would be undone by that control's
// next one.
void CharacterMove::OnPhysicsStep() {
  const Vec3 p = Cube->Position();
  if (!TestKeysOn(Rt().FindService<AppConfig>()) || !Rt().Service<Input>().GetKey(Key::N)) return;
  if (ThirdPersonCharacter* character = character_.Get())
    character->Move(p * 100, false, false, -p);
}

}  // namespace bt
