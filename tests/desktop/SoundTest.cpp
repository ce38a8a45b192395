#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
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
#include "tests/desktop/WaveFile.h"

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

using test::Wave;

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
  ASSERT_TRUE(test::ReadWave(kWavePath, &wave)) << kWavePath;
  ASSERT_GT(wave.mono.size(), static_cast<size_t>(wave.rate));
  // The mixer runs up to a buffer ahead of or behind the frames: windows keep clear
  // of the moments the sources start and stop.
  float before = test::Rms(wave, 0.05, 0.3);
  float nearLoud = test::Rms(wave, 0.65, 0.9);
  float farQuiet = test::Rms(wave, 1.2, 1.45);
  EXPECT_LT(before, 0.002f);
  EXPECT_GT(nearLoud, 0.05f);
  EXPECT_LT(farQuiet, 0.002f);
}

}  // namespace
}  // namespace bt

namespace bt {
namespace {

// The game as a player hears it: the program plays a short stretch of the start
// screen and the city in the window while OpenAL Soft's wave driver writes the
// mix to a file of this test's own; the tune is heard on the menu, the city is
// never digitally silent, and nothing clips.
TEST(WindowSound, MenuAndCityAreHeardWithoutGapsOrClipping) {
  test::ScratchDir scratch;
  ASSERT_FALSE(scratch.Path().empty());
  const std::string wav = scratch.File("played.wav"), conf = scratch.File("al.conf");
  std::ofstream(conf) << "[general]\ndrivers=wave\nchannels=stereo\nsample-type=int16\n"
                         "frequency=22050\n[wave]\nfile="
                      << wav << "\n";
  const double menuSeconds = 2, citySeconds = 5;
  const std::string script = scratch.File("listen.scn");
  std::ofstream(script) << "load StartScreen\nseconds " << menuSeconds
                        << "\ntap PlayButton\nseconds 1.5\nexpect scene == FreeRoam\n"
                           "axis Vertical 1\nseconds 2\naxis Vertical 0\nseconds "
                        << citySeconds - 3.5 << "\n";
  const std::string log = scratch.File("out.txt");
  const std::string command = "ALSOFT_CONF=" + conf + " " + BT_GAME_PROGRAM +
                              " --window --screen 320x180 --script " + script + " --data-dir " +
                              scratch.File("data") + " > " + log + " 2>&1";
  int status = std::system(command.c_str());
  std::ifstream logIn(log);
  std::string out((std::istreambuf_iterator<char>(logIn)), std::istreambuf_iterator<char>());
  if (WIFEXITED(status) && WEXITSTATUS(status) == 1 &&
      out.find("cannot play in the window") != std::string::npos)
    GTEST_SKIP() << out;
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;

  Wave wave;
  ASSERT_TRUE(test::ReadWave(wav, &wave)) << out;
  const double length = static_cast<double>(wave.mono.size()) / wave.rate;
  // The mixer runs in real time; a slow machine plays the script slower, never faster.
  ASSERT_GT(length, menuSeconds + citySeconds - 0.5);
  // The device may open a moment before the menu does: its tune from the first sound on.
  size_t first = 0;
  while (first < wave.mono.size() && std::fabs(wave.mono[first]) < 1e-3f) ++first;
  const double heard = static_cast<double>(first) / wave.rate;
  EXPECT_GT(test::Rms(wave, heard, heard + menuSeconds - 0.5), 0.005f) << "the menu's tune";
  // The city from a second after it opened to just before the program ended.
  const double cityFrom = length - citySeconds + 1, cityTo = length - 0.3;
  EXPECT_LT(test::SilentShare(wave, cityFrom, cityTo), 0.05);
  EXPECT_GT(test::Rms(wave, cityFrom, cityTo), 0.005f) << "the city is heard";
  EXPECT_EQ(wave.clippedFrames, 0u);
}

}  // namespace
}  // namespace bt
