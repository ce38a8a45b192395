#pragma once

// What the city benchmarks share (bench/city/): the city as the game loads it,
// the thread's CPU clock, the heap count of this program's operator new, frame
// figures and the lines of the closing summary.

#include <atomic>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"

namespace bt {

class PhysicsWorld;

namespace citybench {

// Counted by this program's operator new (CityBench.cpp).
extern std::atomic<long> gAllocations;

// The time this thread ran, in seconds: on a shared machine a frame's wall time
// also counts the moments another program had the core.
double Now();

// The city after SetUpGame and the load of FreeRoam, as the headless game runs
// it (seed 1, a 1920x1080 screen).
struct City {
  Runtime rt;
  PhysicsWorld* world = nullptr;

  City();
  void Frames(int n);
};

// One frame of the city, timed on the thread's clock, with the heap
// allocations it made. A frame is steady when no object was made or removed in
// it nor in the frame before (a spawned copy's driver and physics start the
// frame after).
struct FrameSample {
  double seconds = 0;
  long allocations = 0;
  bool steady = false;
};
class FrameTimer {
 public:
  FrameSample Frame(City& city);

 private:
  bool changedBefore_ = true;
};

// Median, 99th percentile and worst of a list of frame times (seconds).
struct Spread {
  double median = 0, p99 = 0, worst = 0;
  size_t count = 0;
};
Spread SpreadOf(std::vector<double> frames);

// The best time of the fixed reference workload, measured in this run
// (BM_Reference); 0 until it ran.
double ReferenceSeconds();

// Lines printed after every benchmark ran, in the order added.
void AddSummary(const std::string& line);

}  // namespace citybench
}  // namespace bt
