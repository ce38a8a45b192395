#pragma once

#include <cstdint>
#include <random>

namespace bt {

// The one random generator of the game, seeded from the command line so that a
// run can be repeated.
class Random {
 public:
  explicit Random(uint64_t seed = 1) : engine_(seed) {}
  void Seed(uint64_t seed) { engine_.seed(seed); }
  // Whole number in [lo, hi): the upper bound is excluded (lo when hi <= lo).
  int Range(int lo, int hi);
  // Float in [lo, hi]: both ends included.
  float Range(float lo, float hi);
  float Value() { return Range(0.0f, 1.0f); }

 private:
  std::mt19937_64 engine_;
};

}  // namespace bt
