#include "engine/audio/synth/RegisterSynthClips.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/synth/SynthClips.h"
#include "engine/core/NameCatalogs.h"

namespace bt {

void RegisterSynthClips(AudioSystem& audio) {
  // Each clip is made when a sound device first plays it: a headless run needs
  // only the lengths, and making them all cost more than the rest of the start.
  constexpr int kRate = 22050;
  for (const std::string& name : SynthClipNames()) {
    audio.AddClip(name, SynthClipLength(name, kRate), kRate,
                  [name] { return SynthesizeClip(name, kRate).samples; });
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
