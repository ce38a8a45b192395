// Loading a city-sized scene file (10,000 objects, two components each), and
// finding objects by name through the scene's index against a plain scan.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/scenefile/SceneFile.h"

namespace bt {
namespace {

// The plain-value half of the load: a number, a vector, a colour and a string. Each generated
// object carries one of these and one BenchLink, so a full load builds 20,000 components.
struct BenchBlock : Component {
  static constexpr const char* kTypeName = "BenchBlock";
  float height = 0;
  Vec3 size;
  Color color;
  std::string label;
};

// The reference half of the load. CityText writes object paths for all of these references,
// including block, whose target is a component on the named object. Districts fill block and
// route; blocks fill index, next and block.
struct BenchLink : Component {
  static constexpr const char* kTypeName = "BenchLink";
  int index = 0;
  Ref<Object> next;
  Ref<BenchBlock> block;
  std::vector<Ref<Object>> route;
};

constexpr int kDistricts = 100;
constexpr int kBlocksPerDistrict = 99;  // with the districts: 10,000 objects
// 100 * (99 + 1) = 10,000. BM_LoadCity compares the loaded scene with this number, so a change to
// the shape CityText writes has to be matched here.
constexpr int kObjects = kDistricts * (kBlocksPerDistrict + 1);
constexpr double kLoadLimitMs = 100.0;

// The names given here must match the keys CityText writes. Each benchmark calls this for itself,
// since a filter may run it alone, and the library may enter a benchmark function several times;
// anything added here has to bear repetition.
void Register() {
  auto& registry = ComponentRegistry::Instance();
  registry.Register<BenchBlock>(
      {Field("height", &BenchBlock::height), Field("size", &BenchBlock::size),
       Field("color", &BenchBlock::color), Field("label", &BenchBlock::label)});
  registry.Register<BenchLink>({Field("index", &BenchLink::index), Field("next", &BenchLink::next),
                                Field("block", &BenchLink::block),
                                Field("route", &BenchLink::route)});
}

// The underscore keeps names unique across the city: (1, 11) gives Block1_11 and (11, 1) gives
// Block11_1, where plain digits would give Block111 for both.
std::string BlockName(int d, int i) {
  return "Block" + std::to_string(d) + "_" + std::to_string(i);
}

// Districts of blocks; every block points by path at the next block (often
// forward in the file), every district lists a route through its blocks.
const std::string& CityText() {
  // Built on the first call, which the benchmarks make before their timed loops, so putting the
  // text together is not measured.
  static const std::string text = [] {
    std::string t = "{ \"scene\": \"Bench\", \"objects\": [\n";
    for (int d = 0; d < kDistricts; ++d) {
      std::string district = "District" + std::to_string(d);
      t += d > 0 ? ",\n" : "";
      t += "{ \"name\": \"" + district + "\", \"position\": [" + std::to_string(d * 100) +
           ", 0, 0], \"layer\": \"BenchDistricts\",\n  \"components\": [\n"
           "    { \"type\": \"BenchBlock\", \"height\": 1, \"label\": \"" +
           district +
           "\" },\n"
           "    { \"type\": \"BenchLink\", \"block\": \"" +
           district + "\", \"route\": [";
      // Picks blocks 0, 10, 20, 30 and 40, which are among those tagged Building below. The
      // children are written after this list, so every route entry points forward.
      for (int i = 0; i < 5; ++i) {
        t += i > 0 ? ", " : "";
        t += "\"" + district + "/" + BlockName(d, i * 10) + "\"";
      }
      t += "] } ],\n  \"children\": [\n";
      for (int i = 0; i < kBlocksPerDistrict; ++i) {
        // The last block of a district links to the first of the next: d = 3, i = 98 gives
        // District4/Block4_0, and d = 99 wraps to District0/Block0_0. The links so form one ring
        // through all 9,900 blocks.
        int nd = i + 1 < kBlocksPerDistrict ? d : (d + 1) % kDistricts;
        int ni = i + 1 < kBlocksPerDistrict ? i + 1 : 0;
        std::string self = district + "/" + BlockName(d, i);
        t += i > 0 ? ",\n" : "";
        // The height is a whole number with .5 appended as text: i = 23 gives 5 + 3, written 8.5.
        // Every tenth block, from 0 to 90, gets the tag, which makes 1,000 in the city.
        t += "    { \"name\": \"" + BlockName(d, i) + "\"" +
             (i % 10 == 0 ? ", \"tag\": \"Building\"" : "") + ", \"position\": [" +
             std::to_string(i) + ", 0, " + std::to_string(i % 7) +
             "], \"rotation\": [0, 90, 0],\n      \"components\": [\n"
             "        { \"type\": \"BenchBlock\", \"height\": " +
             std::to_string(5 + i % 20) +
             ".5, \"size\": [10, 20, 10], \"color\": [0.5, 0.5, 0.75], \"label\": \"b" +
             std::to_string(i) +
             "\" },\n"
             "        { \"type\": \"BenchLink\", \"index\": " +
             std::to_string(i) + ", \"next\": \"District" + std::to_string(nd) + "/" +
             BlockName(nd, ni) + "\", \"block\": \"" + self + "\" } ] }";
      }
      t += " ] }";
    }
    t += "\n] }\n";
    return t;
  }();
  return text;
}

void BM_LoadCity(benchmark::State& state) {
  Register();
  Runtime rt;
  const std::string& text = CityText();
  for (auto _ : state) {
    auto scene = std::make_unique<Scene>(rt, "Bench");
    SceneLoadResult r = LoadSceneText(*scene, text, "bench.json");
    if (!r.ok || scene->ObjectCount() != kObjects) {
      // SkipWithError only marks the run as failed; the break is what leaves the loop.
      state.SkipWithError(r.error.c_str());
      break;
    }
    // Tearing down 10,000 objects is kept out of the load time. The explicit reset matters: left
    // to the end of the loop body, the destruction would be timed.
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
  state.counters["objects"] = kObjects;
  state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_LoadCity)->Unit(benchmark::kMillisecond);

// Takes the same text as BM_LoadCity but needs no Runtime or Scene, so the two times can be set
// side by side.
void BM_ValidateCity(benchmark::State& state) {
  Register();
  const std::string& text = CityText();
  for (auto _ : state) {
    SceneLoadResult r = ValidateSceneText(text, "bench.json");
    if (!r.ok) {
      state.SkipWithError(r.error.c_str());
      break;
    }
  }
}
BENCHMARK(BM_ValidateCity)->Unit(benchmark::kMillisecond);

// The loaded city, every object in scene order, and names to look for.
struct FindFixture {
  // Must stay above scene, which is constructed from it; members are destroyed in reverse, so the
  // scene goes first.
  Runtime rt;
  Scene scene{rt, "Bench"};
  // Borrowed pointers, good for as long as the scene keeps its objects.
  std::vector<Object*> all;
  std::vector<std::string> names;

  FindFixture() {
    Register();
    SceneLoadResult r = LoadSceneText(scene, CityText(), "bench.json");
    if (!r.ok) std::fprintf(stderr, "%s\n", r.error.c_str());
    for (Object* root : scene.Roots())
      root->ForEachInHierarchy([&](Object& o) { all.push_back(&o); });
    // The fixed seed repeats the same choice of names from run to run, and both find benchmarks
    // share the list.
    std::mt19937 pick(7);
    std::uniform_int_distribution<size_t> any(0, all.size() - 1);
    // 256 is a power of two because the benchmarks wrap their index with & 255; another count
    // needs another mask.
    for (int i = 0; i < 256; ++i) names.push_back(all[any(pick)]->Name());
  }
};

FindFixture& Fixture() {
  // Loaded once, on first use and outside the timed loops, then shared by both find benchmarks.
  static FindFixture fixture;
  return fixture;
}

// Returns the first active match in scene order, or null. As names are unique, a random one costs
// about 5,000 comparisons on average.
Object* LinearFind(const std::vector<Object*>& all, const std::string& name) {
  for (Object* o : all) {
    if (o->Name() == name && o->ActiveInHierarchy()) return o;
  }
  return nullptr;
}

void BM_FindByName(benchmark::State& state) {
  FindFixture& f = Fixture();
  size_t i = 0;
  for (auto _ : state) {
    // The index wraps from 255 to 0, and DoNotOptimize keeps the otherwise unused result from
    // being dropped by the compiler.
    benchmark::DoNotOptimize(f.scene.Find(f.names[i++ & 255]));
  }
}
BENCHMARK(BM_FindByName);

void BM_FindByLinearScan(benchmark::State& state) {
  FindFixture& f = Fixture();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(LinearFind(f.all, f.names[i++ & 255]));
  }
}
BENCHMARK(BM_FindByLinearScan);

// Prints the runs as usual, then the figures the targets are stated in.
class FiguresReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // A failed run leaves no entry, so PrintFigures prints no line that depends on it.
      if (run.error_occurred) continue;
      const std::string& name = run.run_name.function_name;
      // With repetitions the median, reported after the repetitions, stands for the benchmark.
      if (run.run_type == Run::RT_Aggregate) {
        if (run.aggregate_name == "median") {
          // The adjusted time is in the benchmark's own unit; dividing by the units per second
          // gives seconds, so 80 ms / 1000 is stored as 0.08.
          seconds_[name] =
              run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
      } else {
        // The accumulated time covers all iterations: 2 s over 25 iterations is stored as 0.08.
        seconds_[name] = run.real_accumulated_time / static_cast<double>(run.iterations);
      }
    }
  }

  // Call after the benchmarks have run. A filtered-out benchmark has no entry, and its line is
  // left out.
  void PrintFigures() const {
    auto load = seconds_.find("BM_LoadCity");
    if (load != seconds_.end()) {
      double ms = load->second * 1e3;
      // The comparison uses the unrounded time: 99.97 prints as 100.0 ms and still counts as met,
      // while exactly 100 does not.
      std::printf("load of %d objects: %.1f ms (target under %.0f ms): %s\n", kObjects, ms,
                  kLoadLimitMs, ms < kLoadLimitMs ? "met" : "NOT MET");
    }
    auto find = seconds_.find("BM_FindByName");
    auto scan = seconds_.find("BM_FindByLinearScan");
    if (find != seconds_.end() && scan != seconds_.end() && find->second > 0) {
      std::printf("Scene::Find over %d objects: %.0fx faster than a linear scan\n", kObjects,
                  scan->second / find->second);
    }
  }

 private:
  // Seconds per iteration, keyed by benchmark function name.
  std::map<std::string, double> seconds_;
};

}  // namespace
}  // namespace bt

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bt::FiguresReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The verdict is only printed; a missed target does not change the exit code.
  reporter.PrintFigures();
  benchmark::Shutdown();
  return 0;
}
