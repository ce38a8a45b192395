#pragma once

namespace bt {

class AudioSystem;

// Puts every synthesised clip (see SynthClipNames) in the clip library, so the
// game's clip names play; each is made the first time a sound device plays it.
// Sample rate 22050 Hz: enough for these sounds and quick to make.
void RegisterSynthClips(AudioSystem& audio);

// Makes the synthesised clips' names the catalogue that scene files' sound clip
// fields are checked against (see NameCatalogs).
void DefineSynthClipCatalog();

}  // namespace bt
