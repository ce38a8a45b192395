#include "engine/audio/synth/RegisterSynthClips.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/synth/SynthClips.h"
#include "engine/core/NameCatalogs.h"

namespace bt {

void RegisterSynthClips(AudioSystem& audio) {
  for (SynthClip& clip : SynthesizeAllClips(22050)) {
    audio.AddClip(clip.name, std::move(clip.samples), clip.sampleRate);
  }
}

void DefineSynthClipCatalog() {
  NameCatalogs::Instance().Define(
      catalog::kSoundClip, {"sound clip",
                            [](std::string_view name) {
                              const auto& names = SynthClipNames();
                              return std::find(names.begin(), names.end(), name) != names.end();
                            },
                            [] { return SynthClipNames(); }});
}

}  // namespace bt
