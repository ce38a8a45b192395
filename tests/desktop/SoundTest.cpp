#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "devices/desktop/OpenAlOutput.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/synth/RegisterSynthClips.h"
#include "engine/core/Runtime.h"
#include "tests/ScratchDir.h"

namespace bt {
namespace {

// Every test of this program mixes its sound into a WAV file through OpenAL
// Soft's wave driver (set before the first OpenAL call, which is why it is done
// while the program starts): no sound card is needed, and this test can listen
// to what came out. Both files live in a directory of the program's own, removed
// when it ends.
const test::ScratchDir kSoundDir;
const std::string kWavePath = [] {
  std::string wav = kSoundDir.File("out.wav");
  std::string conf = kSoundDir.File("openal.conf");
  std::ofstream(conf) << "[general]\ndrivers=wave\nfrequency=22050\nchannels=stereo\n"
                         "sample-type=int16\n[wave]\nfile="
                      << wav << "\n";
  setenv("ALSOFT_CONF", conf.c_str(), 1);
  return wav;
}();

struct Wave {
  int rate = 0, channels = 0;
  std::vector<float> mono;  // channels averaged
};

// Reads a 16-bit PCM or 32-bit float WAV (plain or extensible header).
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
      size_t frame = static_cast<size_t>(bits / 8 * out->channels);
      for (size_t p = body; frame && p + frame <= end; p += frame) {
        float sum = 0;
        for (int c = 0; c < out->channels; ++c) {
          size_t s = p + static_cast<size_t>(c * bits / 8);
          if (bits == 16) {
            sum += static_cast<int16_t>(u16(s)) / 32768.0f;
          } else if (bits == 32 && format == 3) {
            float f;
            uint32_t raw = u32(s);
            std::memcpy(&f, &raw, 4);
            sum += f;
          }
        }
        out->mono.push_back(sum / static_cast<float>(out->channels));
      }
      return out->rate > 0;
    }
    at = body + size + (size & 1);
  }
  return false;
}

float Rms(const Wave& w, double from, double to) {
  size_t a = static_cast<size_t>(from * w.rate), b = static_cast<size_t>(to * w.rate);
  b = std::min(b, w.mono.size());
  double sum = 0;
  for (size_t i = a; i < b; ++i) sum += w.mono[i] * w.mono[i];
  return b > a ? static_cast<float>(std::sqrt(sum / static_cast<double>(b - a))) : 0;
}

TEST(Sound, NearSoundsComeOutAndSoundsPastTheirMaxDistanceDoNot) {
  using Clock = std::chrono::steady_clock;
  Clock::time_point opened;
  {
    Runtime rt;
    rt.log.SetQuiet(true);
    InstallAudio(rt);
    AudioSystem& audio = rt.Service<AudioSystem>();
    RegisterSynthClips(audio);
    std::unique_ptr<OpenAlOutput> out =
        OpenAlOutput::Open(audio, rt.log, OpenAlOutput::ProbeDefaultDevice());
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(out->Audible()) << "the wave driver counts as a device";
    opened = Clock::now();
    audio.SetOutput(std::move(out));

    Scene& scene = rt.NewEmptyScene();
    scene.CreateObject("Ears").AddComponent<AudioListener>();
    auto source = [&](const char* name, Vec3 pos) {
      Object& o = scene.CreateObject(name);
      o.SetPosition(pos);
      auto* s = o.AddComponent<AudioSource>();
      s->clip = AudioClip{"EngineHum"};
      s->playOnAwake = false;
      s->loop = true;
      s->spatialBlend = 1;
      s->rolloff = AudioRolloff::Linear;
      s->minDistance = 1;
      s->maxDistance = 20;
      return s;
    };
    AudioSource* near = source("Near", {0, 0, 2});
    AudioSource* far = source("Far", {0, 0, 50});
    // Real time: the wave driver mixes as a sound card would.
    auto runUntil = [&](double seconds) {
      while (std::chrono::duration<double>(Clock::now() - opened).count() < seconds) {
        rt.Frame(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    };
    runUntil(0.5);
    near->Play();
    runUntil(1.0);
    near->Stop();
    far->Play();
    runUntil(1.5);
    far->Stop();
    runUntil(1.7);
  }  // the device closes and the file is complete

  Wave wave;
  ASSERT_TRUE(ReadWave(kWavePath, &wave)) << kWavePath;
  ASSERT_GT(wave.mono.size(), static_cast<size_t>(wave.rate));
  // The mixer runs up to a buffer ahead of or behind the frames: windows keep clear
  // of the moments the sources start and stop.
  float before = Rms(wave, 0.05, 0.3);
  float nearLoud = Rms(wave, 0.65, 0.9);
  float farQuiet = Rms(wave, 1.2, 1.45);
  EXPECT_LT(before, 0.002f);
  EXPECT_GT(nearLoud, 0.05f);
  EXPECT_LT(farQuiet, 0.002f);
}

}  // namespace
}  // namespace bt
