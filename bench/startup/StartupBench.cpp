// Start-up and memory of the game program, as a player meets them: the program
// is spawned again and again and waited for, and each run's wall time, CPU time
// and peak resident memory (the kernel's ru_maxrss of the child) are taken.
//   - headless, to the first city frame: `--headless --scene FreeRoam --frames 1`,
//     to the line it prints after that frame; on a first start (a fresh data
//     directory: the store is made) and on later ones (the same directory);
//   - headless, the city for 30 s of game time (traffic and pedestrians coming
//     and going): its peak resident memory;
//   - in the window, to the first city frame drawn and shown: `--window --scene
//     FreeRoam --frames 1 --stats`, to its line "first frame shown", when there is
//     a display (run under xvfb-run for the software renderer; skipped without one).
// The times are read off the program's output as it comes through a pipe; the
// whole run (exit included) is given too.
// Each is also given against spawning /bin/true in the same run (the cost of
// starting any process here), as these machines are shared and noisy. Data
// directories are made for the runs and removed afterwards.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Run {
  double first = 0;   // seconds from spawn to the marker line (the first frame)
  double wall = 0;    // seconds from spawn to exit
  double cpu = 0;     // user + system seconds of the child
  long maxRssKb = 0;  // peak resident memory of the child
  bool ok = false;
};

// Spawns `args` and waits for it; its standard output comes through a pipe, and
// the moment a line starting with `marker` arrives is the run's `first` (the
// whole run when there is no marker).
Run Spawn(const std::vector<std::string>& args, const std::string& marker) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int out[2];
  Run r;
  if (pipe(out) != 0) return r;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return r;
  }
  std::string text;
  char buffer[4096];
  bool seen = marker.empty();
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<size_t>(n));
    if (!seen && (text.rfind(marker, 0) == 0 || text.find("\n" + marker) != std::string::npos)) {
      seen = true;
      r.first = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
  }
  close(out[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  r.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // An older build says nothing at its first frame: then the whole run counts.
  if (!seen || marker.empty()) r.first = r.wall;
  r.cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
          double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  r.maxRssKb = usage.ru_maxrss;
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return r;
}

// A data directory of the run's own: the store and the configuration file are
// made there as on a first start.
struct DataDir {
  std::string path;
  DataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bt-startup-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~DataDir() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

struct Figures {
  double first = 0, wall = 0, cpu = 0;
  double best = 0;  // the quickest run to the marker: what the machine gives when it is free
  long maxRssKb = 0;
  int runs = 0;
};
std::map<std::string, Figures> gFigures;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The game program: this build's, or another one named by GAME (to compare
// builds in one run, as scripts/screenshots.sh takes it).
std::string Game() {
  const char* game = std::getenv("GAME");
  return game && *game ? game : BT_GAME_PROGRAM;
}

// Spawns the program once per iteration; the benchmark's time is the wall time
// to the marker line.
void Measure(benchmark::State& state, const std::string& name, const std::vector<std::string>& args,
             bool ownDataDir, const std::string& marker, const std::string& sharedDataDir = "") {
  std::vector<double> firsts, walls, cpus;
  long maxRss = 0;
  for (auto _ : state) {
    DataDir data;
    std::vector<std::string> a = args;
    if (ownDataDir)
      a.insert(a.end(), {"--data-dir", sharedDataDir.empty() ? data.path : sharedDataDir});
    Run r = Spawn(a, marker);
    if (!r.ok) {
      state.SkipWithError((args[0] + " failed").c_str());
      return;
    }
    state.SetIterationTime(r.first);
    firsts.push_back(r.first);
    walls.push_back(r.wall);
    cpus.push_back(r.cpu);
    maxRss = std::max(maxRss, r.maxRssKb);
  }
  Figures f{Median(firsts), Median(walls), Median(cpus), 0, maxRss, int(walls.size())};
  f.best = firsts.empty() ? 0 : *std::min_element(firsts.begin(), firsts.end());
  gFigures[name] = f;
  state.counters["first_ms"] = f.first * 1e3;
  state.counters["exit_ms"] = f.wall * 1e3;
  state.counters["cpu_ms"] = f.cpu * 1e3;
  state.counters["max_rss_mb"] = double(f.maxRssKb) / 1024.0;
}

void BM_True(benchmark::State& state) {
  Measure(state, "true", {"/bin/true"}, false, "");
}
BENCHMARK(BM_True)->Iterations(41)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_HeadlessFirstCityFrame(benchmark::State& state) {
  Measure(state, "headless", {Game(), "--headless", "--scene", "FreeRoam", "--frames", "1"}, true,
          "headless demo:");
}
BENCHMARK(BM_HeadlessFirstCityFrame)
    ->Iterations(41)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A later start: the saved game and the configuration are there already.
void BM_HeadlessFirstCityFrameAgain(benchmark::State& state) {
  DataDir data;
  Measure(state, "headless again", {Game(), "--headless", "--scene", "FreeRoam", "--frames", "1"},
          true, "headless demo:", data.path);
}
BENCHMARK(BM_HeadlessFirstCityFrameAgain)
    ->Iterations(41)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_HeadlessCityMemory(benchmark::State& state) {
  Measure(state, "memory", {Game(), "--headless", "--scene", "FreeRoam", "--frames", "1800"}, true,
          "");
}
BENCHMARK(BM_HeadlessCityMemory)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_WindowFirstCityFrame(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    state.SkipWithError("no display (run under xvfb-run)");
    for (auto _ : state) {
    }
    return;
  }
  Measure(state, "window", {Game(), "--window", "--scene", "FreeRoam", "--frames", "1", "--stats"},
          true, "first frame shown");
}
BENCHMARK(BM_WindowFirstCityFrame)->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);

void PrintSummary() {
  auto base = gFigures.find("true");
  std::printf("\nStart-up and memory (medians; the baseline is /bin/true in the same run):\n");
  const struct {
    const char* name;
    const char* what;
    double targetMs;
  } rows[] = {{"true", "/bin/true", 0},
              {"headless", "headless, to the first city frame", 50},
              {"headless again", "the same, a later start", 50},
              {"memory", "headless city, 30 s of game time", 0},
              {"window", "window, to the first city frame", 300}};
  for (const auto& row : rows) {
    auto it = gFigures.find(row.name);
    if (it == gFigures.end()) continue;
    const Figures& f = it->second;
    std::printf(
        "  %-36s %7.1f ms (best %.1f; the whole run %.1f ms, cpu %.1f ms), peak resident %.1f MB",
        row.what, f.first * 1e3, f.best * 1e3, f.wall * 1e3, f.cpu * 1e3,
        double(f.maxRssKb) / 1024.0);
    if (row.targetMs > 0) std::printf(" (target <= %.0f ms)", row.targetMs);
    if (std::string(row.name) == "memory") std::printf(" (target <= 64 MB)");
    std::printf("\n");
    if (base != gFigures.end() && it != base && base->second.wall > 0) {
      std::printf("  %-36s / baseline %.1f, - baseline %.1f ms\n", "", f.first / base->second.wall,
                  (f.first - base->second.wall) * 1e3);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  PrintSummary();
  benchmark::Shutdown();
  return 0;
}
