/*
 * Installs the audio and touch modules into a given runtime and registers the component types; a
 * static flag makes every later registration call return without doing anything.
 */
#include "app/Registry.h"

#include "app/demo/DemoCounter.h"
#include "engine/anim/Anim.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/kits/touch/TouchControls.h"
#include "engine/ui/Ui.h"

namespace bt {

void InstallEngineModules(Runtime& rt) {
  InstallAudio(rt);
  InstallTouchKit(rt);
}

void RegisterAllComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterUiComponents();
  RegisterAudioComponents();
  RegisterAnimComponents();
  RegisterTouchComponents();
  RegisterDemoComponents();
}

}  // namespace bt
