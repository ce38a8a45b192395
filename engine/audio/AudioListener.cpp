/*
 * Enters the listener in the AudioSystem's list of raw pointers and takes it out again on removal.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"

namespace bt {

void AudioListener::OnCreate() {
  if (AudioSystem* audio = Rt().FindService<AudioSystem>()) audio->AddListener(*this);
}

void AudioListener::OnRemove() {
  if (AudioSystem* audio = Rt().FindService<AudioSystem>()) audio->DropListener(*this);
}

}  // namespace bt
