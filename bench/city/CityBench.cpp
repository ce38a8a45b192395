// The real city, loaded through the content registry as the game loads it:
// a steady frame idle and with 40 cars driving, colliding and skidding. For
// each: the frame's time (median, 99th percentile, worst), the physics
// adapter's own work against Bullet's step, and the heap allocations a frame
// makes, counted by the operator new of this program. Times are also given
// against a fixed reference workload measured in the same run, as these
// machines are shared and noisy. Frame times are the thread's CPU time.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/city/CityBench.h"

#include "app/GameSetup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/kits/vehicle/CarController.h"
#include "engine/kits/vehicle/SkidMarks.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WheelCollider.h"
#include "engine/store/StoreBackend.h"

// --- Counting allocator: every operator new of the program counts one ---

namespace bt::citybench {
std::atomic<long> gAllocations{0};
}  // namespace bt::citybench

namespace {
using bt::citybench::gAllocations;

void* Allocate(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  std::size_t a = static_cast<std::size_t>(align);
  std::size_t rounded = (size + a - 1) / a * a;
  if (void* p = std::aligned_alloc(a, rounded ? rounded : a)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t align) {
  return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return AllocateAligned(size, align);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}

namespace bt {
namespace citybench {

double Now() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

City::City() {
  rt.log.SetQuiet(true);
  GameConfig config;
  std::string error;
  if (!SetUpGame(rt, config, std::unique_ptr<StoreBackend>(), &error) ||
      !rt.LoadSceneNow("FreeRoam")) {
    std::fprintf(stderr, "city benchmark: the game did not start: %s\n", error.c_str());
    std::exit(1);
  }
  world = &rt.CurrentSceneRef().Extension<PhysicsWorld>();
}

void City::Frames(int n) {
  for (int i = 0; i < n; ++i) rt.Frame(Runtime::kHeadlessFrame);
}

FrameSample FrameTimer::Frame(City& city) {
  const size_t objects = city.rt.CurrentSceneRef().ObjectCount();
  const long allocationsBefore = gAllocations.load();
  const double t0 = Now();
  city.rt.Frame(Runtime::kHeadlessFrame);
  FrameSample sample;
  sample.seconds = Now() - t0;
  sample.allocations = gAllocations.load() - allocationsBefore;
  const bool changed = city.rt.CurrentSceneRef().ObjectCount() != objects;
  sample.steady = !changed && !changedBefore_;
  changedBefore_ = changed;
  return sample;
}

Spread SpreadOf(std::vector<double> frames) {
  Spread s;
  s.count = frames.size();
  if (frames.empty()) return s;
  std::sort(frames.begin(), frames.end());
  s.median = frames[frames.size() / 2];
  s.p99 = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
  s.worst = frames.back();
  return s;
}

namespace {
double gReference = 0;
std::vector<std::string> gSummary;
}  // namespace

double ReferenceSeconds() {
  return gReference;
}

void AddSummary(const std::string& line) {
  gSummary.push_back(line);
}

}  // namespace citybench

namespace {

using citybench::City;
using citybench::gAllocations;
using citybench::Now;

// Forty of the city's traffic cars on the four east-west streets, driven by
// the car kit through the keyboard's axes (full throttle, steering that swings
// from side to side, the handbrake now and then): they run into the kerbs,
// the buildings and each other, and skid.
void AddDrivingCars(City& city, int count) {
  Scene& scene = city.rt.CurrentSceneRef();
  const char* const styles[] = {"Sedan", "Taxi", "Van", "Pickup", "Hatch", "Sports", "SUV"};
  const float streets[] = {-145, -105, -65, -25};
  for (int i = 0; i < count; ++i) {
    std::string path = std::string("TrafficSpawner/Traffic") + styles[i % 7] + "/Car";
    Object* templ = scene.FindPath(path);
    if (!templ) {
      std::fprintf(stderr, "city benchmark: no car template %s\n", path.c_str());
      std::exit(1);
    }
    float z = streets[i % 4] + (i % 8 < 4 ? -2.5f : 2.5f);
    float x = -74 + float(i / 4) * 10;
    Object& car = scene.Copy(*templ, {x, 0.1f, z}, Quat::Euler(0, 90, 0));
    // The traffic driver stays parked; the car kit drives through the wheels.
    for (const auto& c : car.Components()) {
      if (c->Type().name == "SeekSteer") c->SetEnabled(false);
    }
    car.GetComponent<CarController>()->SetEnabled(true);
    if (Object* rest = car.FindChild("Wheel Colliders")) {
      rest->GetComponent<Collider>()->SetEnabled(false);
      for (WheelCollider* w : rest->GetComponentsInChildren<WheelCollider>(true))
        w->SetEnabled(true);
      for (SkidMarks* s : rest->GetComponentsInChildren<SkidMarks>(true)) s->SetEnabled(true);
    }
    if (Object* engine = car.FindChild("CarEngineAudio"))
      engine->GetComponent<AudioSource>()->SetEnabled(true);
  }
}

void Steer(City& city) {
  Input& in = city.rt.Service<Input>();
  long frame = city.rt.time.frameCount;
  in.SetAxisOverride("Vertical", 1);
  in.SetAxisOverride("Horizontal", std::sin(float(frame) * 0.02f));
  bool handbrake = frame % 240 < 20;
  in.PushKey(Key::Space, handbrake);
}

struct FrameFigures {
  double median = 0, p99 = 0, worst = 0;
  double adapterShare = 0;
  // Bullet's broadphase following what game code moved, which the sync asks
  // for: Bullet's work, counted with Bullet's step above.
  double movesShare = 0;
  double allocationsPerFrame = 0;
  // Frames in which no object was made or removed, nor in the frame before
  // (a traffic car spawned is a copy of a template, which allocates, and its
  // driver and its physics start in the next frame), and what they allocated.
  long steadyFrames = 0;
  long steadyAllocations = 0;
  double allocationsPerSteadyFrame = 0;
  // Microseconds per physics step: the adapter's parts (the dispatch includes
  // the game's handlers of the reports) and Bullet's.
  double settingsAndPoses = 0, writeBack = 0, pairs = 0, dispatch = 0, simulate = 0, movesUs = 0;
};

std::map<std::string, FrameFigures> gFigures;

void MeasureFrames(benchmark::State& state, City& city, bool driving, const std::string& name) {
  std::vector<double> frames;
  frames.reserve(4096);
  const PhysicsWorld::StepTimes before = city.world->TotalStepTimes();
  const long stepsBefore = city.world->Steps();
  long allocations = 0, steadyFrames = 0, steadyAllocations = 0;
  citybench::FrameTimer timer;
  for (auto _ : state) {
    if (driving) Steer(city);
    const citybench::FrameSample frame = timer.Frame(city);
    allocations += frame.allocations;
    if (frame.steady) {
      ++steadyFrames;
      steadyAllocations += frame.allocations;
    }
    frames.push_back(frame.seconds);
    state.SetIterationTime(frame.seconds);
  }
  const PhysicsWorld::StepTimes& after = city.world->TotalStepTimes();
  double adapter = after.Adapter() - before.Adapter();
  double bullet = after.Bullet() - before.Bullet();
  double moves = after.moves - before.moves;
  double steps = double(city.world->Steps() - stepsBefore);
  citybench::Spread spread = citybench::SpreadOf(frames);
  FrameFigures f;
  f.median = spread.median;
  f.p99 = spread.p99;
  f.worst = spread.worst;
  f.adapterShare = bullet > 0 ? adapter / bullet : 0;
  f.movesShare = bullet > 0 ? moves / bullet : 0;
  f.settingsAndPoses = ((after.sync - before.sync) - moves) / steps * 1e6;
  f.writeBack = (after.writeBack - before.writeBack) / steps * 1e6;
  f.pairs = (after.pairs - before.pairs) / steps * 1e6;
  f.dispatch = (after.dispatch - before.dispatch) / steps * 1e6;
  f.simulate = (after.simulate - before.simulate) / steps * 1e6;
  f.movesUs = moves / steps * 1e6;
  f.allocationsPerFrame = double(allocations) / double(frames.size());
  f.steadyFrames = steadyFrames;
  f.steadyAllocations = steadyAllocations;
  f.allocationsPerSteadyFrame = steadyFrames ? double(steadyAllocations) / double(steadyFrames) : 0;
  gFigures[name] = f;
  state.counters["median_us"] = f.median * 1e6;
  state.counters["p99_us"] = f.p99 * 1e6;
  state.counters["worst_us"] = f.worst * 1e6;
  state.counters["adapter_share"] = f.adapterShare;
  state.counters["allocs_per_frame"] = f.allocationsPerFrame;
  state.counters["allocs_per_steady_frame"] = f.allocationsPerSteadyFrame;
  state.counters["objects"] = double(city.rt.CurrentSceneRef().ObjectCount());
}

void BM_CityIdle(benchmark::State& state) {
  City city;
  city.Frames(180);  // the first three seconds
  MeasureFrames(state, city, false, "idle");
}
BENCHMARK(BM_CityIdle)->Iterations(1200)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_CityDriving(benchmark::State& state) {
  City city;
  city.Frames(60);
  AddDrivingCars(city, 40);
  for (int i = 0; i < 180; ++i) {
    Steer(city);
    city.Frames(1);
  }
  MeasureFrames(state, city, true, "driving");
}
BENCHMARK(BM_CityDriving)->Iterations(1200)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The reference: a fixed amount of plain arithmetic, to read the city's
// figures against when the machine is busy.
__attribute__((noinline)) float ReferenceWork() {
  float x = 1;
  for (int i = 0; i < 20000; ++i) x = std::sqrt(x * 1.0001f + float(i & 7));
  return x;
}

void BM_Reference(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ReferenceWork());
  double best = 1e9;
  for (int r = 0; r < 50; ++r) {
    double t0 = Now();
    benchmark::DoNotOptimize(ReferenceWork());
    best = std::min(best, Now() - t0);
  }
  citybench::gReference = best;
}
BENCHMARK(BM_Reference)->Unit(benchmark::kMicrosecond);

void PrintSummary() {
  std::printf("\nThe city (FreeRoam, headless, 60 frames/s, physics at 50 Hz):\n");
  for (const char* name : {"idle", "driving"}) {
    auto it = gFigures.find(name);
    if (it == gFigures.end()) continue;
    const FrameFigures& f = it->second;
    std::printf(
        "  %-8s frame median %7.1f us (%5.0fx real time), p99 %7.1f us, worst %7.1f us; "
        "adapter/Bullet %5.1f%% (target <= 25%%; %.1f%% if Bullet's broadphase following game-code "
        "moves counted as the adapter's)\n"
        "           %.2f allocations a frame; %ld in all the %ld frames without an object made "
        "or removed in them or the frame before (target 0)\n",
        name, f.median * 1e6, (1.0 / 60) / f.median, f.p99 * 1e6, f.worst * 1e6,
        100 * f.adapterShare, 100 * (f.adapterShare + f.movesShare) / (1 - f.movesShare),
        f.allocationsPerFrame, f.steadyAllocations, f.steadyFrames);
    std::printf(
        "           a step: adapter %.1f us (settings and poses %.1f, write-back %.1f, pairs %.1f, "
        "reports %.1f, the game's handlers included); Bullet %.1f us (step %.1f, broadphase "
        "following game-code moves %.1f)\n",
        f.settingsAndPoses + f.writeBack + f.pairs + f.dispatch, f.settingsAndPoses, f.writeBack,
        f.pairs, f.dispatch, f.simulate + f.movesUs, f.simulate, f.movesUs);
    double reference = citybench::ReferenceSeconds();
    if (reference > 0)
      std::printf("           median / reference workload = %.2f (reference %.1f us)\n",
                  f.median / reference, reference * 1e6);
  }
  auto idle = gFigures.find("idle"), driving = gFigures.find("driving");
  if (idle != gFigures.end() && driving != gFigures.end())
    std::printf("  driving / idle median = %.2f\n", driving->second.median / idle->second.median);
  for (const std::string& line : citybench::gSummary) std::printf("%s\n", line.c_str());
}

}  // namespace
}  // namespace bt

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  bt::PrintSummary();
  benchmark::Shutdown();
  return 0;
}
