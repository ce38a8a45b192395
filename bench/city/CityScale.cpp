// The city with 100 and with 1000 traffic cars and as many pedestrians more. The
// city's own streets hold about eighty cars a good way apart, so the extra life
// goes into districts on the open ground west of it, twenty cars and twenty
// walkers each: a square loop of road (a copy of the ring's waypoints, laid out
// 60 m a side) that the cars drive with their own drivers, 12 m apart, and in
// its middle a square of pavement (20 m a side, with the city's turn markers at
// the corners) that the walkers go round. The cars are copies of the spawner's
// templates, as the spawner makes them, and the walkers copies of the city's
// own; the spawner itself is switched off, so nothing in the game changes. The
// figures: the frame time (median, 99th percentile, worst) after three seconds,
// how it grows from 100 to 1000, and how many of the city's parked cars sleep.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/city/CityBench.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/city/CarSpawnScript.h"
#include "game/city/SeekSteer.h"

namespace bt::citybench {
namespace {

constexpr int kPerDistrict = 20;  // cars, and walkers
constexpr int kColumns = 10;      // districts in a row, west of the city
constexpr float kSpacing = 80;    // metres between district centres
constexpr float kRoadHalf = 30;   // half the side of a district's loop of road
constexpr float kWalkHalf = 10;   // half the side of its walkers' square
constexpr float kCarGap = 12;     // metres between cars on the loop

struct ScaleFigures {
  Spread frames;
  size_t objects = 0;
  int parked = 0, parkedAsleep = 0;
};
std::map<int, ScaleFigures> gScale;

Object& Need(Scene& scene, const std::string& path) {
  Object* o = scene.FindPath(path);
  if (!o) {
    std::fprintf(stderr, "city benchmark: no object %s\n", path.c_str());
    std::exit(1);
  }
  return *o;
}

// The first of the objects of that name (the city has many walkers and markers).
Object& First(Scene& scene, const std::string& name) {
  std::vector<Object*> all = scene.FindAll(name);
  if (all.empty()) {
    std::fprintf(stderr, "city benchmark: no object named %s\n", name.c_str());
    std::exit(1);
  }
  return *all.front();
}

// The point `s` metres round a square of half side `half` about `centre`,
// anticlockwise from its south-west corner, and the heading (degrees) of that
// side.
Vec3 RoundSquare(Vec3 centre, float half, float s, float* heading) {
  const float side = 2 * half;
  s = std::fmod(s, 4 * side);
  int k = static_cast<int>(s / side);
  float f = s - float(k) * side;
  const Vec3 corners[] = {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}};
  Vec3 a = corners[k], b = corners[(k + 1) % 4];
  Vec3 d = (b - a) * (1 / side);
  if (heading) *heading = std::atan2(d.x, d.z) * kRad2Deg;
  return centre + a + d * f;
}

void AddDistrict(Scene& scene, Vec3 centre, int index) {
  // The loop of road: the ring's 32 waypoints, moved round this district.
  Object& route = scene.Copy(Need(scene, "Waypoints1"));
  const std::vector<Object*>& waypoints = route.Children();
  const float perimeter = 8 * kRoadHalf;
  const float step = perimeter / float(waypoints.size());
  for (size_t i = 0; i < waypoints.size(); ++i) {
    Vec3 p = RoundSquare(centre, kRoadHalf, float(i) * step, nullptr);
    waypoints[i]->SetPosition({p.x, 0.02f, p.z});
  }
  const char* const styles[] = {"Sedan", "Taxi", "Van", "Pickup", "Hatch", "Sports", "SUV"};
  for (int j = 0; j < kPerDistrict; ++j) {
    float s = float(j) * kCarGap + 2;
    float heading = 0;
    Vec3 at = RoundSquare(centre, kRoadHalf, s, &heading);
    Object& templ =
        Need(scene, std::string("TrafficSpawner/Traffic") + styles[(index + j) % 7] + "/Car");
    Object& car = scene.Copy(templ, {at.x, 0.1f, at.z}, Quat::Euler(0, heading, 0));
    if (SeekSteer* driver = car.GetComponent<SeekSteer>()) {
      driver->StartWaypoint = static_cast<int>(std::ceil(s / step)) % int(waypoints.size());
      driver->WaypointsObject = &route;
    }
    if (!car.ActiveSelf()) car.SetActive(true);
  }

  // The walkers' square, clockwise, with a right-turn marker just past each
  // corner in the way a walker arrives (as the city's pavements have them).
  Object& marker = First(scene, "TurnRight");
  Object& walker = First(scene, "Audience");
  const Vec3 corners[] = {{-kWalkHalf, 0, kWalkHalf},
                          {kWalkHalf, 0, kWalkHalf},
                          {kWalkHalf, 0, -kWalkHalf},
                          {-kWalkHalf, 0, -kWalkHalf}};
  const float arrive[] = {0, 90, 180, 270};
  for (int k = 0; k < 4; ++k) {
    float a = arrive[k] * kDeg2Rad;
    Vec3 ahead{std::sin(a), 0, std::cos(a)};
    Vec3 p = centre + corners[k] + ahead * 0.4f;
    Object& m = scene.Copy(marker, {p.x, 1.0f, p.z}, Quat::Identity());
    bool alongZ = std::fabs(ahead.z) > 0.5f;
    m.GetComponent<BoxCollider>()->size = alongZ ? Vec3{1, 2, 0.2f} : Vec3{0.2f, 2, 1};
  }
  const int perSide = kPerDistrict / 4;
  for (int k = 0; k < 4; ++k) {
    Vec3 from = corners[(k + 3) % 4], to = corners[k];
    for (int i = 0; i < perSide; ++i) {
      float f = (float(i) + 0.5f) / float(perSide);
      Vec3 p = centre + from + (to - from) * f;
      scene.Copy(walker, {p.x, 0, p.z}, Quat::Euler(0, arrive[k], 0));
    }
  }
}

void BM_CityScale(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  City city;
  Scene& scene = city.rt.CurrentSceneRef();
  city.Frames(1);  // the scene start: the spawner opens its routes
  for (CarSpawnScript* spawner : scene.FindComponents<CarSpawnScript>()) spawner->SetEnabled(false);
  const int districts = count / kPerDistrict;
  // West of the city (which ends at x = -89), rows north and south of its middle.
  for (int d = 0; d < districts; ++d) {
    Vec3 centre{-160 - float(d % kColumns) * kSpacing, 0,
                -85 + (float(d / kColumns) - 2) * kSpacing};
    AddDistrict(scene, centre, d);
  }
  city.Frames(180);
  std::vector<double> frames;
  frames.reserve(1024);
  for (auto _ : state) {
    double t0 = Now();
    city.rt.Frame(Runtime::kHeadlessFrame);
    double t = Now() - t0;
    frames.push_back(t);
    state.SetIterationTime(t);
  }
  ScaleFigures f;
  f.frames = SpreadOf(frames);
  f.objects = scene.ObjectCount();
  for (Object* car : scene.FindAll("Cars")) {
    RigidBody* body = car->GetComponent<RigidBody>();
    if (!body || !car->ActiveInHierarchy()) continue;
    ++f.parked;
    if (body->IsSleeping()) ++f.parkedAsleep;
  }
  gScale[count] = f;
  state.counters["median_us"] = f.frames.median * 1e6;
  state.counters["p99_us"] = f.frames.p99 * 1e6;
  state.counters["worst_us"] = f.frames.worst * 1e6;
  state.counters["objects"] = double(f.objects);

  // The summary once both sizes ran.
  auto small = gScale.find(100), large = gScale.find(1000);
  if (count != 1000 || small == gScale.end() || large == gScale.end()) return;
  char line[512];
  AddSummary(
      "\nThe city scaled up (traffic cars and pedestrians added, districts of twenty each):");
  for (const auto& [n, s] : gScale) {
    std::snprintf(line, sizeof line,
                  "  %4d + %4d: median %8.1f us, p99 %8.1f us, worst %8.1f us (target 1000 + 1000 "
                  "<= 4000 us); %zu objects; parked cars asleep %d of %d",
                  n, n, s.frames.median * 1e6, s.frames.p99 * 1e6, s.frames.worst * 1e6, s.objects,
                  s.parkedAsleep, s.parked);
    AddSummary(line);
  }
  std::snprintf(line, sizeof line,
                "  1000 / 100 median = %.2f (target <= 11 for ten times the objects); 1000 + 1000 "
                "median / reference workload %.2f",
                large->second.frames.median / small->second.frames.median,
                ReferenceSeconds() > 0 ? large->second.frames.median / ReferenceSeconds() : 0.0);
  AddSummary(line);
}
BENCHMARK(BM_CityScale)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(600)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bt::citybench

namespace bt::citybench {
namespace {

// What pooling could save: the time and the heap allocations of making the
// city's short-lived objects as the game makes them (a copy of a template), a
// traffic car, a bullet and an explosion, against a steady frame of the city.
void BM_CitySpawn(benchmark::State& state) {
  City city;
  Scene& scene = city.rt.CurrentSceneRef();
  city.Frames(60);
  struct Kind {
    const char* what;
    const char* path;
    std::vector<double> times;
    long allocations = 0;
  };
  Kind kinds[] = {{"traffic car", "TrafficSpawner/TrafficSedan/Car", {}, 0},
                  {"bullet", "RealBullet", {}, 0},
                  {"explosion", "Explosion", {}, 0}};
  std::vector<double> frames;
  for (auto _ : state) {
    for (Kind& k : kinds) {
      Object& templ = Need(scene, k.path);
      long before = gAllocations.load();
      double t0 = Now();
      Object& copy = scene.Copy(templ, {-200, 0.1f, -300}, Quat::Identity());
      if (!copy.ActiveSelf()) copy.SetActive(true);
      double t = Now() - t0;
      k.allocations += gAllocations.load() - before;
      k.times.push_back(t);
      scene.Remove(copy);
    }
    double t0 = Now();
    city.rt.Frame(Runtime::kHeadlessFrame);
    frames.push_back(Now() - t0);
    state.SetIterationTime(Now() - t0);
  }
  Spread frame = SpreadOf(frames);
  char line[512];
  AddSummary("\nMaking short-lived objects (a copy of the template, as the game makes them):");
  for (Kind& k : kinds) {
    Spread s = SpreadOf(k.times);
    std::snprintf(line, sizeof line,
                  "  %-12s median %6.1f us, %5.1f allocations a copy; %.2f of a city frame "
                  "(median %.1f us)",
                  k.what, s.median * 1e6, double(k.allocations) / double(s.count ? s.count : 1),
                  frame.median > 0 ? s.median / frame.median : 0.0, frame.median * 1e6);
    AddSummary(line);
  }
}
BENCHMARK(BM_CitySpawn)->Iterations(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bt::citybench
