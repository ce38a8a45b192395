// The crash test of the saved game. Runs the headless game on a script that saves
// again and again (tests/reliability/crash/SavePlan.h), kills it with SIGKILL, and
// after each kill checks the store the way the next start of the game finds it: it
// opens, passes SQLite's integrity check, and holds one complete save, from the last
// change the game had confirmed or the one it was committing, with the slider and
// graphics settings of that same moment. The next run starts on what the kill left.
//
// Every other kill comes at a random moment of the run, start-up and loading
// included. The others come inside the store's commits: the game runs traced and is
// killed right before or after a randomly chosen one of its writes to the store, or
// of the steps that make, remove or rename its -journal and -wal (without tracing, on
// other machines than x86-64 Linux, every kill is a random one). Every third run is a
// first run, on an empty data folder: its kills fall while the game makes the store.
//
//   bt_crash_saves --game PATH [--kills N] [--seed N] [--keep DIR] [--verbose]
//
// Exit status 0 when every store held, 1 when one did not (the reason, the game's
// last lines and, with --keep, a copy of the data directory say what), 2 on bad usage.

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/ScratchDir.h"
#include "tests/reliability/crash/GameProcess.h"
#include "tests/reliability/crash/SavePlan.h"
#include "tests/reliability/crash/StoreFile.h"
#include "tests/reliability/crash/WalTail.h"

namespace bt::crash {
namespace {

namespace fs = std::filesystem;

// Saves k of run r are r × kRunStride + 1, + 2, ...: no two runs share a save.
constexpr int kRunStride = 1000;
constexpr int kMaxSavesPerRun = kRunStride - 1;
// The money of the last save, 100 × k, stays within an int.
constexpr int kMaxRuns = 21000;
// The first run measures the game's pace and its store writes over this many saves.
constexpr int kMeasuredSaves = 10;
// Kills fall within about this many saves from the start of their run.
constexpr int kSavesInReach = 20;
// Every this many runs one starts on an empty data folder, as the very first run does.
constexpr int kFirstRunEvery = 3;
// Longest wait for a line of a run that should be saving: the game is stuck.
constexpr auto kStuckAfter = std::chrono::seconds(60);

struct Options {
  std::string game;
  int kills = 200;
  uint64_t seed = 1;
  std::string keep;
  bool verbose = false;
};

bool ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--game" && hasValue) {
      o.game = argv[++i];
    } else if (a == "--kills" && hasValue) {
      o.kills = std::atoi(argv[++i]);
    } else if (a == "--seed" && hasValue) {
      o.seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (a == "--keep" && hasValue) {
      o.keep = argv[++i];
    } else if (a == "--verbose") {
      o.verbose = true;
    } else {
      return false;
    }
  }
  // Runs are at most two a kill, and their saves must stay apart.
  return !o.game.empty() && o.kills > 0 && o.kills <= kMaxRuns / 2;
}

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

Clock::duration FromMs(double ms) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(ms));
}

// How fast the untraced game goes on this machine, in milliseconds, followed run by
// run (another build, a busy machine).
struct Pace {
  double firstSave = 0;  // from the start of the game to the first save's announcement
  double perSave = 0;    // from one save's announcement to the next
  static void Follow(double& value, double seen) {
    value = value == 0 ? seen : 0.8 * value + 0.2 * seen;
  }
  // Random kills fall anywhere from the start to as long again after the first save
  // (at least some saves in): about half of them while the game starts and loads.
  double RandomWindow() const { return std::max(2 * firstSave, firstSave + 10 * perSave); }
};

struct Tally {
  int kills = 0;
  int randomKills = 0;
  int commitKills = 0;
  int beforeFirstSave = 0;
  int firstRun = 0;    // kills of a run that began on an empty data folder
  int cutShort = 0;    // the log ended in a transaction cut short
  int oneAhead = 0;    // the store held a change whose line had not come yet
  int ranToEnd = 0;    // the script ended before the kill (not counted as a kill)
  long confirmed = 0;  // changes committed and confirmed, all runs
};

// A copy of the store file and its log, checked by SQLite as the next start would
// find them; the originals stay as the kill left them for the next run of the game.
bool CheckStore(const std::string& dataDir, const std::string& checkDir, StoreRows& rows,
                std::string& why) {
  std::error_code ec;
  fs::remove_all(checkDir, ec);
  fs::create_directories(checkDir, ec);
  for (const char* suffix : {"", "-wal", "-journal"}) {
    const fs::path from = dataDir + "/blocktown.db" + suffix;
    if (!fs::exists(from)) continue;
    fs::copy_file(from, checkDir + "/blocktown.db" + suffix, ec);
    if (ec) {
      why = "cannot copy " + from.string() + ": " + ec.message();
      return false;
    }
  }
  for (const auto& entry : fs::directory_iterator(dataDir, ec)) {
    // The game moves a store it cannot use aside: progress lost.
    if (entry.path().filename().string().find(".bad") != std::string::npos) {
      why = "the game moved its store aside as " + entry.path().string();
      return false;
    }
  }
  if (!fs::exists(checkDir + "/blocktown.db")) {
    rows.clear();
    return true;  // killed before the store was made: an empty store
  }
  return ReadStore(checkDir + "/blocktown.db", rows, why);
}

bool SameTail(const WalTail& a, const WalTail& b) {
  return a.present == b.present && a.committedFrames == b.committedFrames &&
         a.uncommittedFrames == b.uncommittedFrames && a.torn == b.torn;
}

// A line of the game that is neither a step of the script nor an expected answer.
bool Alarming(const std::string& text) {
  for (const char* sign :
       {"FAILED", "script error", "warning:", "error:", "ERROR", "runtime error", "Sanitizer"}) {
    if (text.find(sign) != std::string::npos) return true;
  }
  return false;
}

class CrashTest {
 public:
  explicit CrashTest(const Options& o) : o_(o), random_(o.seed) {}
  int Run();

 private:
  bool RunOnce(int run);
  bool Take(const GameProcess::Line& line, bool timed);
  bool Check(GameProcess& game, bool inCommit);
  bool Fail(const std::string& why);

  Options o_;
  std::mt19937_64 random_;
  test::ScratchDir scratch_;
  std::string dataDir_, checkDir_, script_, storePath_;
  bool traceable_ = false;
  WalTail lastTail_;  // as the previous run left the log
  Pace pace_;
  // Writes to the store from the start of a run to the end of its kMeasuredSaves-th save.
  long measuredWrites_ = 0;
  // Writes to the store from the start of a first run to its first save: making it.
  long creationWrites_ = 0;
  std::vector<Held> freshStarts_;  // what an empty data folder may end up holding
  Tally tally_;
  // The run in progress.
  std::vector<Change> changes_;
  size_t confirmed_ = 0;
  int announced_ = 0;
  Clock::time_point started_, lastAnnounced_;
  double killedAfter_ = 0;  // ms from the start
  std::vector<GameProcess::Line> recent_;
  std::vector<Held> starts_;  // what the store may hold when the run starts
  int run_ = 0;
  bool firstRun_ = false;
};

bool CrashTest::Fail(const std::string& why) {
  std::fprintf(stderr, "crash test: run %d: %s\n", run_, why.c_str());
  std::fprintf(stderr, "  after %zu confirmed changes of the run; the game's last lines:\n",
               confirmed_);
  const size_t from = recent_.size() > 20 ? recent_.size() - 20 : 0;
  for (size_t i = from; i < recent_.size(); ++i)
    std::fprintf(stderr, "  | %s\n", recent_[i].text.c_str());
  if (!o_.keep.empty()) {
    std::error_code ec;
    fs::create_directories(o_.keep, ec);
    fs::copy(dataDir_, o_.keep, fs::copy_options::recursive | fs::copy_options::overwrite_existing,
             ec);
    std::fprintf(stderr, "  the data directory is copied to %s\n", o_.keep.c_str());
  }
  return false;
}

// Lines of a traced game come late (it is slowed down), so only untraced ones time it.
bool CrashTest::Take(const GameProcess::Line& line, bool timed) {
  recent_.push_back(line);
  if (recent_.size() > 40) recent_.erase(recent_.begin());
  if (Alarming(line.text)) return Fail("the game said: " + line.text);
  switch (ReadLine(line.text, changes_, confirmed_)) {
    case LineMeaning::SaveAnnounced:
      ++announced_;
      if (timed) {
        if (announced_ == 1) {
          Pace::Follow(pace_.firstSave, Ms(line.at - started_));
        } else {
          Pace::Follow(pace_.perSave, Ms(line.at - lastAnnounced_));
        }
      }
      lastAnnounced_ = line.at;
      break;
    case LineMeaning::Confirmed:
      ++confirmed_;
      break;
    case LineMeaning::OutOfOrder:
      return Fail("a confirmation out of order: " + line.text);
    case LineMeaning::Other:
      break;
  }
  return true;
}

bool CrashTest::RunOnce(int run) {
  run_ = run;
  // The first run is measured: untraced for the pace, or traced for the writes.
  const bool measuring = run < 2;
  const bool inCommit = traceable_ && run % 2 == 0;
  firstRun_ = run % kFirstRunEvery == 0;
  if (firstRun_ && run > 0) {
    std::error_code ec;
    fs::remove_all(dataDir_, ec);
    fs::create_directories(dataDir_, ec);
    starts_ = freshStarts_;
    lastTail_ = WalTail();
  }
  int saves = 3 * kSavesInReach;
  if (!measuring && pace_.perSave > 0) {
    // Enough saves that a run is killed long before its script ends.
    saves = static_cast<int>(std::clamp(3 * pace_.RandomWindow() / pace_.perSave,
                                        3.0 * kSavesInReach, double{kMaxSavesPerRun}));
  }
  changes_ = RunChanges(run * kRunStride, saves);
  confirmed_ = 0;
  announced_ = 0;
  recent_.clear();
  {
    std::ofstream out(script_, std::ios::trunc);
    out << RunScript(run * kRunStride, saves);
  }

  GameProcess game;
  std::string error;
  if (!game.Start({o_.game, "--headless", "--scene", "FreeRoam", "--script", script_, "--data-dir",
                   dataDir_, "--seed", std::to_string(o_.seed + run)},
                  inCommit, error)) {
    if (!game.TracingRefused()) return Fail(error);
    std::printf(
        "crash test: the game cannot be traced here (%s); every kill comes at a "
        "random moment\n",
        error.c_str());
    traceable_ = false;
    return RunOnce(run);
  }
  started_ = game.StartedAt();
  // The save whose confirmation ends a measuring run.
  const size_t measuredEnd = 3 * kMeasuredSaves - 2;

  if (inCommit) {
    // Right before or after one of the store writes of the first saves.
    long write = 0;
    bool afterIt = false;
    if (!measuring) {
      // A first run's kills fall while it makes the store or in its first saves.
      const long reach = firstRun_ ? creationWrites_ + 2 * measuredWrites_ / kMeasuredSaves
                                   : measuredWrites_ * kSavesInReach / kMeasuredSaves;
      write = std::uniform_int_distribution<long>(1, std::max(1L, reach))(random_);
      afterIt = std::uniform_int_distribution<int>(0, 1)(random_) == 1;
    }
    bool lineOk = true;
    game.RunToStoreWrite(storePath_, measuring ? -1 : write, afterIt,
                         [&](const GameProcess::Line& line) {
                           lineOk = Take(line, false);
                           if (run == 0 && announced_ == 1 && creationWrites_ == 0)
                             creationWrites_ = game.StoreWrites();
                           return lineOk && !(measuring && confirmed_ >= measuredEnd);
                         });
    if (!lineOk) return false;
    if (measuring) measuredWrites_ = game.StoreWrites();
  } else {
    Clock::time_point killAt = Clock::time_point::max();
    if (!measuring) {
      killAt = started_ +
               FromMs(std::uniform_real_distribution<double>(0, pace_.RandomWindow())(random_));
    }
    GameProcess::Line line;
    for (;;) {
      if (!game.NextLine(std::min(killAt, Clock::now() + kStuckAfter), line)) {
        if (Clock::now() < killAt && !game.OutputEnded()) {
          game.Kill();
          return Fail("no line from the game for " + std::to_string(kStuckAfter.count()) + " s");
        }
        break;  // time to kill, or the game ended by itself
      }
      if (!Take(line, true)) return false;
      if (measuring && confirmed_ >= measuredEnd) break;
    }
  }
  killedAfter_ = Ms(Clock::now() - started_);
  game.Kill();
  for (const GameProcess::Line& late : game.Pending()) {
    if (!Take(late, false)) return false;
  }
  return Check(game, inCommit);
}

bool CrashTest::Check(GameProcess& game, bool inCommit) {
  const size_t confirmed = confirmed_;
  if (!game.Killed()) {
    const int status = game.Status();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || confirmed != changes_.size()) {
      return Fail("the game ended by itself (" +
                  (WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                     : "signal " + std::to_string(WTERMSIG(status))) +
                  ")");
    }
    ++tally_.ranToEnd;
  }

  const WalTail tail = ReadWalTail(storePath_ + "-wal");
  StoreRows rows;
  std::string why;
  if (!CheckStore(dataDir_, checkDir_, rows, why)) return Fail(why);
  Held held;
  if (!ReadHeld(rows, held, why)) return Fail("the store holds no single save: " + why);

  // The state after the confirmed changes, or after one more whose commit was done
  // and whose line was not written yet.
  bool fits = false, ahead = false;
  std::string expected;
  for (const Held& start : starts_) {
    for (size_t applied = confirmed; applied <= confirmed + 1 && applied <= changes_.size();
         ++applied) {
      const Held want = Apply(start, changes_, applied);
      if (SameHeld(held, want)) {
        fits = true;
        ahead = applied > confirmed;
      }
      expected += (expected.empty() ? "" : " or ") + Describe(want);
    }
  }
  if (!fits) return Fail("the store holds " + Describe(held) + ", expected " + expected);

  if (game.Killed()) {
    ++tally_.kills;
    ++(inCommit ? tally_.commitKills : tally_.randomKills);
    if (confirmed == 0) ++tally_.beforeFirstSave;
    if (firstRun_) ++tally_.firstRun;
    // A log cut short by an earlier run stays so until the game writes again.
    if (tail.CutShort() && !SameTail(tail, lastTail_)) ++tally_.cutShort;
    if (ahead) ++tally_.oneAhead;
  }
  tally_.confirmed += static_cast<long>(confirmed);
  if (o_.verbose) {
    std::printf(
        "run %d: %s after %.1f ms, %zu changes confirmed, store: %s%s%s\n", run_,
        game.Killed() ? (inCommit ? "killed at a store write" : "killed at random") : "ended",
        killedAfter_, confirmed, Describe(held).c_str(), ahead ? " (one ahead)" : "",
        tail.CutShort() && !SameTail(tail, lastTail_) ? ", log cut short" : "");
  }
  // A store still without the first start's settings gets them at the next start.
  starts_ = SameHeld(held, freshStarts_[0]) ? freshStarts_ : std::vector<Held>{held};
  lastTail_ = tail;
  return true;
}

int CrashTest::Run() {
  if (scratch_.Path().empty()) {
    std::fprintf(stderr, "crash test: no temporary directory\n");
    return 1;
  }
  // The tracer knows the store's files by their full path.
  std::error_code ec;
  fs::create_directories(scratch_.File("data"), ec);
  dataDir_ = fs::canonical(scratch_.File("data"), ec).string();
  checkDir_ = scratch_.File("check");
  script_ = scratch_.File("saves.scn");
  storePath_ = dataDir_ + "/blocktown.db";
  traceable_ = GameProcess::CanTrace();
  // A first start writes the default camera sensitivity 0.3 before any save.
  Held fresh;
  Held freshWithSlider;
  freshWithSlider.slider = 0.3f;
  freshStarts_ = {fresh, freshWithSlider};
  starts_ = freshStarts_;

  const auto began = Clock::now();
  for (int run = 0; tally_.kills < o_.kills; ++run) {
    if (run > kMaxRuns || !RunOnce(run)) return 1;
  }
  const double total = Ms(Clock::now() - began);
  std::printf(
      "crash test: %d kills (%d at a random moment, %d right before or after a write to the "
      "store); after each the store opened, passed integrity_check and held one complete save "
      "with its settings\n",
      tally_.kills, tally_.randomKills, tally_.commitKills);
  if (!traceable_)
    std::printf("  (this machine cannot trace the game: every kill came at a random moment)\n");
  std::printf(
      "  kills in a first run (an empty data folder): %d; kills before the run's first "
      "save: %d; kills that cut a transaction short in the log: %d; stores holding a "
      "change the game had not yet reported: %d\n",
      tally_.firstRun, tally_.beforeFirstSave, tally_.cutShort, tally_.oneAhead);
  std::printf(
      "  changes confirmed and found after the kill: %ld; runs that ended before "
      "their kill: %d\n",
      tally_.confirmed, tally_.ranToEnd);
  std::printf(
      "  pace untraced: first save %.1f ms after the start, then one every %.2f ms; "
      "%ld store writes up to save %d, %ld of them making the store\n",
      pace_.firstSave, pace_.perSave, measuredWrites_, kMeasuredSaves, creationWrites_);
  std::printf("  time per kill %.1f ms, %.1f s in all\n", total / tally_.kills, total / 1000);
  return 0;
}

}  // namespace
}  // namespace bt::crash

int main(int argc, char** argv) {
  bt::crash::Options options;
  if (!bt::crash::ParseArgs(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: bt_crash_saves --game PATH [--kills N (1..10500)] [--seed N] "
                 "[--keep DIR] [--verbose]\n");
    return 2;
  }
  return bt::crash::CrashTest(options).Run();
}
