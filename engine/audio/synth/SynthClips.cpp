#include "engine/audio/synth/SynthClips.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string_view>

namespace bt {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kHalfTurn = kTwoPi / 2;

// Fixed-seed noise: a clip sounds the same in every run.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
  }

 private:
  uint32_t state_;
};

// First-order low-pass; `cutoff` may change per sample (an explosion's rumble closing in).
class LowPass {
 public:
  float Process(float x, float cutoff, int rate) {
    float a = 1.0f - std::exp(static_cast<float>(-kTwoPi) * cutoff / static_cast<float>(rate));
    y_ += a * (x - y_);
    return y_;
  }

 private:
  float y_ = 0;
};

// Band-pass biquad (constant peak gain), for the tyre squeal's hiss.
class BandPass {
 public:
  BandPass(float freq, float q, int rate) {
    double w = kTwoPi * freq / rate;
    double alpha = std::sin(w) / (2 * q);
    double a0 = 1 + alpha;
    b0_ = static_cast<float>(alpha / a0);
    b2_ = static_cast<float>(-alpha / a0);
    a1_ = static_cast<float>(-2 * std::cos(w) / a0);
    a2_ = static_cast<float>((1 - alpha) / a0);
  }
  float Process(float x) {
    float y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  float b0_, b2_, a1_, a2_;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

float Decay(double t, double tau) {
  return static_cast<float>(std::exp(-t / tau));
}

float Sine(double freq, double t) {
  return static_cast<float>(std::sin(kTwoPi * freq * t));
}

// A short rise so a sound never starts with a click.
float Attack(double t, double seconds) {
  return t >= seconds ? 1.0f : static_cast<float>(t / seconds);
}

std::vector<float> Render(double seconds, int rate, const std::function<float(double)>& f) {
  size_t n = static_cast<size_t>(seconds * rate);
  std::vector<float> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = f(static_cast<double>(i) / rate);
  return out;
}

void Normalize(std::vector<float>& s, float peak) {
  float max = 0;
  for (float v : s) max = std::max(max, std::fabs(v));
  if (max < 1e-9f) return;
  float k = peak / max;
  for (float& v : s) v *= k;
}

// The last `fade` samples are blended into the first ones and dropped, so the
// end runs on into the start without a jump. Periodic parts whose frequency is a
// whole number of cycles over the remaining length blend in phase.
void CloseLoop(std::vector<float>& s, size_t fade) {
  if (s.size() <= 2 * fade) return;
  size_t keep = s.size() - fade;
  for (size_t i = 0; i < fade; ++i) {
    float w = static_cast<float>(i) / static_cast<float>(fade);
    s[i] = s[i] * w + s[keep + i] * (1 - w);
  }
  s.resize(keep);
}

// Loops are one second long once closed, so every periodic part is in whole Hz.
constexpr double kLoopSeconds = 1.0;
constexpr double kLoopFade = 0.1;
// The city's background runs longer, so its swells and birds do not repeat
// every second; the menu's tune is four bars of four seconds.
constexpr double kAmbienceSeconds = 8.0;
constexpr double kMenuBar = 4.0;
constexpr double kMenuSeconds = 4 * kMenuBar;

// Every clip's rendered length and whether it loops: what the makers below
// render, and what the library is told before any clip is made.
struct ClipShape {
  const char* name;
  double seconds;
  bool loop;
};
constexpr ClipShape kShapes[] = {
    {"EngineHum", kLoopSeconds + kLoopFade, true},
    {"Rotor", kLoopSeconds + kLoopFade, true},
    {"Pistol", 0.35, false},
    {"AK", 0.45, false},
    {"M4", 0.35, false},
    {"BulletHit", 0.2, false},
    {"Explosion", 2.4, false},
    {"Crash", 0.9, false},
    {"Landing", 0.5, false},
    {"Click", 0.06, false},
    {"Skid", kLoopSeconds + kLoopFade, true},
    {"Footstep", 0.18, false},
    {"CityAmbience", kAmbienceSeconds + kLoopFade, true},
    // Made to loop by wrapping each note's tail round to the start: no fade to drop.
    {"MenuLoop", kMenuSeconds, true},
};

// A clip whose samples the maker renders at exactly the length given: a loop
// that closes itself (rather than through CloseLoop).
bool ClosesItself(const ClipShape& shape) {
  return std::string_view(shape.name) == "MenuLoop";
}

const ClipShape* ShapeOf(const std::string& name) {
  for (const ClipShape& shape : kShapes) {
    if (name == shape.name) return &shape;
  }
  return nullptr;
}

double Seconds(const char* name) {
  return ShapeOf(name)->seconds;
}

std::vector<float> EngineHum(int rate) {
  Noise noise(11);
  LowPass lp;
  auto s = Render(Seconds("EngineHum"), rate, [&](double t) {
    float v = 0;
    // A low four-stroke burble: a 50 Hz buzz whose harmonics fall off, pulsed by
    // the firing order at 25 Hz.
    for (int k = 1; k <= 8; ++k) v += Sine(50.0 * k, t + 0.0013 * k) / static_cast<float>(k);
    float pulse = 0.75f + 0.25f * Sine(25, t);
    float rumble = lp.Process(noise.Next(), 180, rate);
    return v * pulse * 0.6f + rumble * 1.2f;
  });
  CloseLoop(s, static_cast<size_t>(kLoopFade * rate));
  Normalize(s, 0.8f);
  return s;
}

std::vector<float> Rotor(int rate) {
  Noise noise(23);
  LowPass lp;
  auto s = Render(Seconds("Rotor"), rate, [&](double t) {
    // Five blade passes a second: a thump of low noise and a 60 Hz knock each.
    double phase = std::fmod(t * 5.0, 1.0) / 5.0;
    float chop = Decay(phase, 0.045);
    float body = lp.Process(noise.Next(), 320, rate) * 3.0f + Sine(60, t) * 0.6f;
    float whine = Sine(410, t) * 0.05f;
    return body * (0.15f + chop) + whine;
  });
  CloseLoop(s, static_cast<size_t>(kLoopFade * rate));
  Normalize(s, 0.8f);
  return s;
}

std::vector<float> Skid(int rate) {
  Noise noise(37);
  BandPass hiss(1300, 2.5f, rate);
  auto s = Render(Seconds("Skid"), rate, [&](double t) {
    // Rubber squeal: a tone wavering at 6 Hz over band-limited hiss.
    double phase = 820.0 * t + (30.0 / 6.0) * std::sin(kTwoPi * 6.0 * t) / kTwoPi;
    float squeal = static_cast<float>(std::sin(kTwoPi * phase));
    return squeal * 0.35f + hiss.Process(noise.Next()) * 1.5f;
  });
  CloseLoop(s, static_cast<size_t>(kLoopFade * rate));
  Normalize(s, 0.7f);
  return s;
}

struct ShotVoice {
  const char* name;
  double thumpHz;
  double bodyTau;
  double tailTau;
  float crack;
  uint32_t seed;
};

std::vector<float> Shot(const ShotVoice& v, int rate) {
  Noise noise(v.seed);
  LowPass body, tail, crackLow;
  auto s = Render(Seconds(v.name), rate, [&](double t) {
    float n = noise.Next();
    // The crack is the bright part of the noise (noise minus its low band).
    float bright = n - crackLow.Process(n, 1500, rate);
    float crack = bright * Decay(t, 0.01) * v.crack;
    float bang = body.Process(n, 2200, rate) * Decay(t, v.bodyTau) * 1.6f;
    double drop = v.thumpHz * (1.0 - 0.3 * std::min(t / 0.08, 1.0));
    float thump = Sine(drop, t) * Decay(t, 0.045) * 0.9f;
    float echo = tail.Process(n, 600, rate) * Decay(t, v.tailTau) * 0.9f;
    return (crack + bang + thump + echo) * Attack(t, 0.0008);
  });
  Normalize(s, 0.95f);
  return s;
}

std::vector<float> BulletHit(int rate) {
  Noise noise(41);
  LowPass dust;
  auto s = Render(Seconds("BulletHit"), rate, [&](double t) {
    float n = noise.Next();
    float click = n * Decay(t, 0.004);
    float ping = (Sine(2300, t) * 0.5f + Sine(3420, t) * 0.3f) * Decay(t, 0.03);
    float debris = dust.Process(n, 900, rate) * Decay(t, 0.05) * 1.5f;
    return (click + ping + debris) * Attack(t, 0.0005);
  });
  Normalize(s, 0.85f);
  return s;
}

std::vector<float> Explosion(int rate) {
  Noise noise(53);
  Noise crackle(59);
  LowPass roar, rumbleNoise;
  auto s = Render(Seconds("Explosion"), rate, [&](double t) {
    float n = noise.Next();
    // The roar darkens as it rolls away.
    float cutoff = static_cast<float>(200 + 2200 * std::exp(-t / 0.25));
    float blast = roar.Process(n, cutoff, rate) * Decay(t, 0.55) * 2.5f;
    float rumble = Sine(42, t) * rumbleNoise.Process(n, 8, rate) * 12.0f * Decay(t, 0.9);
    float pops = 0;
    if (t < 0.9 && crackle.Next() > 0.995f) pops = crackle.Next() * Decay(t, 0.4) * 1.5f;
    return (blast + rumble + pops) * Attack(t, 0.004);
  });
  Normalize(s, 0.95f);
  return s;
}

std::vector<float> Crash(int rate) {
  Noise noise(61);
  Noise rattle(67);
  LowPass body;
  const double partials[] = {431, 767, 1213, 1663, 2207};
  auto s = Render(Seconds("Crash"), rate, [&](double t) {
    float n = noise.Next();
    float impact = body.Process(n, 2500, rate) * Decay(t, 0.06) * 2.0f;
    float metal = 0;
    for (size_t k = 0; k < 5; ++k) {
      metal += Sine(partials[k], t) * Decay(t, 0.28 / (1 + 0.3 * k)) / static_cast<float>(k + 1);
    }
    // Loose parts clattering for half a second.
    float clatter = 0;
    if (t < 0.5 && rattle.Next() > 0.97f) clatter = rattle.Next() * 0.8f * Decay(t, 0.25);
    return (impact + metal * 0.5f + clatter) * Attack(t, 0.001);
  });
  Normalize(s, 0.95f);
  return s;
}

std::vector<float> Landing(int rate) {
  Noise noise(71);
  LowPass thud;
  auto s = Render(Seconds("Landing"), rate, [&](double t) {
    float boom = Sine(65 * (1 - 0.2 * std::min(t / 0.1, 1.0)), t) * Decay(t, 0.1);
    float scrape = thud.Process(noise.Next(), 500, rate) * Decay(t, 0.06) * 2.0f;
    float creak = Sine(310, t) * Decay(t, 0.12) * 0.15f;
    return (boom + scrape + creak) * Attack(t, 0.002);
  });
  Normalize(s, 0.9f);
  return s;
}

std::vector<float> Footstep(int rate) {
  Noise noise(73);
  LowPass scuffLow, scuffHigh;
  auto s = Render(Seconds("Footstep"), rate, [&](double t) {
    // A heel's soft thump and the grit under the sole.
    float thump = Sine(95 * (1 - 0.3 * std::min(t / 0.04, 1.0)), t) * Decay(t, 0.022);
    float n = noise.Next();
    float grit =
        (scuffLow.Process(n, 2600, rate) - scuffHigh.Process(n, 300, rate)) * Decay(t, 0.03);
    return (thump * 0.9f + grit * 1.4f) * Attack(t, 0.003);
  });
  Normalize(s, 0.8f);
  return s;
}

std::vector<float> CityAmbience(int rate) {
  Noise noise(79);
  LowPass rumble, rumble2;
  BandPass wind(2200, 0.7f, rate);
  // Birds somewhere in the trees: (start s, pitch Hz).
  const double chirps[][2] = {{1.3, 3300}, {1.45, 3500}, {4.7, 2900}, {6.1, 3600}, {6.22, 3400}};
  auto s = Render(Seconds("CityAmbience"), rate, [&](double t) {
    float n = noise.Next();
    // Far traffic: a low wash swelling as cars pass a street away.
    float swell =
        0.75f + 0.15f * Sine(1 / kAmbienceSeconds, t) + 0.1f * Sine(3 / kAmbienceSeconds, t);
    float traffic = rumble2.Process(rumble.Process(n, 260, rate), 140, rate) * 9.0f * swell;
    float air = wind.Process(n) * 0.05f;
    float birds = 0;
    for (const auto& c : chirps) {
      double u = t - c[0];
      if (u < 0 || u > 0.09) continue;
      float shape = static_cast<float>(std::sin(kHalfTurn * u / 0.09));
      birds += Sine(c[1] * (1 + 0.15 * u / 0.09), t) * shape * shape * 0.05f;
    }
    return traffic + air + birds;
  });
  CloseLoop(s, static_cast<size_t>(kLoopFade * rate));
  Normalize(s, 0.8f);
  return s;
}

std::vector<float> MenuLoop(int rate) {
  // A slow A minor, F, C, G: a soft pad per bar over its root, and a plucked
  // figure through each chord.
  struct Chord {
    double root, notes[3];
  };
  const Chord bars[] = {{110.0, {220.0, 261.63, 329.63}},
                        {87.31, {174.61, 220.0, 261.63}},
                        {130.81, {261.63, 329.63, 392.0}},
                        {98.0, {196.0, 246.94, 293.66}}};
  struct Note {
    double start, length, freq;
    float gain;
    bool pluck;
  };
  std::vector<Note> notes;
  const int figure[] = {0, 1, 2, 1, 0, 2, 1, 2};
  for (int b = 0; b < 4; ++b) {
    double at = b * kMenuBar;
    // The pad breathes in over a second and a half and out into the next bar.
    notes.push_back({at, kMenuBar * 1.4, bars[b].root, 0.35f, false});
    for (double f : bars[b].notes) notes.push_back({at, kMenuBar * 1.4, f, 0.22f, false});
    for (int k = 0; k < 8; ++k)
      notes.push_back({at + k * kMenuBar / 8, 2.0, 2 * bars[b].notes[figure[k]], 0.16f, true});
  }
  auto voice = [](const Note& n, double u) {
    if (u < 0 || u > n.length) return 0.0f;
    if (n.pluck) {
      float tone = Sine(n.freq, u) + Sine(2 * n.freq, u) * 0.25f;
      return tone * Decay(u, 0.35) * Attack(u, 0.004) *
             static_cast<float>(std::min(1.0, (n.length - u) / 0.2)) * n.gain;
    }
    float swell = static_cast<float>(std::sin(kHalfTurn * u / n.length));
    float tone = Sine(n.freq, u) + Sine(n.freq * 1.004, u) * 0.6f + Sine(2 * n.freq, u) * 0.15f;
    return tone * swell * swell * n.gain;
  };
  auto s = Render(Seconds("MenuLoop"), rate, [&](double t) {
    float v = 0;
    // A note still sounding past the end is heard again from the start.
    for (const Note& n : notes) v += voice(n, t - n.start) + voice(n, t + kMenuSeconds - n.start);
    return v;
  });
  Normalize(s, 0.8f);
  return s;
}

std::vector<float> Click(int rate) {
  auto s = Render(Seconds("Click"), rate, [&](double t) {
    return (Sine(1800, t) * Decay(t, 0.006) + Sine(900, t) * Decay(t, 0.014) * 0.5f) *
           Attack(t, 0.0004);
  });
  Normalize(s, 0.8f);
  return s;
}

}  // namespace

const std::vector<std::string>& SynthClipNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const ClipShape& shape : kShapes) all.push_back(shape.name);
    return all;
  }();
  return names;
}

size_t SynthClipLength(const std::string& name, int sampleRate) {
  const ClipShape* shape = ShapeOf(name);
  if (!shape) return 0;
  // As Render and CloseLoop count them.
  size_t n = static_cast<size_t>(shape->seconds * sampleRate);
  size_t fade = static_cast<size_t>(kLoopFade * sampleRate);
  if (shape->loop && !ClosesItself(*shape) && n > 2 * fade) n -= fade;
  return n;
}

SynthClip SynthesizeClip(const std::string& name, int sampleRate) {
  SynthClip clip;
  clip.name = name;
  clip.sampleRate = sampleRate;
  const ClipShape* shape = ShapeOf(name);
  if (!shape) return clip;
  clip.loop = shape->loop;
  using Maker = std::vector<float> (*)(int);
  struct Entry {
    const char* name;
    Maker make;
  };
  static const Entry kMakers[] = {
      {"EngineHum", EngineHum},
      {"Rotor", Rotor},
      {"Skid", Skid},
      {"Pistol",
       [](int r) {
         return Shot({"Pistol", 140, 0.045, 0.12, 1.0f, 3}, r);
       }},
      {"AK",
       [](int r) {
         return Shot({"AK", 95, 0.07, 0.18, 0.8f, 5}, r);
       }},
      {"M4",
       [](int r) {
         return Shot({"M4", 165, 0.05, 0.12, 1.3f, 7}, r);
       }},
      {"BulletHit", BulletHit},
      {"Explosion", Explosion},
      {"Crash", Crash},
      {"Landing", Landing},
      {"Click", Click},
      {"Footstep", Footstep},
      {"CityAmbience", CityAmbience},
      {"MenuLoop", MenuLoop},
  };
  for (const Entry& e : kMakers) {
    if (name == e.name) clip.samples = e.make(sampleRate);
  }
  return clip;
}

std::vector<SynthClip> SynthesizeAllClips(int sampleRate) {
  std::vector<SynthClip> all;
  for (const std::string& name : SynthClipNames()) all.push_back(SynthesizeClip(name, sampleRate));
  return all;
}

}  // namespace bt
