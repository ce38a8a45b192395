#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/synth/SynthClips.h"

namespace bt {
namespace {

float Rms(const std::vector<float>& s, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += s[i] * s[i];
  return to > from ? static_cast<float>(std::sqrt(sum / static_cast<double>(to - from))) : 0;
}

struct Expected {
  const char* name;
  bool loop;
  float minSeconds, maxSeconds;
};

const Expected kClips[] = {
    {"EngineHum", true, 0.99f, 1.01f},
    {"Rotor", true, 0.99f, 1.01f},
    {"Skid", true, 0.99f, 1.01f},
    {"Pistol", false, 0.2f, 0.6f},
    {"AK", false, 0.2f, 0.6f},
    {"M4", false, 0.2f, 0.6f},
    {"BulletHit", false, 0.1f, 0.3f},
    {"Explosion", false, 1.5f, 3.0f},
    {"Crash", false, 0.5f, 1.2f},
    {"Landing", false, 0.3f, 0.8f},
    {"Click", false, 0.03f, 0.1f},
    {"Footstep", false, 0.1f, 0.3f},
    {"CityAmbience", true, 7.99f, 8.01f},
    {"MenuLoop", true, 15.99f, 16.01f},
};

TEST(SynthClips, EveryNamedClipIsAudibleAndInRange) {
  ASSERT_EQ(SynthClipNames().size(), std::size(kClips));
  for (const Expected& e : kClips) {
    SCOPED_TRACE(e.name);
    SynthClip clip = SynthesizeClip(e.name, 22050);
    EXPECT_EQ(clip.loop, e.loop);
    float seconds = static_cast<float>(clip.samples.size()) / 22050.0f;
    EXPECT_GE(seconds, e.minSeconds);
    EXPECT_LE(seconds, e.maxSeconds);
    float peak = 0;
    for (float v : clip.samples) {
      ASSERT_TRUE(std::isfinite(v));
      peak = std::max(peak, std::fabs(v));
    }
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.5f);
    EXPECT_GT(Rms(clip.samples, 0, clip.samples.size()), 0.02f);
  }
}

TEST(SynthClips, LoopsRunOnWithoutAClickAndOneShotsDieAway) {
  for (const Expected& e : kClips) {
    SCOPED_TRACE(e.name);
    SynthClip clip = SynthesizeClip(e.name, 22050);
    const auto& s = clip.samples;
    size_t n = s.size();
    if (e.loop) {
      // The seam is no bigger a step than the sound's own largest steps.
      float maxStep = 0;
      for (size_t i = 1; i < n; ++i) maxStep = std::max(maxStep, std::fabs(s[i] - s[i - 1]));
      EXPECT_LE(std::fabs(s[0] - s[n - 1]), maxStep);
      // And it does not fade out: the last fifth (a whole number of rotor beats)
      // is as loud as the first.
      float head = Rms(s, 0, n / 5), tail = Rms(s, n - n / 5, n);
      EXPECT_GT(tail, head * 0.5f);
      EXPECT_GT(head, tail * 0.5f);
    } else {
      // A shot or a bang starts loud and ends near silence.
      size_t w = std::max<size_t>(n / 10, 1);
      EXPECT_GT(Rms(s, 0, w), Rms(s, n - w, n) * 5);
      EXPECT_LT(std::fabs(s[0]), 0.05f);
    }
  }
}

TEST(SynthClips, SameEveryTimeAndDistinct) {
  EXPECT_EQ(SynthesizeClip("AK").samples, SynthesizeClip("AK").samples);
  EXPECT_NE(SynthesizeClip("AK").samples, SynthesizeClip("M4").samples);
  EXPECT_TRUE(SynthesizeClip("NoSuchSound").samples.empty());
  // Another rate scales the length, not the sound.
  EXPECT_EQ(SynthesizeClip("Click", 44100).samples.size(),
            2 * SynthesizeClip("Click", 22050).samples.size());
}

// The library is told each clip's length before any clip is made.
TEST(SynthClips, LengthIsKnownWithoutMakingTheClip) {
  for (int rate : {22050, 44100, 8000}) {
    for (const std::string& name : SynthClipNames()) {
      SCOPED_TRACE(name + " at " + std::to_string(rate));
      EXPECT_EQ(SynthClipLength(name, rate), SynthesizeClip(name, rate).samples.size());
    }
  }
  EXPECT_EQ(SynthClipLength("NoSuchSound"), 0u);
}

}  // namespace
}  // namespace bt
