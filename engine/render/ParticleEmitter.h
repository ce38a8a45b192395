#pragma once

#include <string>
#include <string_view>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"

namespace bt {

enum class ParticleKind { Smoke, Fire, Explosion, Sparks, Dust, Count };

const char* ParticleKindName(ParticleKind kind);
// ParticleKind::Count when unknown.
ParticleKind ParseParticleKind(std::string_view name);

// An ellipsoid particle emitter: while `emit` is on (and its object active) it
// sends particles from random points inside the ellipsoid around its object.
// When emission starts it first sends `burst` particles at once (an explosion's
// flash); after that `rate` per second. Negative or zero settings take the kind's
// own value. Particles live in the world, so they stay behind a moving car.
//
// Simulated only where the scene is drawn (headless runs pay nothing); the
// drawing side uses its own random numbers so the game's stream is untouched.
class ParticleEmitter : public Component {
 public:
  static constexpr const char* kTypeName = "ParticleEmitter";

  bool emit = true;
  std::string kind = "Smoke";
  float rate = -1;                   // particles per second
  int burst = -1;                    // particles when emission starts
  float size = 0;                    // start diameter in metres
  float lifetime = 0;                // seconds
  float speed = -1;                  // metres per second
  Color color{1, 1, 1, 1};           // multiplies the kind's colours
  Vec3 ellipsoid{0.5f, 0.5f, 0.5f};  // radii of the emitting volume

  ParticleKind Kind() const;
};

}  // namespace bt
