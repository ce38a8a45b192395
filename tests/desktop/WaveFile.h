#pragma once

#include <string>
#include <vector>

namespace bt::test {

// What OpenAL Soft's wave driver wrote: the mix a player would have heard.
struct Wave {
  int rate = 0, channels = 0;
  std::vector<float> mono;   // channels averaged, in [-1, 1]
  size_t silentFrames = 0;   // frames in which every channel is exactly 0
  size_t clippedFrames = 0;  // frames in which a channel is at full scale
};

// Reads a 16-bit PCM or 32-bit float WAV (plain or extensible header).
bool ReadWave(const std::string& path, Wave* out);

// Root mean square of the seconds [from, to).
float Rms(const Wave& w, double from, double to);

// Frames from `from` to `to` seconds that are digital silence, as a share.
double SilentShare(const Wave& w, double from, double to);

// The loudest sample and where it is (seconds).
struct Peak {
  float level = 0;
  double at = 0;
};
Peak LoudestSample(const Wave& w, double from, double to);

// The fundamental (Hz) of the strongest harmonic sound between `lowHz` and
// `highHz` in the window [from, to): the candidate whose first four harmonics
// hold the most energy. 0 for a window that is too short or silent.
float Fundamental(const Wave& w, double from, double to, float lowHz, float highHz);

}  // namespace bt::test
