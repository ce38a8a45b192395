/*
 * Moves and spawns particles for a scene's emitters and turns them into instances to draw. In each
 * round the caller visits the emitters on active objects, which updates their stored state, ages
 * their particles and adds new ones, and then finishes once. Finishing ages the emitters that were
 * not visited, forgets those with nothing left, writes the instances and clears the visited marks.
 * A second finish without visits would therefore age everything again.
 */
#include "engine/render/ParticleSimulation.h"

#include <algorithm>
#include <cmath>

namespace bt {

namespace {

ParticlePreset Smoke() {
  ParticlePreset p;
  p.rate = 12;
  p.size = 0.8f;
  p.growth = 3;
  p.lifetime = 2.5f;
  p.speed = 0.8f;
  p.drag = 0.5f;
  // Against a drag of 0.5 the rise settles near 0.6 / 0.5 = 1.2 m/s when the steps are small.
  p.acceleration = {0, 0.6f, 0};
  p.upward = 0.8f;
  p.start = {0.42f, 0.42f, 0.42f, 0.6f};
  p.end = {0.62f, 0.62f, 0.62f, 0};
  p.maxParticles = 80;
  return p;
}

ParticlePreset Fire() {
  ParticlePreset p;
  p.rate = 45;
  p.size = 0.7f;
  p.growth = 0.3f;
  p.lifetime = 0.8f;
  p.speed = 1.5f;
  // With no drag set, a flame gains about 2.5 * 0.8 = 2 m/s upwards over an average life.
  p.acceleration = {0, 2.5f, 0};
  p.upward = 0.9f;
  p.start = {1, 0.7f, 0.2f, 0.85f};
  p.end = {0.85f, 0.2f, 0.05f, 0};
  // Partly added, partly covering: bright but still orange where flames overlap.
  p.additiveStart = p.additiveEnd = 0.6f;
  p.maxParticles = 80;
  return p;
}

ParticlePreset Explosion() {
  ParticlePreset p;
  p.burst = 90;
  // Set explicitly because the struct's default of 10 would keep the explosion going after its
  // burst.
  p.rate = 0;
  p.size = 1.2f;
  p.growth = 2.5f;
  p.lifetime = 1.3f;
  p.speed = 9;
  p.drag = 2.5f;
  p.acceleration = {0, 1.5f, 0};
  p.upward = 0;
  p.start = {1, 0.72f, 0.28f, 1};
  p.end = {0.22f, 0.2f, 0.18f, 0};
  // A fireball that turns into smoke as it cools; mostly covering, so a dense
  // ball stays orange instead of burning out to white.
  p.additiveStart = 0.35f;
  p.additiveEnd = 0;
  p.maxParticles = 160;
  return p;
}

ParticlePreset Sparks() {
  ParticlePreset p;
  p.burst = 30;
  p.rate = 20;
  p.size = 0.12f;
  p.growth = 0.5f;
  p.lifetime = 0.6f;
  p.speed = 6;
  p.acceleration = {0, -9.8f, 0};
  p.upward = 0.3f;
  p.start = {1, 0.9f, 0.5f, 1};
  p.end = {1, 0.4f, 0.1f, 0};
  p.additiveStart = p.additiveEnd = 1;
  p.maxParticles = 100;
  return p;
}

ParticlePreset Dust() {
  ParticlePreset p;
  p.rate = 10;
  p.size = 0.5f;
  p.growth = 2.5f;
  p.lifetime = 1.5f;
  p.speed = 0.6f;
  p.drag = 1;
  p.acceleration = {0, 0.3f, 0};
  p.upward = 0.5f;
  p.start = {0.55f, 0.5f, 0.42f, 0.5f};
  p.end = {0.62f, 0.58f, 0.52f, 0};
  p.maxParticles = 60;
  return p;
}

Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

Color Tint(Color c, Color tint) {
  return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
}

}  // namespace

// The array order must follow ParticleKind. Count or anything above it gets the smoke preset, and
// the static array keeps the returned reference valid.
const ParticlePreset& PresetFor(ParticleKind kind) {
  static const ParticlePreset presets[] = {Smoke(), Fire(), Explosion(), Sparks(), Dust()};
  size_t i = static_cast<size_t>(kind);
  return presets[i < static_cast<size_t>(ParticleKind::Count) ? i : 0];
}

// The state must not be zero, which xorshift would repeat for ever; from a nonzero seed it cannot
// reach zero.
float ParticleSimulation::Next() {
  // xorshift32: cheap, and separate from the game's generator.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // A float holds 24 bits exactly, so the largest result is 16777215 / 16777216, just below 1.
  return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

void ParticleSimulation::Age(EmitterState& state, float dt) {
  if (dt <= 0) return;
  const ParticlePreset& preset = PresetFor(state.kind);
  // The exponential makes damping independent of the frame rate: two half steps slow a particle as
  // much as one whole step. A drag of 2.5 over 0.1 s keeps about 78% of the velocity.
  float keep = std::exp(-preset.drag * dt);
  for (Particle& p : state.particles) {
    p.age += dt;
    p.velocity = p.velocity * keep + preset.acceleration * dt;
    p.position += p.velocity * dt;
  }
  auto dead = [](const Particle& p) { return p.age >= p.lifetime; };
  state.particles.erase(std::remove_if(state.particles.begin(), state.particles.end(), dead),
                        state.particles.end());
}

void ParticleSimulation::Visit(const ParticleEmitter& emitter, Vec3 position, Quat rotation,
                               int layer, float dt, float countFraction) {
  EmitterState& state = emitters_[emitter.Sequence()];
  state.visited = true;
  // Kind and tint are read again on each visit and belong to the emitter, so changing them also
  // changes the particles already in the air.
  state.kind = emitter.Kind();
  state.tint = emitter.color;
  state.layer = layer;
  const ParticlePreset& preset = PresetFor(state.kind);
  state.growth = preset.growth;
  // Ageing comes before spawning so that new particles start at age 0 at the emitter's present
  // position.
  Age(state, dt);

  bool emitting = emitter.emit && emitter.Enabled();
  if (!emitting) {
    // Forgetting the emission here makes the next start send a burst again, without a leftover
    // fraction of a particle.
    state.wasEmitting = false;
    state.spawnCarry = 0;
    return;
  }
  float fraction = Clamp01(countFraction);
  // The limit scales with the fraction, so 80 at 0.25 becomes 20, but at least one particle stays
  // allowed.
  int maxCount = std::max(1, static_cast<int>(std::lround(preset.maxParticles * fraction)));
  int spawn = 0;
  if (!state.wasEmitting) {
    // Zero counts as a real setting for burst, rate and speed, where a negative value takes the
    // preset. Size and lifetime take it at zero too.
    int burst = emitter.burst >= 0 ? emitter.burst : preset.burst;
    spawn += static_cast<int>(std::lround(burst * fraction));
  }
  state.wasEmitting = true;
  // A paused game (dt 0) sends nothing more; the burst still shows at once.
  float rate = (emitter.rate >= 0 ? emitter.rate : preset.rate) * fraction;
  // The carry keeps fractions between frames. At 12 per second and 60 frames per second it grows
  // by 0.2, which gives about one particle every five frames.
  state.spawnCarry += rate * std::max(dt, 0.0f);
  int fromRate = static_cast<int>(state.spawnCarry);
  state.spawnCarry -= static_cast<float>(fromRate);
  spawn += fromRate;

  float size = emitter.size > 0 ? emitter.size : preset.size;
  float lifetime = emitter.lifetime > 0 ? emitter.lifetime : preset.lifetime;
  float speed = emitter.speed >= 0 ? emitter.speed : preset.speed;
  // Spawns over the limit are dropped, not saved for a later frame.
  for (int i = 0; i < spawn && static_cast<int>(state.particles.size()) < maxCount; ++i) {
    // A random point inside the unit ball, stretched to the ellipsoid.
    Vec3 u;
    // Points of the cube outside the ball are drawn again, which keeps the spread even; a little
    // over half the tries succeed.
    do {
      u = {Next() * 2 - 1, Next() * 2 - 1, Next() * 2 - 1};
    } while (u.SqrLength() > 1);
    Vec3 local = Scale(u, emitter.ellipsoid);
    Vec3 dir;
    // The same draw for a direction, but very short vectors are refused too because normalising
    // them would be unreliable.
    do {
      dir = {Next() * 2 - 1, Next() * 2 - 1, Next() * 2 - 1};
    } while (dir.SqrLength() > 1 || dir.SqrLength() < 1e-4f);
    dir = dir.Normalized();
    dir = (dir * (1 - preset.upward) + Vec3::Up() * preset.upward).Normalized();
    Particle p;
    p.position = position + rotation * local;
    p.velocity = dir * (speed * (0.5f + Next()));
    // Varies by 30% either way, so a lifetime of 2.5 gives 1.75 to 3.25 seconds and a burst does
    // not vanish in one frame.
    p.lifetime = lifetime * (0.7f + 0.6f * Next());
    p.size = size * (0.7f + 0.6f * Next());
    state.particles.push_back(p);
  }
}

void ParticleSimulation::Finish(float dt, std::vector<ParticleInstance>& out) {
  for (auto it = emitters_.begin(); it != emitters_.end();) {
    EmitterState& state = it->second;
    if (!state.visited) {
      Age(state, dt);
      // An emitter that comes back after being skipped counts as starting anew and sends its
      // burst.
      state.wasEmitting = false;
      // Only unvisited emitters are erased when empty. A visited one must keep wasEmitting, or it
      // would burst again on the next visit.
      if (state.particles.empty()) {
        it = emitters_.erase(it);
        continue;
      }
    }
    state.visited = false;
    const ParticlePreset& preset = PresetFor(state.kind);
    for (const Particle& p : state.particles) {
      float t = Clamp01(p.age / p.lifetime);
      ParticleInstance inst;
      inst.position = p.position;
      // With a growth of 3 a particle is twice its start size at half its life.
      inst.size = p.size * (1 + (state.growth - 1) * t);
      inst.color = Tint(Mix(preset.start, preset.end, t), state.tint);
      inst.additive = preset.additiveStart + (preset.additiveEnd - preset.additiveStart) * t;
      inst.layer = state.layer;
      // Appends without clearing, so the caller decides what `out` holds beforehand.
      out.push_back(inst);
    }
    ++it;
  }
}

}  // namespace bt
