/*
 * Stops game time and the audio listener while at least one reason bit is set, and hands both back
 * when the last bit clears.
 */
#include "devices/desktop/PauseGuard.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"

namespace bt {

void PauseGuard::Set(Runtime& rt, Reason reason, bool on) {
  unsigned before = reasons_;
  reasons_ = on ? (reasons_ | reason) : (reasons_ & ~static_cast<unsigned>(reason));
  AudioSystem* audio = rt.FindService<AudioSystem>();
  // Saved on the first reason only: a second would save the held values.
  if (before == 0 && reasons_ != 0) {
    savedTimeScale_ = rt.time.timeScale;
    savedListenerPause_ = audio && audio->ListenerPaused();
    rt.time.timeScale = 0;
    if (audio) audio->SetListenerPaused(true);
  } else if (before != 0 && reasons_ == 0) {
    if (rt.time.timeScale == 0) rt.time.timeScale = savedTimeScale_;
    if (audio && audio->ListenerPaused()) audio->SetListenerPaused(savedListenerPause_);
  }
}

}  // namespace bt
