#include "game/player/JumpScript.h"

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/ui/ScreenPicture.h"

namespace bt {

// A press where a touch begins on the picture, a release where one ends on it: a
// touch that slides off before it lifts leaves "Jump" held until a later one
// ends on the picture. (The window feeds the mouse in as a touch too.)
void JumpScript::OnFrame() {
  const Input& input = Rt().Service<Input>();
  VirtualInput& buttons = Rt().Service<VirtualInput>();
  for (const Touch& touch : input.Touches()) {
    if (touch.phase == TouchPhase::Began && JumpButton->HitTest(touch.position))
      buttons.Press("Jump");
    if (touch.phase == TouchPhase::Ended && JumpButton->HitTest(touch.position))
      buttons.Release("Jump");
  }
}

}  // namespace bt
