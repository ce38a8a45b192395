// The physics adapter's own cost per step (pose sync, settings, pair tracking,
// notification dispatch) against Bullet's step time, measured in the same run
// on the same scene: 500 dynamic boxes, 200 trigger volumes and 30 raycast
// vehicles at 50 Hz.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/kits/vehicle/CarController.h"
#include "engine/kits/vehicle/VehicleKit.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"

namespace bt {
namespace {

// What a game trigger does with its reports: count them.
struct Counter : Component {
  static constexpr const char* kTypeName = "Counter";
  int enters = 0, leaves = 0, hits = 0;
  void OnTriggerEnter(Collider&) override { ++enters; }
  void OnTriggerLeave(Collider&) override { ++leaves; }
  void OnCollision(const Collision&) override { ++hits; }
};

Object& Box(Scene& scene, const char* name, Vec3 at, Vec3 size, bool trigger) {
  Object& o = scene.CreateObject(name);
  o.SetPosition(at);
  auto* box = o.AddComponent<BoxCollider>();
  box->size = size;
  box->isTrigger = trigger;
  return o;
}

struct CityBlock {
  std::unique_ptr<Runtime> rt;
  Scene* scene = nullptr;
  PhysicsWorld* world = nullptr;
  int triggerReports = 0;

  explicit CityBlock(int staticTriggers, int boxes = 500, int vehicles = 30,
                     bool farTriggers = false) {
    rt = std::make_unique<Runtime>();
    rt->log.SetQuiet(true);
    InstallPhysics(*rt);
    scene = &rt->NewEmptyScene("Block");
    Box(*scene, "Ground", {0, -0.5f, 0}, {600, 1, 600}, false);
    // Piles of five crates on a grid between the streets.
    for (int i = 0; i < boxes; ++i) {
      int pile = i / 5, level = i % 5;
      float x = float(pile % 10) * 12 - 54, z = float(pile / 10) * 12 - 54;
      Object& crate =
          Box(*scene, "Crate", {x + 0.05f * level, 0.5f + level * 1.02f, z}, {1, 1, 1}, false);
      crate.AddComponent<RigidBody>()->mass = 20;
      crate.AddComponent<Counter>();
    }
    // Trigger volumes: around piles, across streets and on the cars' circles.
    for (int i = 0; i < staticTriggers; ++i) {
      float x = float(i % 20) * 6 - 57, z = float(i / 20) * 12 - 57;
      if (farTriggers) z += 1000;
      Box(*scene, "Zone", {x, 1.5f, z}, {3, 3, 3}, true).AddComponent<Counter>();
    }
    // Cars driving circles around the block.
    for (int i = 0; i < vehicles; ++i) {
      float angle = float(i) / float(vehicles) * 2 * kPi;
      Vec3 at{std::sin(angle) * 75, 0.05f, std::cos(angle) * 75};
      Object& car = BuildArcadeCar(*scene, "Car", at, Quat::Euler(0, angle * kRad2Deg + 90, 0));
      car.GetComponent<CarController>()->SetEnabled(false);
      Object& area = scene->CreateObject("EnterArea", &car);
      auto* box = area.AddComponent<BoxCollider>();
      box->isTrigger = true;
      box->size = {3, 2, 5};
      area.AddComponent<Counter>();
      for (WheelCollider* w : car.GetComponentsInChildren<WheelCollider>()) {
        w->motorTorque = 250;
        if (w->GetObject().LocalPosition().z > 0) w->steerAngle = 3;
      }
    }
    world = &scene->Extension<PhysicsWorld>();
    rt->time.fixedDeltaTime = 0.02f;
  }

  // One frame of exactly one physics step.
  void Step() { rt->Frame(rt->time.fixedDeltaTime); }
  int Reports() const {
    int n = 0;
    for (Counter* c : scene->FindComponents<Counter>()) n += c->enters + c->leaves + c->hits;
    return n;
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  CityBlock block(200);
  // Let the piles settle and the cars get going first.
  for (int i = 0; i < 150; ++i) block.Step();
  double bullet = 0, vehicles = 0, adapter = 0, sync = 0, write = 0, pairs = 0, dispatch = 0;
  int reportsBefore = block.Reports();
  for (auto _ : state) {
    block.Step();
    const PhysicsWorld::StepTimes& t = block.world->LastStepTimes();
    bullet += t.Bullet();
    vehicles += t.vehicles;
    adapter += t.Adapter();
    sync += t.sync;
    write += t.writeBack;
    pairs += t.pairs;
    dispatch += t.dispatch;
  }
  double steps = double(state.iterations());
  state.counters["bullet_us"] = bullet / steps * 1e6;
  state.counters["vehicles_us"] = vehicles / steps * 1e6;
  state.counters["adapter_us"] = adapter / steps * 1e6;
  state.counters["sync_us"] = sync / steps * 1e6;
  state.counters["writeback_us"] = write / steps * 1e6;
  state.counters["pairs_us"] = pairs / steps * 1e6;
  state.counters["dispatch_us"] = dispatch / steps * 1e6;
  state.counters["ratio"] = adapter / bullet;
  state.counters["tracked_pairs"] = double(block.world->TrackedPairs());
  state.counters["reports_per_step"] = double(block.Reports() - reportsBefore) / steps;
  std::printf(
      "physics step (500 boxes, 200 triggers, 30 vehicles, 50 Hz): Bullet %.1f us (raycast "
      "vehicles %.1f of it), adapter %.1f us (sync %.1f, write-back %.1f, pairs %.1f, dispatch "
      "%.1f), adapter/Bullet = %.1f%% (target <= 25%%), %zu pairs tracked\n",
      bullet / steps * 1e6, vehicles / steps * 1e6, adapter / steps * 1e6, sync / steps * 1e6,
      write / steps * 1e6, pairs / steps * 1e6, dispatch / steps * 1e6, 100 * adapter / bullet,
      block.world->TrackedPairs());
}
BENCHMARK(BM_PhysicsStep)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// Pair tracking grows with the pairs that overlap, not with the objects: more
// trigger volumes far from every body leave its cost where it was.
void BM_PairTrackingVersusTriggers(benchmark::State& state) {
  CityBlock block(int(state.range(0)), 100, 5, true);
  for (int i = 0; i < 100; ++i) block.Step();
  double pairs = 0, sync = 0;
  for (auto _ : state) {
    block.Step();
    pairs += block.world->LastStepTimes().pairs;
    sync += block.world->LastStepTimes().sync;
  }
  double steps = double(state.iterations());
  state.counters["pairs_us"] = pairs / steps * 1e6;
  state.counters["sync_us"] = sync / steps * 1e6;
  state.counters["tracked_pairs"] = double(block.world->TrackedPairs());
}
BENCHMARK(BM_PairTrackingVersusTriggers)
    ->Arg(200)
    ->Arg(800)
    ->Arg(3200)
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

// A ray straight down through the block (argument 0), and what a camera asks
// each frame: a sphere of 0.3 m (argument 300, in millimetres) swept 6 m from
// what it looks at to where it would stand, down and across the block.
void BM_Raycast(benchmark::State& state) {
  CityBlock block(200);
  for (int i = 0; i < 50; ++i) block.Step();
  const float radius = float(state.range(0)) / 1000;
  RaycastHit hit;
  float x = -60;
  for (auto _ : state) {
    x = x > 60 ? -60 : x + 0.37f;
    benchmark::DoNotOptimize(
        radius > 0
            ? Physics::SphereCast(*block.scene, {x, 3, x * 0.5f}, radius, {-1, -0.4f, -1}, 6, hit)
            : Physics::Raycast(*block.scene, {x, 20, x * 0.5f}, {0, -1, 0.1f}, 100, hit));
  }
}
BENCHMARK(BM_Raycast)->Arg(0)->Arg(300)->Unit(benchmark::kMicrosecond);

// The first three frames of a scene of static boxes only, in one line (argument 1)
// or in a square grid (0): both about the same, and growing with the count, not
// its square.
void BM_FirstFramesOfStaticBoxes(benchmark::State& state) {
  const int count = int(state.range(0));
  const bool line = state.range(1) != 0;
  const int side = int(std::sqrt(double(count))) + 1;
  for (auto _ : state) {
    Runtime rt;
    rt.log.SetQuiet(true);
    InstallPhysics(rt);
    Scene& scene = rt.NewEmptyScene("Boxes");
    for (int i = 0; i < count; ++i) {
      Vec3 at = line ? Vec3{2.0f * i, 0, 0} : Vec3{2.0f * (i % side), 0, 2.0f * (i / side)};
      Box(scene, "Box", at, {1, 1, 1}, false);
    }
    for (int frame = 0; frame < 3; ++frame) rt.Frame(Runtime::kHeadlessFrame);
  }
}
BENCHMARK(BM_FirstFramesOfStaticBoxes)
    ->ArgsProduct({{10000, 50000}, {0, 1}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// A frame step that does nothing much: the scene's step lists hold many of them.
struct Ticker : Component {
  static constexpr const char* kTypeName = "BenchRemovalTicker";
  int frames = 0;
  void OnFrame() override { ++frames; }
};

// Removing one car (body, shell, four wheels with skid marks, controller) and
// one static box from a started scene of `count` objects shaped like the city:
// a third static boxes, a third with a frame step, a third plain, a car for
// every hundred. The cost must not grow with the scene.
void BM_RemoveObject(benchmark::State& state) {
  const int count = int(state.range(0));
  Runtime rt;
  rt.log.SetQuiet(true);
  InstallPhysics(rt);
  Scene& scene = rt.NewEmptyScene("Removal");
  Box(scene, "Ground", {0, -0.5f, 0}, {2000, 1, 2000}, false);
  for (int i = 0; i < count; ++i) {
    float x = float(i % 100) * 8 - 400, z = float(i / 100) * 8 - 400;
    switch (i % 3) {
      case 0:
        Box(scene, "Wall", {x, 1, z}, {2, 2, 2}, false);
        break;
      case 1:
        scene.CreateObject("Lamp").AddComponent<Ticker>();
        break;
      default:
        scene.CreateObject("Prop").SetTag("Prop");
        break;
    }
    if (i % 100 == 50) BuildArcadeCar(scene, "Parked", {x + 4, 0.05f, z + 4});
  }
  rt.Frame(Runtime::kHeadlessFrame);
  std::vector<double> times;
  times.reserve(size_t(state.max_iterations));
  for (auto _ : state) {
    Object& car = BuildArcadeCar(scene, "Doomed", {0, 0.05f, 0});
    Object& box = Box(scene, "DoomedBox", {3, 1, 3}, {1, 1, 1}, false);
    scene.RunPendingStarts();
    Physics::SyncTransforms(scene);
    auto t0 = std::chrono::steady_clock::now();
    scene.Remove(car);
    scene.Remove(box);
    auto t1 = std::chrono::steady_clock::now();
    double t = std::chrono::duration<double>(t1 - t0).count();
    times.push_back(t);
    state.SetIterationTime(t);
  }
  // The median: a removal takes microseconds, and a busy machine adds spikes.
  std::sort(times.begin(), times.end());
  state.counters["objects"] = double(scene.ObjectCount());
  state.counters["remove_us"] = times[times.size() / 2] * 1e6;
}
BENCHMARK(BM_RemoveObject)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Prints the console table as usual and the removal ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal: the table often goes to a file.
  RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      auto it = run.counters.find("remove_us");
      if (it != run.counters.end()) removeUs_[run.benchmark_name()] = it->second;
    }
  }
  void PrintRatios() const {
    auto a = removeUs_.find("BM_RemoveObject/10000/iterations:2000/manual_time");
    auto b = removeUs_.find("BM_RemoveObject/1000/iterations:2000/manual_time");
    if (a == removeUs_.end() || b == removeUs_.end() || b->second <= 0) return;
    std::printf(
        "\nremoving a car and a box (median): %.2f us at 10,000 objects / %.2f us at 1,000 = "
        "%.2f (target ~ 1)\n",
        a->second, b->second, a->second / b->second);
  }

 private:
  std::map<std::string, double> removeUs_;
};

}  // namespace
}  // namespace bt

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bt::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
