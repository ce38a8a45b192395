#pragma once

namespace bt {

class AudioSystem;

// Puts every synthesised clip (see SynthClipNames) in the clip library, so the
// game's clip names play. Sample rate 22050 Hz: enough for these sounds and
// quick to make at start.
void RegisterSynthClips(AudioSystem& audio);

// Makes the synthesised clips' names the catalogue that scene files' sound clip
// fields are checked against (see NameCatalogs).
void DefineSynthClipCatalog();

}  // namespace bt
