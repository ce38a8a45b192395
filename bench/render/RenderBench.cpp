// Drawing the real city at quality level 2, with the game's traffic and
// pedestrians, from two views: the plaza where the game starts, and the west
// street with its traffic (the view of docs/screenshots/city-traffic.png).
//   - headless: the frame's simulation (logic and physics) against the
//     renderer's own CPU work that needs no GL (the drawing data taken from the
//     scene and the draw lists made from it), both the thread's CPU time;
//   - in the window (with a display; run under xvfb-run for the software
//     renderer, skipped without one): draw calls and triangles a frame, and the
//     CPU time of taking the drawing data, of issuing the draws (the driver's
//     work on this thread included) and of showing the picture.
// Every time is also given against the simulation of the same frames and a fixed
// reference workload measured in the same run, as these machines are shared and
// noisy.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "app/scenario/Scenario.h"
#include "devices/desktop/Desktop.h"
#include "devices/desktop/DesktopDevices.h"
#include "engine/core/Runtime.h"
#include "engine/render/DrawLists.h"
#include "engine/render/RenderScene.h"
#include "engine/store/Prefs.h"
#include "engine/store/StoreBackend.h"

namespace bt {
namespace {

double Now() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

constexpr int kWidth = 1280, kHeight = 720;

// The city at quality level 2 (as a player who chose it has it saved), after its
// first seconds, at one of the two views.
struct City {
  Runtime rt;
  bool window = false;
  std::string error;

  City(const std::string& view, bool openWindow) {
    rt.log.SetQuiet(true);
    GameConfig config;
    config.screenWidth = kWidth;
    config.screenHeight = kHeight;
    if (!SetUpGame(rt, config, std::unique_ptr<StoreBackend>(), &error)) Fail();
    rt.Service<Prefs>().SetInt("GraphicsQuality", 2);
    if (openWindow) {
      DesktopOptions options;
      options.width = kWidth;
      options.height = kHeight;
      options.frames = 1;  // scripted: no pause when the window has no focus
      window = InstallDesktopDevices(rt, options, &error);
      if (!window) return;
    }
    std::stringstream out;
    ScenarioRunner runner(rt, out);
    std::string script = "load FreeRoam\nseconds 3\n";
    if (view == "street") {
      script +=
          "seconds 5.3\nset CameraOrbit.x 355\nteleport PlayerTransform -78.6 0.1 -137\n"
          "seconds 0.4\n";
    }
    if (runner.RunText(script, view) != ScenarioRunner::Status::Ok) {
      error = out.str();
      Fail();
    }
    if (rt.QualityLevel() != 2) {
      error = "the city is not at quality level 2";
      Fail();
    }
  }
  void Fail() {
    std::fprintf(stderr, "render benchmark: the city did not start: %s\n", error.c_str());
    std::exit(1);
  }
};

struct Figures {
  double simulation = 0;  // median of the frame's logic and physics
  double build = 0;       // median of taking the drawing data from the scene
  double lists = 0;       // median of making the draw lists
  double issue = 0;       // median of issuing the draws (window)
  double show = 0;        // median of showing the picture (window)
  double changed = 0;     // instances written again a frame, average
  double instances = 0;
  int drawCalls = 0;
  long triangles = 0;
  int maxDrawCalls = 0;
  long maxTriangles = 0;
};
std::map<std::string, Figures> gFigures;

void BM_RenderHeadless(benchmark::State& state, const std::string& view) {
  City city(view, false);
  Scene& scene = city.rt.CurrentSceneRef();
  RenderOptions options;
  options.pixelWidth = kWidth;
  options.pixelHeight = kHeight;
  options.qualityLevel = city.rt.QualityLevel();
  RenderScene frame;
  DrawLists lists;
  std::vector<double> sim, build, make;
  double changed = 0;
  for (auto _ : state) {
    double t0 = Now();
    city.rt.Frame(Runtime::kHeadlessFrame);
    double t1 = Now();
    options.deltaTime = Runtime::kHeadlessFrame;
    BuildRenderScene(scene, options, frame);
    double t2 = Now();
    lists.Make(frame);
    double t3 = Now();
    sim.push_back(t1 - t0);
    build.push_back(t2 - t1);
    make.push_back(t3 - t2);
    changed += frame.allChanged ? double(frame.instances.size()) : double(frame.changed.size());
    state.SetIterationTime(t3 - t0);
  }
  Figures f;
  f.simulation = Median(sim);
  f.build = Median(build);
  f.lists = Median(make);
  f.changed = changed / double(sim.size());
  f.instances = double(frame.DrawnCount());
  gFigures["headless " + view] = f;
  state.counters["sim_us"] = f.simulation * 1e6;
  state.counters["render_us"] = (f.build + f.lists) * 1e6;
  state.counters["render_over_sim"] = (f.build + f.lists) / f.simulation;
}
BENCHMARK_CAPTURE(BM_RenderHeadless, plaza, std::string("plaza"))
    ->Iterations(1200)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RenderHeadless, street, std::string("street"))
    ->Iterations(1200)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_RenderWindow(benchmark::State& state, const std::string& view) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    state.SkipWithError("no display (run under xvfb-run)");
    for (auto _ : state) {
    }
    return;
  }
  City city(view, true);
  if (!city.window) {
    state.SkipWithError(("no window: " + city.error).c_str());
    for (auto _ : state) {
    }
    return;
  }
  DesktopDevices& d = city.rt.Service<DesktopDevices>();
  std::vector<double> sim, build, issue, show;
  Figures f;
  for (auto _ : state) {
    d.PumpEvents();
    double t0 = Now();
    city.rt.Frame(Runtime::kHeadlessFrame);
    double t1 = Now();
    d.RenderFrame(false);
    double t2 = Now();
    const GlStats& s = d.LastStats();
    sim.push_back(t1 - t0);
    build.push_back(s.buildSeconds);
    issue.push_back(s.drawSeconds);
    show.push_back(std::max(0.0, (t2 - t1) - s.buildSeconds - s.drawSeconds));
    f.maxDrawCalls = std::max(f.maxDrawCalls, s.drawCalls);
    f.maxTriangles = std::max(f.maxTriangles, s.triangles);
    f.changed += double(s.instancesWritten);
    state.SetIterationTime(t2 - t0);
  }
  const GlStats& s = d.LastStats();
  f.simulation = Median(sim);
  f.build = Median(build);
  f.issue = Median(issue);
  f.show = Median(show);
  f.drawCalls = s.drawCalls;
  f.triangles = s.triangles;
  f.changed /= double(sim.size());
  f.instances = double(s.instances);
  gFigures["window " + view] = f;
  state.counters["draw_calls"] = f.drawCalls;
  state.counters["triangles"] = double(f.triangles);
  state.counters["sim_us"] = f.simulation * 1e6;
  state.counters["render_us"] = (f.build + f.issue) * 1e6;
}
BENCHMARK_CAPTURE(BM_RenderWindow, plaza, std::string("plaza"))
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderWindow, street, std::string("street"))
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The reference: a fixed amount of plain arithmetic.
__attribute__((noinline)) float ReferenceWork() {
  float x = 1;
  for (int i = 0; i < 20000; ++i) x = std::sqrt(x * 1.0001f + float(i & 7));
  return x;
}
double gReference = 0;

void BM_Reference(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ReferenceWork());
  double best = 1e9;
  for (int r = 0; r < 50; ++r) {
    double t0 = Now();
    benchmark::DoNotOptimize(ReferenceWork());
    best = std::min(best, Now() - t0);
  }
  gReference = best;
}
BENCHMARK(BM_Reference)->Unit(benchmark::kMicrosecond);

void PrintSummary() {
  std::printf("\nDrawing the city (FreeRoam, quality level 2, %dx%d, traffic and pedestrians):\n",
              kWidth, kHeight);
  for (const auto& [name, f] : gFigures) {
    bool window = name.rfind("window", 0) == 0;
    double render = f.build + (window ? f.issue : f.lists);
    std::printf("  %-16s simulation %7.1f us; renderer %7.1f us (drawing data %.1f, %s %.1f)",
                name.c_str(), f.simulation * 1e6, render * 1e6, f.build * 1e6,
                window ? "draws issued" : "draw lists", (window ? f.issue : f.lists) * 1e6);
    if (window) std::printf(", showing %.1f us", f.show * 1e6);
    std::printf("\n  %-16s renderer / simulation %.2f (target <= 2)", "", render / f.simulation);
    if (gReference > 0) {
      std::printf("; simulation / reference %.2f, renderer / reference %.2f",
                  f.simulation / gReference, render / gReference);
    }
    std::printf("\n  %-16s %.0f instances, %.1f written again a frame", "", f.instances, f.changed);
    if (window) {
      std::printf(
          "; %d draw calls (most %d, target <= 200), %ld triangles (most %ld, target <= "
          "500000)",
          f.drawCalls, f.maxDrawCalls, f.triangles, f.maxTriangles);
    }
    std::printf("\n");
  }
  if (gReference > 0) std::printf("  reference workload %.1f us\n", gReference * 1e6);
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
