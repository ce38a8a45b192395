/*
 * Draws from seeded Random generators and checks bounds, spread and repeatability. The
 * whole-number overload of Range is held to a half-open interval, while the float overload may
 * return either end. Sequences are compared by making the same calls in the same order on
 * generators that differ only in their seed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"

namespace bt {
namespace {

struct IntRange {
  int lo, hi;
};

TEST(Random, WholeNumbersExcludeTheUpperBound) {
  Random random(7);
  for (IntRange r : {IntRange{0, 5}, IntRange{-3, 3}, IntRange{10, 11}, IntRange{1, 3}}) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      int v = random.Range(r.lo, r.hi);
      ASSERT_GE(v, r.lo);
      ASSERT_LT(v, r.hi);
      seen.insert(v);
    }
    // The set must hold every whole number of the range: {-3, 3} has to yield six values, -3 to 2.
    EXPECT_EQ(static_cast<int>(seen.size()), r.hi - r.lo) << r.lo << ".." << r.hi;
  }
  // An empty or reversed range gives back its lower bound, so (4, 2) yields 4.
  EXPECT_EQ(random.Range(4, 4), 4);
  EXPECT_EQ(random.Range(4, 2), 4);
  // The widest range stays inside the ints.
  for (int i = 0; i < 1000; ++i) {
    // The distance between these bounds is 2^32 - 1, which does not fit in an int.
    int v = random.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    ASSERT_LT(v, std::numeric_limits<int>::max());
  }
}

TEST(Random, FloatsStayInsideBothEnds) {
  Random random(11);
  struct Range {
    float lo, hi;
  };
  for (Range r : {Range{0, 1}, Range{-2, 5}, Range{100, 100.5f}}) {
    // Each extreme starts at the opposite end, so the draws have to pull it across.
    float low = r.hi, high = r.lo;
    for (int i = 0; i < 20000; ++i) {
      float v = random.Range(r.lo, r.hi);
      ASSERT_GE(v, r.lo);
      ASSERT_LE(v, r.hi);
      low = std::min(low, v);
      high = std::max(high, v);
    }
    // The draws spread over the whole range.
    EXPECT_LT(low, r.lo + (r.hi - r.lo) * 0.01f);
    EXPECT_GT(high, r.hi - (r.hi - r.lo) * 0.01f);
  }
  EXPECT_EQ(random.Range(3.0f, 3.0f), 3.0f);
  float v = random.Value();
  EXPECT_GE(v, 0.0f);
  EXPECT_LE(v, 1.0f);
}

TEST(Random, SameSeedSameSequence) {
  Random a(42), b(42), c(43);
  std::vector<float> seqA, seqB, seqC;
  for (int i = 0; i < 50; ++i) {
    // Mixing a float and an int draw makes both overloads advance the same state.
    seqA.push_back(a.Range(0.0f, 1.0f) + static_cast<float>(a.Range(0, 1000)));
    seqB.push_back(b.Range(0.0f, 1.0f) + static_cast<float>(b.Range(0, 1000)));
    seqC.push_back(c.Range(0.0f, 1.0f) + static_cast<float>(c.Range(0, 1000)));
  }
  EXPECT_EQ(seqA, seqB);
  EXPECT_NE(seqA, seqC);
  // Seeding again starts the sequence over (the runtime's generator, seeded by --seed).
  Runtime rt;
  rt.random.Seed(42);
  EXPECT_EQ(rt.random.Range(0.0f, 1.0f) + static_cast<float>(rt.random.Range(0, 1000)), seqA[0]);
  a.Seed(42);
  EXPECT_EQ(a.Range(0.0f, 1.0f) + static_cast<float>(a.Range(0, 1000)), seqA[0]);
}

}  // namespace
}  // namespace bt
