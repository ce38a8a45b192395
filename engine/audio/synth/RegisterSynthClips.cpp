#include "engine/audio/synth/RegisterSynthClips.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/synth/SynthClips.h"

namespace bt {

void RegisterSynthClips(AudioSystem& audio) {
  for (SynthClip& clip : SynthesizeAllClips(22050)) {
    audio.AddClip(clip.name, std::move(clip.samples), clip.sampleRate);
  }
}

}  // namespace bt
