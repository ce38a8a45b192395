// Says what a recording of the game's sound holds, as a player would hear it:
// how much of it is digital silence, whether it clips, its loudest moment, and
// the engine's note second by second.
//
//   bt_wave_report FILE.wav [FROM TO]
//
// FROM and TO (seconds) narrow the report to a stretch of the file.
// tests/desktop/tool/record_drive.sh records a drive in the window and reports it.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/desktop/WaveFile.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) {
    std::fprintf(stderr, "usage: %s FILE.wav [FROM TO]\n", argv[0]);
    return 2;
  }
  bt::test::Wave wave;
  if (!bt::test::ReadWave(argv[1], &wave)) {
    std::fprintf(stderr, "%s: not a WAV file this tool reads (16-bit or float PCM)\n", argv[1]);
    return 1;
  }
  const double length = static_cast<double>(wave.mono.size()) / wave.rate;
  double from = 0, to = length;
  if (argc == 4) {
    from = std::atof(argv[2]);
    to = std::atof(argv[3]);
  }
  std::printf("%s: %.2f s at %d Hz, %d channels\n", argv[1], length, wave.rate, wave.channels);
  std::printf(
      "whole file: %.2f %% of the frames digital silence, %zu frames clipped\n",
      100.0 * static_cast<double>(wave.silentFrames) / static_cast<double>(wave.mono.size()),
      wave.clippedFrames);
  bt::test::Peak peak = bt::test::LoudestSample(wave, from, to);
  std::printf("%.2f..%.2f s: %.2f %% silent, RMS %.4f, peak %.3f (%.1f dBFS) at %.2f s\n", from, to,
              100 * bt::test::SilentShare(wave, from, to), bt::test::Rms(wave, from, to),
              peak.level, 20 * std::log10(std::max(peak.level, 1e-9f)), peak.at);
  std::printf("   time  RMS     peak   note (Hz, strongest 30-130 Hz harmonic series)\n");
  for (double t = from; t + 0.25 <= to; t += 0.25) {
    bt::test::Peak p = bt::test::LoudestSample(wave, t, t + 0.25);
    std::printf("%7.2f  %.4f  %.3f  %5.1f\n", t, bt::test::Rms(wave, t, t + 0.25), p.level,
                bt::test::Fundamental(wave, t - 0.1, t + 0.35, 30, 130));
  }
  return 0;
}
