/*
 * Registers Animator and ClipPlayer in the shared ComponentRegistry, pairing each listed member
 * with its field name; IK goals, layer weights and play state are not among them.
 */
#include "engine/anim/Anim.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"

namespace bt {

void RegisterAnimComponents() {
  auto& r = ComponentRegistry::Instance();
  r.Register<Animator>({Field("controller", &Animator::controller),
                        Field("layerCount", &Animator::layerCount),
                        Field("speed", &Animator::speed)});
  r.Register<ClipPlayer>({Field("clips", &ClipPlayer::clips),
                          Field("playAutomatically", &ClipPlayer::playAutomatically)});
}

}  // namespace bt
