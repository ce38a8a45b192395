/*
 * Decodes a WAV file into one averaged mono track plus counts of silent and clipped frames, then
 * measures stretches of that track. ReadWave comes first, since the measuring functions work on
 * the samples and rate it stores. They take times in seconds from the start of the recording and
 * turn them into a half-open sample range, cut to what was recorded. An empty range yields zero or
 * a default result instead of a division by zero.
 */
#include "tests/desktop/WaveFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace bt::test {

namespace {

// Rounds down and clamps to both ends: at 22050 Hz, 0.05 s gives sample 1102, a negative time 0,
// and a time past the end the sample count.
size_t Index(const Wave& w, double seconds) {
  double i = std::max(0.0, seconds) * w.rate;
  return std::min(static_cast<size_t>(i), w.mono.size());
}

// Energy at one frequency over the window (Goertzel).
double Energy(const Wave& w, size_t a, size_t b, double hz) {
  double k = 2 * std::cos(2 * 3.141592653589793 * hz / w.rate);
  double s1 = 0, s2 = 0;
  for (size_t i = a; i < b; ++i) {
    // A Hann window, so the loud parts outside a band do not leak into it.
    double hann = 0.5 - 0.5 * std::cos(2 * 3.141592653589793 * double(i - a) / double(b - a));
    double s = w.mono[i] * hann + k * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  // The squared magnitude comes from the last two states alone, so no phase is needed.
  return s1 * s1 + s2 * s2 - k * s1 * s2;
}

}  // namespace

// Walks the chunks until the sample data. Frames and counts are added to what the Wave already
// holds, so pass a fresh one.
bool ReadWave(const std::string& path, Wave* out) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0) return false;
  auto u16 = [&](size_t at) {
    return static_cast<uint16_t>(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8);
  };
  auto u32 = [&](size_t at) { return static_cast<uint32_t>(u16(at) | u16(at + 2) << 16); };
  int format = 0, bits = 0;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    std::string id(&bytes[at], 4);
    uint32_t size = u32(at + 4);
    size_t body = at + 8;
    if (id == "fmt ") {
      format = u16(body);
      out->channels = u16(body + 2);
      out->rate = static_cast<int>(u32(body + 4));
      bits = u16(body + 14);
      if (format == 0xfffe) format = u16(body + 24);  // extensible: the sub-format's tag
    } else if (id == "data") {
      // The writer may leave the size at 0 or too big if it was not closed cleanly.
      size_t end = size && body + size <= bytes.size() ? body + size : bytes.size();
      // Stays 0 until a format chunk has been read, which keeps the loop below from running. For
      // 16-bit stereo it is 4 bytes; an incomplete last frame is dropped.
      size_t frame = static_cast<size_t>(bits / 8 * out->channels);
      for (size_t p = body; frame && p + frame <= end; p += frame) {
        float sum = 0;
        // A frame is silent only if every channel is zero, but clipped if one channel is. Channels
        // at 0.5 and -0.5 average to 0 in the mono track yet don't count as a silent frame here.
        bool silent = true, clipped = false;
        for (int c = 0; c < out->channels; ++c) {
          size_t s = p + static_cast<size_t>(c * bits / 8);
          float v = 0;
          if (bits == 16) {
            int16_t raw = static_cast<int16_t>(u16(s));
            v = raw / 32768.0f;
            clipped = clipped || raw == 32767 || raw == -32768;
          } else if (bits == 32 && format == 3) {
            uint32_t raw = u32(s);
            std::memcpy(&v, &raw, 4);
            clipped = clipped || std::fabs(v) >= 1.0f;
          }
          silent = silent && v == 0;
          sum += v;
        }
        out->mono.push_back(sum / static_cast<float>(out->channels));
        out->silentFrames += silent;
        out->clippedFrames += clipped;
      }
      return out->rate > 0;
    }
    // Chunks are padded to an even length: one of 5 bytes is followed by a pad byte, so 6 are
    // skipped.
    at = body + size + (size & 1);
  }
  return false;
}

float Rms(const Wave& w, double from, double to) {
  size_t a = Index(w, from), b = Index(w, to);
  double sum = 0;
  for (size_t i = a; i < b; ++i) sum += w.mono[i] * w.mono[i];
  return b > a ? static_cast<float>(std::sqrt(sum / static_cast<double>(b - a))) : 0;
}

// Counts mono samples that are exactly zero, so even the faintest noise is not silence.
double SilentShare(const Wave& w, double from, double to) {
  size_t a = Index(w, from), b = Index(w, to);
  size_t silent = 0;
  for (size_t i = a; i < b; ++i) silent += w.mono[i] == 0;
  return b > a ? static_cast<double>(silent) / static_cast<double>(b - a) : 0;
}

Peak LoudestSample(const Wave& w, double from, double to) {
  Peak peak;
  for (size_t i = Index(w, from), b = Index(w, to); i < b; ++i) {
    // Strictly greater, so the earliest of equally loud samples wins.
    if (std::fabs(w.mono[i]) > peak.level) {
      peak.level = std::fabs(w.mono[i]);
      peak.at = static_cast<double>(i) / w.rate;
    }
  }
  return peak;
}

// Tries candidates in half-hertz steps and scores each by the summed amplitudes of its first four
// harmonics. For a tone with partials at 100, 200, 300 and 400 Hz, candidate 100 collects all
// four, while 50 and 200 each catch only two. Returns 0 if the window is too short or nearly
// silent; with lowHz 50 at 22050 Hz it needs 1764 samples.
float Fundamental(const Wave& w, double from, double to, float lowHz, float highHz) {
  size_t a = Index(w, from), b = Index(w, to);
  // At least four cycles of the lowest candidate.
  if (b <= a || double(b - a) < 4.0 * w.rate / lowHz || Rms(w, from, to) < 1e-5f) return 0;
  float best = 0;
  double bestEnergy = 0;
  for (float f = lowHz; f <= highHz; f += 0.5f) {
    double e = 0;
    for (int k = 1; k <= 4; ++k) e += std::sqrt(Energy(w, a, b, f * k));
    if (e > bestEnergy) {
      bestEnergy = e;
      best = f;
    }
  }
  return best;
}

}  // namespace bt::test
