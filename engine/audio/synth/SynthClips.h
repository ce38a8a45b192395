#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace bt {

// The game's sounds, made from oscillators and noise at start so the build ships
// no sound files. Mono floats in [-1, 1].
struct SynthClip {
  std::string name;
  std::vector<float> samples;
  int sampleRate = 22050;
  // Made to repeat without a click (engine hum, rotor, skid, the backgrounds).
  bool loop = false;
};

// Clip names: "EngineHum", "Rotor", "Pistol", "AK", "M4", "BulletHit",
// "Explosion", "Crash", "Landing", "Click", "Skid", "Footstep", "CityAmbience"
// (the city's background), "MenuLoop" (the start screen's tune).
const std::vector<std::string>& SynthClipNames();

// One clip by name; an empty clip (no samples) for an unknown name. The same name
// and rate always give the same samples.
SynthClip SynthesizeClip(const std::string& name, int sampleRate = 22050);
std::vector<SynthClip> SynthesizeAllClips(int sampleRate = 22050);
// How many samples SynthesizeClip gives for this name and rate, without making
// them (0 for an unknown name).
size_t SynthClipLength(const std::string& name, int sampleRate = 22050);

}  // namespace bt
