// The city as a player meets it: its traffic up to the spawner's cap, all its
// pedestrians, and the player walking from the start to a parked car, getting in
// and driving two laps of the outer streets behind and across the traffic. The
// player's inputs come from the autoplay's bot (app/autoplay/): the move stick,
// the enter button and the driving pads, as a finger works them. Each frame's
// logic and physics is timed (the thread's CPU time; the bot's own looking and
// moving of fingers before the frame is not counted), from the end of the first
// second on: median, 99th percentile, worst, frames over 2 ms, walking and
// driving apart and together, also against the reference workload of the same run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay/Bot.h"
#include "bench/city/CityBench.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace bt::citybench {
namespace {

using autoplay::CityPoint;
using autoplay::Eyes;
using autoplay::Mission;
using autoplay::Progress;
using autoplay::Sign;
using autoplay::Target;

constexpr const char* kEnterExit = "SwitchCarNewX";
constexpr int kFirstSecond = 60;       // frames not counted: the city's scene start
constexpr int kMostFrames = 150 * 60;  // two and a half minutes of game time at most

Sign NearDoor(Target door) {
  return {"the player is at the door", [=](const Eyes& e) {
            std::optional<Vec3> p = door.where(e);
            Vec3 at = e.PlayerPosition();
            return p && std::hypot(p->x - at.x, p->z - at.z) < 2.5f;
          }};
}

// From the plaza to the car park south of it, into a parked car, out onto the
// street at v = -20 and twice round the outer streets, anticlockwise, in the
// lanes the ring's traffic drives.
std::vector<Mission> Plan() {
  Mission m{1, "walk to a parked car and drive two laps through the traffic", {}, 1e6f};
  Target door = autoplay::Door("Cars", {9, -36});
  m.steps.push_back(autoplay::Walk(
      door, 0.4f, autoplay::AllOf(autoplay::ButtonShown(kEnterExit), NearDoor(door))));
  m.steps.push_back(autoplay::Tap(kEnterExit));
  m.steps.push_back(autoplay::WaitFor(autoplay::Not(autoplay::OnFoot()), 2));
  std::vector<CityPoint> route{{10, -28}, {10, -25}, {14, -22.5}};
  const std::vector<CityPoint> lap{{55, -22.5}, {62.5, -15},  {62.5, 55},   {55, 62.5}, {-55, 62.5},
                                   {-62.5, 55}, {-62.5, -15}, {-55, -22.5}, {14, -22.5}};
  for (int i = 0; i < 2; ++i) route.insert(route.end(), lap.begin(), lap.end());
  m.steps.push_back(autoplay::Drive(route, {}, {11, true, 3, false}));
  std::vector<Mission> plan;
  plan.push_back(std::move(m));
  return plan;
}

void BM_CityPlay(benchmark::State& state) {
  City city;
  std::ostringstream said;
  autoplay::Bot bot(city.rt, said, Plan(), 1);
  std::vector<double> walking, driving, all;
  walking.reserve(kMostFrames);
  driving.reserve(kMostFrames);
  all.reserve(kMostFrames);
  long over2ms = 0, frames = 0;
  // Heap allocations in frames in which no object was made or removed, nor in
  // the frame before (as the idle and driving benchmarks count them).
  long steadyFrames = 0, steadyAllocations = 0;
  FrameTimer timer;
  autoplay::Bot::Status status = autoplay::Bot::Status::Playing;
  double total = 0;
  for (auto _ : state) {
    for (frames = 0; frames < kMostFrames; ++frames) {
      status = bot.BeforeFrame();
      if (status != autoplay::Bot::Status::Playing) break;
      bool onFoot = bot.See().Visible("PlayerTransform");
      const FrameSample frame = timer.Frame(city);
      const double t = frame.seconds;
      total += t;
      if (frames < kFirstSecond) continue;
      if (frame.steady) {
        ++steadyFrames;
        steadyAllocations += frame.allocations;
      }
      (onFoot ? walking : driving).push_back(t);
      all.push_back(t);
      if (t > 0.002) ++over2ms;
    }
    state.SetIterationTime(total);
  }
  Spread w = SpreadOf(walking), d = SpreadOf(driving), a = SpreadOf(all);
  state.counters["median_us"] = a.median * 1e6;
  state.counters["p99_us"] = a.p99 * 1e6;
  state.counters["worst_us"] = a.worst * 1e6;
  state.counters["over_2ms"] = double(over2ms);

  const char* how = status == autoplay::Bot::Status::Finished ? "drove both laps"
                    : status == autoplay::Bot::Status::Stuck  ? "got stuck"
                                                              : "ran out of frames";
  char line[1024];
  std::snprintf(line, sizeof line,
                "\nThe city played (the player walking, then driving two laps through the traffic; "
                "%ld frames, the player %s%s%s):",
                frames, how, status == autoplay::Bot::Status::Stuck ? ": " : "",
                status == autoplay::Bot::Status::Stuck ? bot.Reason().c_str() : "");
  AddSummary(line);
  double reference = ReferenceSeconds();
  auto row = [&](const char* what, const Spread& s) {
    std::snprintf(line, sizeof line,
                  "  %-8s %5zu frames: median %7.1f us (target <= 100), p99 %7.1f us (<= 500), "
                  "worst %7.1f us (<= 2000); median / reference workload %.2f",
                  what, s.count, s.median * 1e6, s.p99 * 1e6, s.worst * 1e6,
                  reference > 0 ? s.median / reference : 0.0);
    AddSummary(line);
  };
  row("walking", w);
  row("driving", d);
  row("all", a);
  std::snprintf(line, sizeof line,
                "  frames over 2 ms after the first second: %ld (target 0); %ld heap allocations "
                "in the %ld frames without an object made or removed in them or the frame before",
                over2ms, steadyAllocations, steadyFrames);
  AddSummary(line);
}
BENCHMARK(BM_CityPlay)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bt::citybench
