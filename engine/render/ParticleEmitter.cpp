/*
 * Converts particle kinds to and from their names by position in one table, with Smoke standing in
 * for whatever does not match.
 */
#include "engine/render/ParticleEmitter.h"

namespace bt {

namespace {
constexpr const char* kKindNames[] = {"Smoke", "Fire", "Explosion", "Sparks", "Dust"};
static_assert(sizeof(kKindNames) / sizeof(kKindNames[0]) ==
              static_cast<size_t>(ParticleKind::Count));
}  // namespace

const char* ParticleKindName(ParticleKind kind) {
  size_t i = static_cast<size_t>(kind);
  return i < static_cast<size_t>(ParticleKind::Count) ? kKindNames[i] : "Smoke";
}

ParticleKind ParseParticleKind(std::string_view name) {
  for (size_t i = 0; i < static_cast<size_t>(ParticleKind::Count); ++i) {
    if (name == kKindNames[i]) return static_cast<ParticleKind>(i);
  }
  return ParticleKind::Count;
}

ParticleKind ParticleEmitter::Kind() const {
  // Parsed on each call, so a changed string counts at once; matching is case-sensitive, so "fire"
  // gives Smoke.
  ParticleKind k = ParseParticleKind(kind);
  return k == ParticleKind::Count ? ParticleKind::Smoke : k;
}

}  // namespace bt
