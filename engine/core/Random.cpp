#include "engine/core/Random.h"

namespace bt {

int Random::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
  // In 64 bits: over the widest ranges the offset alone does not fit an int.
  return static_cast<int>(lo + static_cast<int64_t>(engine_() % span));
}

float Random::Range(float lo, float hi) {
  // 24 bits of the draw over [0, 2^24] so both ends can come up.
  uint64_t draw = engine_() % ((1u << 24) + 1);
  return lo + (hi - lo) * (static_cast<float>(draw) / static_cast<float>(1u << 24));
}

}  // namespace bt
