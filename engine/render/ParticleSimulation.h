#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderScene.h"

namespace bt {

// How each kind of effect looks and moves.
struct ParticlePreset {
  int burst = 0;
  float rate = 10;
  float size = 1;
  float growth = 1;  // size at the end of life as a multiple of the start size
  float lifetime = 1;
  float speed = 1;
  float drag = 0;     // velocity lost per second, as a fraction
  Vec3 acceleration;  // buoyancy (+y) or gravity (-y)
  float upward = 1;   // 1 = starts straight up, 0 = any direction
  Color start, end;
  float additiveStart = 0, additiveEnd = 0;
  int maxParticles = 80;
};
const ParticlePreset& PresetFor(ParticleKind kind);

// The live particles of one scene, kept where the scene is drawn. Emitters are
// keyed by their component's sequence number, so a removed emitter's smoke can
// still drift away and fade.
class ParticleSimulation : public SceneExtension {
 public:
  explicit ParticleSimulation(Scene&) {}

  // Called for each emitter on an active object, once per extraction.
  void Visit(const ParticleEmitter& emitter, Vec3 position, Quat rotation, int layer, float dt,
             float countFraction);
  // Ages the emitters not visited since the last call, drops the empty ones and
  // writes every particle to `out`.
  void Finish(float dt, std::vector<ParticleInstance>& out);

 private:
  struct Particle {
    Vec3 position, velocity;
    float age = 0, lifetime = 1, size = 1;
  };
  struct EmitterState {
    std::vector<Particle> particles;
    ParticleKind kind = ParticleKind::Smoke;
    Color tint;
    float growth = 1;
    int layer = 0;
    float spawnCarry = 0;
    bool wasEmitting = false;
    bool visited = false;
  };

  float Next();  // uniform [0, 1), the simulation's own stream
  void Age(EmitterState& state, float dt);

  std::unordered_map<uint64_t, EmitterState> emitters_;
  uint32_t rng_ = 0x9e3779b9u;
};

}  // namespace bt
