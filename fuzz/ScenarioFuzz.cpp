// Fuzzes the scenario scripts' reader through its public entry (ScenarioRunner::RunText)
// on the game set up as for a script run, with the store in memory. Seeded with the
// game's scripts (tests/scenarios, content/demo.scn).
//
// The game is set up once: setting it up makes every sound and registers every class,
// far slower than running a short script. Scripts that ask for long runs (`frames`,
// `seconds` beyond a few seconds of game time) are skipped: their length is bounded by
// the runner's own limit, which the tests check, and a fuzzer can only time out on them.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "app/GameSetup.h"
#include "app/scenario/Scenario.h"
#include "engine/core/Runtime.h"
#include "engine/store/MemoryStore.h"

namespace {

constexpr double kMaxFramesAsked = 600;  // ten seconds of game time, per command
constexpr int kMaxLines = 200;

// True when some line asks for more frames than a fuzz run can spend.
bool AsksForLongRuns(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    if (++count > kMaxLines) return true;
    std::istringstream words(line);
    std::string command, value;
    words >> command >> value;
    if (command != "frames" && command != "seconds") continue;
    const double n = std::strtod(value.c_str(), nullptr);
    if (!(n <= (command == "frames" ? kMaxFramesAsked : kMaxFramesAsked / 60))) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bt::Runtime* rt = [] {
    auto* runtime = new bt::Runtime();
    runtime->log.SetQuiet(true);
    bt::GameConfig config;
    std::string error;
    auto state = std::make_shared<bt::MemoryStore::State>();
    if (!bt::SetUpGame(*runtime, config, std::make_unique<bt::MemoryStore>(state), &error)) {
      std::abort();
    }
    return runtime;
  }();
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (AsksForLongRuns(text)) return -1;
  std::ostringstream out;
  bt::ScenarioRunner runner(*rt, out);
  runner.RunText(text, "fuzz.scn");
  const int code = runner.ExitCode();
  if (code < 0 || code > 2) __builtin_trap();
  return 0;
}
