// Frame dispatch and lookups of the engine core, each against a baseline measured
// in the same run: a plain loop of virtual calls, and a linear scan of the scene.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"

namespace bt {
namespace {

constexpr int kCount = 10000;

// A component with a frame step of a typical small size: a little state to move.
struct Ticker : Component {
  static constexpr const char* kTypeName = "BenchTicker";
  float value = 0;
  int frames = 0;
  void OnFrame() override {
    value += 0.5f;
    ++frames;
  }
};

// Overrides no step: must cost the frame nothing.
struct Idle : Component {
  static constexpr const char* kTypeName = "BenchIdle";
  float value = 0;
};

// A started scene of `tickers` objects with a Ticker each, then `idle` objects
// with an Idle each.
struct BenchScene {
  BenchScene(int tickers, int idle) {
    rt.log.SetQuiet(true);
    Scene& scene = rt.NewEmptyScene("Bench");
    for (int i = 0; i < tickers; ++i) {
      Object& o = scene.CreateObject("Ticker" + std::to_string(i));
      // Tags in blocks of 100, so a scan for a tag passes half the scene on average.
      o.SetTag("Tag" + std::to_string(i / 100));
      components.push_back(o.AddComponent<Ticker>());
    }
    for (int i = 0; i < idle; ++i) scene.CreateObject("Idle").AddComponent<Idle>();
    rt.Frame(Runtime::kHeadlessFrame);  // creation and scene starts
  }
  Scene& scene() { return rt.CurrentSceneRef(); }

  Runtime rt;
  std::vector<Component*> components;
};

void PerComponent(benchmark::State& state, int count) {
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["per_component"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * count,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

__attribute__((noinline)) void CallFrames(const std::vector<Component*>& components) {
  for (Component* c : components) c->OnFrame();
}

void BM_PlainVirtualLoop(benchmark::State& state) {
  BenchScene bench(kCount, 0);
  for (auto _ : state) {
    CallFrames(bench.components);
    benchmark::ClobberMemory();
  }
  PerComponent(state, kCount);
}
BENCHMARK(BM_PlainVirtualLoop);

void BM_FrameDispatch(benchmark::State& state) {
  BenchScene bench(kCount, 0);
  Scene& scene = bench.scene();
  for (auto _ : state) {
    scene.RunFrame();
    benchmark::ClobberMemory();
  }
  PerComponent(state, kCount);
}
BENCHMARK(BM_FrameDispatch);

void BM_FrameDispatchWithIdle(benchmark::State& state) {
  BenchScene bench(kCount, kCount);
  Scene& scene = bench.scene();
  for (auto _ : state) {
    scene.RunFrame();
    benchmark::ClobberMemory();
  }
  PerComponent(state, kCount);
}
BENCHMARK(BM_FrameDispatchWithIdle);

// The whole frame loop (clocks, physics steps, IK and after-frame lists, timers)
// with and without the idle components.
void BM_RuntimeFrame(benchmark::State& state) {
  BenchScene bench(kCount, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    bench.rt.Frame(Runtime::kHeadlessFrame);
    benchmark::ClobberMemory();
  }
  PerComponent(state, kCount);
}
BENCHMARK(BM_RuntimeFrame)->Arg(0)->Arg(kCount);

// Names spread over the scene, looked up in a fixed shuffled order.
std::vector<std::string> LookupNames(const std::string& prefix, int count, int modulo) {
  Random random(5);
  std::vector<std::string> names;
  for (int i = 0; i < 64; ++i)
    names.push_back(prefix + std::to_string(random.Range(0, count) % modulo));
  return names;
}

void BM_FindByName(benchmark::State& state) {
  BenchScene bench(kCount, 0);
  Scene& scene = bench.scene();
  auto names = LookupNames("Ticker", kCount, kCount);
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(scene.Find(names[i++ % names.size()]));
  }
}
BENCHMARK(BM_FindByName);

// What Find would cost without the index: the first active object of that name.
Object* ScanByName(const Scene& scene, const std::string& name) {
  for (Object* o : scene.Roots()) {
    if (o->Name() == name && o->ActiveInHierarchy()) return o;
  }
  return nullptr;
}

void BM_FindByNameScan(benchmark::State& state) {
  BenchScene bench(kCount, 0);
  Scene& scene = bench.scene();
  auto names = LookupNames("Ticker", kCount, kCount);
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ScanByName(scene, names[i++ % names.size()]));
  }
}
BENCHMARK(BM_FindByNameScan);

void BM_FindWithTag(benchmark::State& state) {
  BenchScene bench(kCount, 0);
  Scene& scene = bench.scene();
  auto tags = LookupNames("Tag", 100, 100);
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(scene.FindWithTag(tags[i++ % tags.size()]));
  }
}
BENCHMARK(BM_FindWithTag);

void BM_FindWithTagScan(benchmark::State& state) {
  BenchScene bench(kCount, 0);
  Scene& scene = bench.scene();
  auto tags = LookupNames("Tag", 100, 100);
  size_t i = 0;
  for (auto _ : state) {
    const std::string& tag = tags[i++ % tags.size()];
    Object* found = nullptr;
    for (Object* o : scene.Roots()) {
      if (o->Tag() == tag && o->ActiveInHierarchy()) {
        found = o;
        break;
      }
    }
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_FindWithTagScan);

// FindComponents reads the scene's list of that class; the baseline walks every
// object and tests each component, as it did before the lists.
void BM_FindComponents(benchmark::State& state) {
  BenchScene bench(kCount / 10, kCount);
  Scene& scene = bench.scene();
  std::vector<Ticker*> found;
  for (auto _ : state) {
    scene.FindComponents(found);
    benchmark::DoNotOptimize(found.data());
  }
}
BENCHMARK(BM_FindComponents);

void WalkForTickers(Object& o, std::vector<Ticker*>& out) {
  for (Ticker* t : o.GetComponents<Ticker>()) out.push_back(t);
  for (Object* c : o.Children()) WalkForTickers(*c, out);
}

void BM_FindComponentsScan(benchmark::State& state) {
  BenchScene bench(kCount / 10, kCount);
  Scene& scene = bench.scene();
  for (auto _ : state) {
    std::vector<Ticker*> found;
    for (Object* o : scene.Roots()) WalkForTickers(*o, found);
    benchmark::DoNotOptimize(found.data());
  }
}
BENCHMARK(BM_FindComponentsScan);

// The world pose of an object five levels down, read after its root moved: the
// kept pose is worked out once per move; the baseline composes it up the
// parents on every read, as before.
struct Chain {
  explicit Chain(Scene& scene) {
    Object* parent = nullptr;
    for (int i = 0; i < 5; ++i) {
      Object& o = scene.CreateObject("Link", parent);
      o.SetLocalPosition({1, 0.5f, 0});
      o.SetLocalRotation(Quat::Euler(0, 20, 5));
      parent = &o;
      if (!root) root = &o;
    }
    leaf = parent;
  }
  Object* root = nullptr;
  Object* leaf = nullptr;
};

// As Object::Position() was: the parent's world pose, worked out again, applied.
Vec3 ComposedPosition(const Object& o);
Quat ComposedRotation(const Object& o) {
  return o.Parent() ? ComposedRotation(*o.Parent()) * o.LocalRotation() : o.LocalRotation();
}
Vec3 ComposedPosition(const Object& o) {
  if (!o.Parent()) return o.LocalPosition();
  return ComposedPosition(*o.Parent()) + ComposedRotation(*o.Parent()) * o.LocalPosition();
}

void BM_WorldPoseReads(benchmark::State& state) {
  Runtime rt;
  Chain chain(rt.NewEmptyScene("Poses"));
  float x = 0;
  for (auto _ : state) {
    chain.root->SetLocalPosition({x += 0.001f, 0, 0});
    // A frame's readers: the camera, the sound, the renderer, the physics.
    for (int i = 0; i < 8; ++i) benchmark::DoNotOptimize(chain.leaf->Position());
  }
}
BENCHMARK(BM_WorldPoseReads);

void BM_WorldPoseReadsComposed(benchmark::State& state) {
  Runtime rt;
  Chain chain(rt.NewEmptyScene("Poses"));
  float x = 0;
  for (auto _ : state) {
    chain.root->SetLocalPosition({x += 0.001f, 0, 0});
    for (int i = 0; i < 8; ++i) benchmark::DoNotOptimize(ComposedPosition(*chain.leaf));
  }
}
BENCHMARK(BM_WorldPoseReadsComposed);

// Prints the console table as usual and keeps each benchmark's time per iteration
// for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal: the table often goes to a file.
  RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      double ns = run.GetAdjustedRealTime() * TimeUnitScale(run.time_unit);
      auto [it, fresh] = nanos_.emplace(run.benchmark_name(), ns);
      if (!fresh) it->second = std::min(it->second, ns);
    }
  }

  void PrintRatios() const {
    std::printf("\nRatios (same run):\n");
    Ratio("frame dispatch / plain virtual loop", "BM_FrameDispatch", "BM_PlainVirtualLoop",
          "target <= 2");
    Ratio("dispatch with 10000 idle / dispatch", "BM_FrameDispatchWithIdle", "BM_FrameDispatch",
          "target ~ 1");
    Ratio("runtime frame with 10000 idle / without", "BM_RuntimeFrame/10000", "BM_RuntimeFrame/0",
          "target ~ 1");
    Ratio("find by name: scan / index", "BM_FindByNameScan", "BM_FindByName", "index wins");
    Ratio("find by tag: scan / index", "BM_FindWithTagScan", "BM_FindWithTag", "index wins");
    Ratio("find components: walk / lists", "BM_FindComponentsScan", "BM_FindComponents",
          "lists win");
    Ratio("8 world pose reads: composed / kept", "BM_WorldPoseReadsComposed", "BM_WorldPoseReads",
          "kept wins");
  }

 private:
  static double TimeUnitScale(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kSecond:
        return 1e9;
      case benchmark::kMillisecond:
        return 1e6;
      case benchmark::kMicrosecond:
        return 1e3;
      case benchmark::kNanosecond:
        return 1;
    }
    return 1;
  }

  void Ratio(const char* what, const std::string& top, const std::string& bottom,
             const char* target) const {
    auto a = nanos_.find(top), b = nanos_.find(bottom);
    if (a == nanos_.end() || b == nanos_.end() || b->second <= 0) return;  // filtered out
    std::printf("  %-42s %8.2f  (%.0f ns / %.0f ns; %s)\n", what, a->second / b->second, a->second,
                b->second, target);
  }

  std::map<std::string, double> nanos_;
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
