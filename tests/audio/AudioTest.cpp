/*
 * Drives the audio system through a runtime stepped by hand and checks what it reports: play
 * counts, seconds played, live voices and the events its output has recorded. The fixture's tests
 * put audio sources in an empty scene, run one frame, call on the sources and then step time in 10
 * ms frames before looking again. The clips' lengths in seconds are the yardstick for the timing
 * checks. The last test needs no runtime and checks the distance gain of a bare voice.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudioOutput.h"
#include "engine/core/Runtime.h"

namespace bt {
namespace {

// Samples per second, so a clip of 100 samples lasts 0.1 s and a 0.01 s frame covers 10 samples at
// pitch 1.
constexpr int kRate = 1000;

// GoogleTest builds a new fixture for each test, so play counts, voices and the log start afresh.
class AudioTest : public ::testing::Test {
 protected:
  AudioTest() : scene(rt.NewEmptyScene()) {
    rt.log.SetQuiet(true);
    // Has to precede the Audio() calls below, which ask the runtime for the audio service.
    InstallAudio(rt);
    Audio().AddClip("Click", std::vector<float>(100, 0.5f), kRate);   // 0.1 s
    Audio().AddClip("Engine", std::vector<float>(200, 0.5f), kRate);  // 0.2 s
    Audio().AddClip("Shot", std::vector<float>(500, 0.5f), kRate);    // 0.5 s
  }
  AudioSystem& Audio() { return rt.Service<AudioSystem>(); }
  AudioSource* Source(const char* name, const char* clip, bool loop = false) {
    Object& o = scene.CreateObject(name);
    auto* s = o.AddComponent<AudioSource>();
    // Off by default so that a test decides when the sound starts; one that wants the automatic
    // start sets it back before its first frame.
    s->playOnAwake = false;
    s->clip = {clip};
    s->loop = loop;
    return s;
  }
  // Steps whole 10 ms frames. The bound lies 0.1 ms short of `seconds` so that rounding in the
  // summed t cannot add a frame: Run(0.05f) runs at t = 0, 0.01, 0.02, 0.03 and 0.04, and stops
  // near 0.05 even if the sum falls slightly below it.
  void Run(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += 0.01f) rt.Frame(0.01f);
  }

  // Declared before scene because members are initialised in this order, and scene is bound to
  // what rt.NewEmptyScene() returns.
  Runtime rt;
  Scene& scene;
};

TEST_F(AudioTest, PlayOneShotSoundsOnceAndEnds) {
  AudioSource* gui = Source("GUIControls", "");
  rt.Frame(0.01f);
  gui->PlayOneShot({"Click"});
  // The count rises with the call itself, before a frame has run.
  EXPECT_EQ(Audio().PlayCount("Click"), 1);
  EXPECT_TRUE(gui->IsPlaying());
  Run(0.05f);
  EXPECT_TRUE(Audio().IsPlaying("Click"));
  Run(0.1f);
  EXPECT_FALSE(Audio().IsPlaying("Click"));
  EXPECT_FALSE(gui->IsPlaying());
  EXPECT_EQ(Audio().PlayCount("Click"), 1);
  // The tolerance is one 10 ms frame and a little more, as time moves in whole frames.
  EXPECT_NEAR(Audio().SecondsPlayed("Click"), 0.1, 0.011);
}

TEST_F(AudioTest, LoopKeepsPlaying) {
  AudioSource* engine = Source("CarEngineAudio", "Engine", true);
  rt.Frame(0.01f);
  engine->Play();
  Run(1.0f);
  EXPECT_TRUE(engine->IsPlaying());
  // One second is five rounds of the 0.2 s clip, yet going round does not count as another play.
  EXPECT_EQ(Audio().PlayCount("Engine"), 1);
  EXPECT_NEAR(Audio().SecondsPlayed("Engine"), 1.0, 0.011);
  engine->Stop();
  EXPECT_FALSE(engine->IsPlaying());
}

TEST_F(AudioTest, ClipWithoutLoopStopsAfterItsLengthOverPitch) {
  struct Case {
    float pitch;
    float stillPlayingAt;
    float stoppedBy;
  };
  // The 0.5 s clip lasts 0.5 / pitch: 0.5 s at pitch 1, 0.25 s at 2 and 1 s at 0.5. Each pair of
  // times brackets that end.
  const Case cases[] = {{1, 0.45f, 0.52f}, {2, 0.2f, 0.27f}, {0.5f, 0.95f, 1.02f}};
  for (const Case& c : cases) {
    AudioSource* gun = Source("RealGun", "Shot");
    rt.Frame(0.01f);
    gun->pitch = c.pitch;
    gun->Play();
    Run(c.stillPlayingAt);
    EXPECT_TRUE(gun->IsPlaying()) << "pitch " << c.pitch;
    Run(c.stoppedBy - c.stillPlayingAt);
    EXPECT_FALSE(gun->IsPlaying()) << "pitch " << c.pitch;
  }
}

TEST_F(AudioTest, ListenerPauseHoldsAllButSourcesThatIgnoreIt) {
  AudioSource* world = Source("Helicopter", "Engine", true);
  AudioSource* gui = Source("GUIControls", "");
  gui->ignoreListenerPause = true;
  rt.Frame(0.01f);
  world->Play();
  // Paused before a frame has run since Play, so the engine must have sounded for no time at all.
  Audio().SetListenerPaused(true);
  rt.time.timeScale = 0;  // a dialog holds the game
  gui->PlayOneShot({"Click"});
  Run(0.5f);
  EXPECT_FALSE(Audio().IsPlaying("Engine"));
  EXPECT_NEAR(Audio().SecondsPlayed("Engine"), 0, 1e-9);
  // The click sounds in full while the game is held.
  EXPECT_NEAR(Audio().SecondsPlayed("Click"), 0.1, 0.011);
  EXPECT_FALSE(Audio().IsPlaying("Click"));

  // timeScale is still 0 here, so the 0.1 s expected of the engine shows that voices do not
  // advance on scaled time.
  Audio().SetListenerPaused(false);
  Run(0.1f);
  EXPECT_TRUE(Audio().IsPlaying("Engine"));
  EXPECT_NEAR(Audio().SecondsPlayed("Engine"), 0.1, 0.011);
}

TEST_F(AudioTest, DisabledSourceIsSilentAndPlaysOnAwakeWhenEnabledAgain) {
  AudioSource* heli = Source("Helicopter", "Engine", true);
  // Set before the first frame, which is when the sound is expected to start.
  heli->playOnAwake = true;
  rt.Frame(0.01f);  // created: plays on awake
  EXPECT_EQ(Audio().PlayCount("Engine"), 1);
  heli->SetEnabled(false);
  EXPECT_FALSE(heli->IsPlaying());
  // Play on a disabled source is ignored: nothing sounds and the count stays at 1.
  heli->Play();
  EXPECT_FALSE(heli->IsPlaying());
  EXPECT_EQ(Audio().PlayCount("Engine"), 1);
  // Enabling starts a new play at once, without a frame in between, so the count goes to 2.
  heli->SetEnabled(true);
  EXPECT_TRUE(heli->IsPlaying());
  EXPECT_EQ(Audio().PlayCount("Engine"), 2);

  heli->GetObject().SetActive(false);
  EXPECT_FALSE(heli->IsPlaying());
  heli->GetObject().SetActive(true);
  EXPECT_TRUE(heli->IsPlaying());
}

TEST_F(AudioTest, CopyOfASourcePlaysOnce) {
  AudioSource* original = Source("Car", "Engine", true);
  original->playOnAwake = true;
  rt.Frame(0.01f);
  EXPECT_EQ(Audio().PlayCount("Engine"), 1);
  // The copy starts inside Copy, and only once: the count goes from 1 to 2.
  Object& copy = scene.Copy(original->GetObject());
  EXPECT_EQ(Audio().PlayCount("Engine"), 2);
  EXPECT_TRUE(copy.GetComponent<AudioSource>()->IsPlaying());
  scene.Remove(copy);
  EXPECT_EQ(Audio().Voices().size(), 1u);
}

TEST_F(AudioTest, PauseAndUnPause) {
  AudioSource* s = Source("Music", "Shot");
  rt.Frame(0.01f);
  s->Play();
  // 0.2 s of the 0.5 s clip are used up, leaving 0.3 s. The pause of 1 s is longer than that, so
  // time running on during it would end the clip. After UnPause, 0.25 s bring it to 0.45 s, still
  // playing, and 0.1 s more take it past the end.
  Run(0.2f);
  s->Pause();
  EXPECT_FALSE(s->IsPlaying());
  Run(1.0f);
  s->UnPause();
  EXPECT_TRUE(s->IsPlaying());
  Run(0.25f);
  EXPECT_TRUE(s->IsPlaying());
  Run(0.1f);
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioTest, UnknownClipHasNoLengthAndIsSaidOnce) {
  EXPECT_FLOAT_EQ(Audio().Length({"Missing"}), 0);
  // Asked a second time so that the log count at the end can show the message is not repeated.
  EXPECT_FLOAT_EQ(Audio().Length({"Missing"}), 0);
  EXPECT_FLOAT_EQ(Audio().Length({"Shot"}), 0.5f);
  AudioSource* s = Source("Thing", "Missing");
  rt.Frame(0.01f);
  s->Play();
  // The play is counted though the clip is unknown; with no length to play, the voice is gone
  // after the next frame.
  EXPECT_EQ(Audio().PlayCount("Missing"), 1);
  rt.Frame(0.01f);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(rt.log.Count("audio clip \"Missing\""), 1);
}

// A looping voice of a clip the library lacks plays as silence; once the clip
// is added it plays round that clip's length, and counts its time.
TEST_F(AudioTest, ClipAddedWhileItsVoicePlaysIsUsedFromThen) {
  AudioSource* s = Source("Siren", "Late", true);
  rt.Frame(0.01f);
  s->Play();
  Run(0.05f);
  EXPECT_TRUE(s->IsPlaying());
  Audio().AddClip("Late", std::vector<float>(30, 0.5f), kRate);  // 0.03 s
  double before = Audio().SecondsPlayed("Late");
  Run(0.1f);
  ASSERT_EQ(Audio().Voices().size(), 1u);
  // 0.15 s have passed since Play, so a time below 0.03 shows that the voice's position wraps at
  // the clip's length.
  EXPECT_LT(Audio().Voices()[0].time, 0.03);
  EXPECT_NEAR(Audio().SecondsPlayed("Late") - before, 0.1, 0.011);
}

// A clip made on first use: playing it headless needs only its length; its
// samples are made once, when asked for.
TEST_F(AudioTest, ClipMadeOnFirstUseKnowsItsLengthAndIsMadeOnce) {
  int made = 0;
  // Sample count and rate are given up front, so the length, 250 / 1000 = 0.25 s, is known without
  // calling the maker.
  Audio().AddClip("Horn", 250, kRate, [&made] {
    ++made;
    return std::vector<float>(250, 0.25f);
  });
  EXPECT_FLOAT_EQ(Audio().Length({"Horn"}), 0.25f);
  AudioSource* s = Source("Car", "Horn");
  rt.Frame(0.01f);
  s->Play();
  Run(0.1f);
  EXPECT_TRUE(s->IsPlaying());
  Run(0.2f);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(made, 0);
  const AudioClipData* data = Audio().FindClip("Horn");
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->SampleCount(), 250u);
  // Samples are asked for here and again below, yet the maker may run only once.
  EXPECT_EQ(data->Samples().size(), 250u);
  EXPECT_FLOAT_EQ(data->Samples()[100], 0.25f);
  EXPECT_EQ(made, 1);
}

TEST_F(AudioTest, OutputHearsVoicesSettingsAndListener) {
  auto* out = dynamic_cast<HeadlessAudioOutput*>(&Audio().Output());
  ASSERT_NE(out, nullptr);
  Object& cam = scene.CreateObject("PlayerCamera");
  cam.SetPosition({0, 2, -5});
  cam.AddComponent<AudioListener>();
  AudioSource* car = Source("CarEngineAudio", "Engine", true);
  car->GetObject().SetPosition({3, 0, 4});
  car->spatialBlend = 1;
  car->rolloff = AudioRolloff::Linear;
  car->maxDistance = 20;
  car->volume = 0.3f;
  rt.Frame(0.01f);
  car->Play();
  // Changed after Play, so the voice has to pick the new pitch up in the next frame.
  car->pitch = 0.7f;
  rt.Frame(0.01f);
  ASSERT_EQ(out->Events().size(), 1u);
  const AudioVoice* v = out->LastSeen(out->Events()[0].voice);
  ASSERT_NE(v, nullptr);
  EXPECT_FLOAT_EQ(v->pitch, 0.7f);
  EXPECT_FLOAT_EQ(v->volume, 0.3f);
  EXPECT_EQ(v->position, (Vec3{3, 0, 4}));
  EXPECT_TRUE(out->Listener().present);
  EXPECT_EQ(out->Listener().position, (Vec3{0, 2, -5}));
  // Muting reaches the output as volume 0; the source's own volume stays 0.3.
  car->mute = true;
  rt.Frame(0.01f);
  EXPECT_FLOAT_EQ(out->LastSeen(v->id)->volume, 0);
  scene.Remove(car->GetObject());
  ASSERT_EQ(out->Events().size(), 2u);
  EXPECT_EQ(out->Events()[1].kind, HeadlessAudioOutput::Event::Kind::Stop);
}

// A game played for hours starts sounds without end: the record keeps the last ones.
TEST_F(AudioTest, OutputKeepsTheLastEventsOnly) {
  auto* out = dynamic_cast<HeadlessAudioOutput*>(&Audio().Output());
  ASSERT_NE(out, nullptr);
  AudioSource* click = Source("Button", "Click");
  rt.Frame(0.01f);
  const size_t plays = HeadlessAudioOutput::kKeptEvents;  // a start and a stop each
  for (size_t i = 0; i < plays; ++i) {
    // No frame runs between the two calls, so both events must be recorded by the calls
    // themselves. Twice as many events arise as are kept, while the play count is not cut down.
    click->Play();
    click->Stop();
  }
  ASSERT_EQ(out->Events().size(), HeadlessAudioOutput::kKeptEvents);
  EXPECT_EQ(Audio().PlayCount("Click"), static_cast<int>(plays));
  // The newest last: the last play's start, then its stop.
  const auto& last = out->Events()[out->Events().size() - 1];
  const auto& beforeLast = out->Events()[out->Events().size() - 2];
  EXPECT_EQ(last.kind, HeadlessAudioOutput::Event::Kind::Stop);
  EXPECT_EQ(beforeLast.kind, HeadlessAudioOutput::Event::Kind::Start);
  EXPECT_EQ(last.voice, beforeLast.voice);
  EXPECT_EQ(last.clip, "Click");
}

TEST(AudioVoiceGain, RolloffAndBlend) {
  struct Case {
    int rolloff;
    float blend;
    float distance;
    float gain;
  };
  // Linear falls from 1 at distance 1 to 0 at 21, so 11 gives (21 - 11) / 20 = 0.5 and 30 stays at
  // 0. Logarithmic at 4 gives 1 / 4. Blend mixes with full gain: 0 ignores distance, and 0.5 at
  // distance 21 lands halfway between 1 and 0.
  const Case cases[] = {
      {AudioRolloff::Linear, 1, 0, 1},      {AudioRolloff::Linear, 1, 11, 0.5f},
      {AudioRolloff::Linear, 1, 30, 0},     {AudioRolloff::Logarithmic, 1, 4, 0.25f},
      {AudioRolloff::Logarithmic, 0, 4, 1}, {AudioRolloff::Linear, 0.5f, 21, 0.5f},
  };
  for (const Case& c : cases) {
    AudioVoice v;
    v.rolloff = c.rolloff;
    v.spatialBlend = c.blend;
    v.minDistance = 1;
    v.maxDistance = 21;
    EXPECT_NEAR(v.DistanceGain(c.distance), c.gain, 1e-5) << c.rolloff << " " << c.distance;
  }
}

}  // namespace
}  // namespace bt
