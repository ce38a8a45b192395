// The game itself (the headless program) on a saved game in trouble: a read-only data
// folder, a full disk, a damaged store file, a folder where the store file should be,
// values the game never writes. Each run plays a script that checks what the player
// finds (the saved progress, or a fresh start), saves in a building and plays on for
// ten seconds, a few retries of the store; afterwards the store on disk must hold the
// whole old save (or, where the old file was moved aside, the new one, with the old
// file kept byte for byte), the log must say what went wrong exactly once, and the
// next ordinary run must find the progress.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/ScratchDir.h"
#include "tests/reliability/crash/StoreFile.h"

namespace bt {
namespace {

namespace fs = std::filesystem;
using crash::StoreRows;

constexpr uid_t kNobody = 65534;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Lines of the game's output that hold `what`, leaving out the script's own "ok ..."
// lines (which repeat the text of a passed check).
int Count(const std::string& output, const std::string& what) {
  int n = 0;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("ok ", 0) != 0 && line.find(what) != std::string::npos) ++n;
  }
  return n;
}

// How the game is started.
struct How {
  bool asPlainUser = false;  // as "nobody" when the tests run as root (permissions bind)
  rlim_t fileSizeLimit = 0;  // bytes a file may grow to, 0: no limit
};

struct GameRun {
  int status = -1;     // the wait status
  std::string output;  // standard output and error, as they came
};

// Whether "nobody" may run `program` on the scenes in `contentDir`, with its files in a
// folder of the tests under the system's temporary folder: a child process asks as
// that user.
bool PlainUserReaches(const std::string& program, const std::string& contentDir) {
  const std::string temp = fs::temp_directory_path().string();
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(1);
    const bool reaches = access(program.c_str(), X_OK) == 0 &&
                         access((contentDir + "/scenes/FreeRoam.json").c_str(), R_OK) == 0 &&
                         access(temp.c_str(), X_OK) == 0;
    _exit(reaches ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The game as "nobody" starts it. A checkout may sit in a folder only its owner may
// enter (root's home, a mktemp -d folder), out of that user's reach: then the program
// and its scenes are copied, once per test process, to a folder of their own under the
// system's temporary folder, which goes when the process ends. Null, with the reason
// in `why`, where that user can reach neither.
struct PlainUserGame {
  std::string program = BT_GAME;
  std::string contentDir;  // empty: the game's own
};
const PlainUserGame* GameForPlainUser(std::string& why) {
  static test::ScratchDir copies;
  static PlainUserGame game;
  static bool ready = false;
  const std::string ownContent = std::string(BT_CONTENT_DIR);
  if (PlainUserReaches(game.program, game.contentDir.empty() ? ownContent : game.contentDir)) {
    return &game;
  }
  if (!ready && !copies.Path().empty()) {
    ready = true;
    std::error_code ec;
    fs::copy_file(BT_GAME, copies.File("blocktown"), ec);
    fs::create_directories(copies.File("content"), ec);
    fs::copy(ownContent + "/scenes", copies.File("content/scenes"), fs::copy_options::recursive,
             ec);
    for (const auto& entry : fs::recursive_directory_iterator(copies.Path(), ec)) {
      fs::permissions(entry.path(), fs::perms(entry.is_directory() ? 0755 : 0644), ec);
    }
    fs::permissions(copies.Path(), fs::perms(0755), ec);
    fs::permissions(copies.File("blocktown"), fs::perms(0755), ec);
    game.program = copies.File("blocktown");
    game.contentDir = copies.File("content");
    if (PlainUserReaches(game.program, game.contentDir)) return &game;
  }
  why = "the user \"nobody\" can reach neither the game " + std::string(BT_GAME) +
        " nor a copy of it in the temporary folder " + fs::temp_directory_path().string() +
        ", so a store that user may not write cannot be made";
  return nullptr;
}

// Runs the headless game with `args` and `dataDir`; its output comes through a pipe,
// which no file-size limit touches.
GameRun RunGameWith(std::vector<std::string> args, const std::string& dataDir, const How& how) {
  PlainUserGame game;
  if (how.asPlainUser && geteuid() == 0) {
    std::string why;
    const PlainUserGame* reachable = GameForPlainUser(why);
    if (!reachable) return GameRun{-1, why};
    game = *reachable;
  }
  args.insert(args.begin(), {game.program, "--headless"});
  args.insert(args.end(), {"--data-dir", dataDir});
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  GameRun run;
  int out[2];
  if (pipe(out) != 0) return run;
  const pid_t child = fork();
  if (child < 0) return run;
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    dup2(out[1], STDERR_FILENO);
    close(out[0]);
    close(out[1]);
    if (how.fileSizeLimit > 0) {
      // A full disk: writes past the limit fail with EFBIG instead of killing the game.
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{how.fileSizeLimit, how.fileSizeLimit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(120);
    }
    if (how.asPlainUser && geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
      _exit(121);
    }
    if (!game.contentDir.empty()) setenv("BLOCKTOWN_CONTENT_DIR", game.contentDir.c_str(), 1);
    execv(game.program.c_str(), argv.data());
    _exit(122);
  }
  close(out[1]);
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) run.output.append(buffer, n);
  close(out[0]);
  waitpid(child, &run.status, 0);
  return run;
}

// Plays `script`.
GameRun RunGame(const std::string& script, const std::string& dataDir, const How& how) {
  return RunGameWith({"--script", script}, dataDir, how);
}

bool Succeeded(const GameRun& run) {
  return WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0;
}

// The old save, made by the game: building 1 owned and saved in, car 1 and the AK
// bought, mission 3 reached, 23456 dollars, 7 pistol cartridges.
constexpr char kOldSave[] = R"(load FreeRoam
frames 2
set CompleteMissions.CurrentMissionInt 3
set SaveGameScript.OwnHouse1 true
set SaveGameScript.BoughtCar1 true
set SaveGameScript.BoughtGun2 true
set GUIControls.TotalCoins 23456
set GunScript.PistolAmmoCount 7
teleport PlayerTransform to "House 1"
frames 3
expect active:SaveGame == true
tap SaveGameYes
frames 2
expect prefs.int:TotalCoins == 23456
)";

// The saved progress is there to play.
constexpr char kFindsTheOldSave[] = R"(expect GUIControls.TotalCoins == 23456
expect SaveGameScript.StartInHouse1 == true
expect SaveGameScript.OwnHouse1 == true
expect SaveGameScript.OwnCar1 == true
expect active:Car1 == true
expect SaveGameScript.OwnGun2 == true
expect GunScript.PistolAmmoCount == 7
expect CompleteMissions.CurrentMissionInt == 3
)";

// No saved progress: a fresh start.
constexpr char kFindsAFreshStart[] = R"(expect GUIControls.TotalCoins == 10000
expect SaveGameScript.StartInHouse1 == false
expect SaveGameScript.OwnCar1 == false
expect CompleteMissions.CurrentMissionInt == 1
set SaveGameScript.OwnHouse1 true
)";

// Plays on: money earned, a walk out of building 1 and back in, a save there (its
// message shows whether or not the disk takes it), ten seconds more, past three
// retries of a failing store.
constexpr char kPlayAndSave[] = R"(set GUIControls.TotalCoins 30000
teleport PlayerTransform 0 1 0
axis Vertical 1
seconds 1
axis Vertical 0
teleport PlayerTransform to "House 1"
frames 3
expect active:SaveGame == true
tap SaveGameYes
frames 2
expect active:SaveGame == false
expect timescale == 1
expect enabled:MessageText.Label == true
seconds 10
expect GUIControls.TotalCoins == 30000
)";

struct StoreTrouble : ::testing::Test {
  test::ScratchDir scratch;
  std::string dataDir = scratch.File("data");
  std::string store = dataDir + "/blocktown.db";

  std::string Script(const std::string& name, const std::string& text) {
    const std::string path = scratch.File(name);
    WriteFile(path, text);
    chmod(path.c_str(), 0644);
    return path;
  }
  // Where the tests run as root and "nobody" can reach no copy of the game.
  void SkipWithoutAPlainUserGame() {
    std::string why;
    if (geteuid() == 0 && !GameForPlainUser(why)) GTEST_SKIP() << why;
  }
  // The scratch folder and all in it handed to the user the game runs as.
  void HandToPlainUser() {
    if (geteuid() != 0) return;
    std::error_code ec;
    ASSERT_EQ(lchown(scratch.Path().c_str(), kNobody, kNobody), 0);
    for (const auto& entry : fs::recursive_directory_iterator(scratch.Path(), ec)) {
      ASSERT_EQ(lchown(entry.path().c_str(), kNobody, kNobody), 0);
    }
  }
  StoreRows Rows() {
    StoreRows rows;
    std::string why;
    EXPECT_TRUE(crash::ReadStore(store, rows, why)) << why;
    return rows;
  }
  void MakeOldSave() {
    const GameRun made = RunGame(Script("old-save.scn", kOldSave), dataDir, How{});
    ASSERT_TRUE(Succeeded(made)) << made.output;
    ASSERT_EQ(Rows().at("TotalCoins").intValue, 23456);
  }
  void RawSql(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
  }
};

// The store cannot be written: the saved progress is played all the same, the save is
// said to fail once, and the store keeps the old save whole for the next run.
TEST_F(StoreTrouble, AStoreThatCannotBeWrittenIsPlayedAndKeptWhole) {
  SkipWithoutAPlainUserGame();
  if (IsSkipped()) return;
  struct Case {
    const char* what;
    How how;
    const char* said;  // the one line of the log
  } const cases[] = {
      {"a read-only data folder", {true, 0}, "Progress is not being saved (the folder "},
      // A page: neither SQLite's -shm (32 KiB) nor one frame of its -wal fits.
      {"a full disk", {false, 4096}, "(File too large)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dataDir);
    MakeOldSave();
    const StoreRows before = Rows();
    if (c.how.asPlainUser) {
      HandToPlainUser();
      chmod(dataDir.c_str(), 0555);
    }
    const std::string script =
        Script("play.scn", std::string("load FreeRoam\nframes 2\n") + kFindsTheOldSave +
                               kPlayAndSave + "expect log.count:\"" + c.said + "\" == 1\n");
    const GameRun run = RunGame(script, dataDir, c.how);
    EXPECT_TRUE(Succeeded(run)) << run.output;
    EXPECT_EQ(Count(run.output, "FAILED"), 0) << run.output;
    EXPECT_EQ(Count(run.output, "warning: "), 1) << run.output;
    EXPECT_EQ(Count(run.output, "Progress is not being saved"), 1) << run.output;
    EXPECT_EQ(Count(run.output, c.said), 1) << run.output;
    EXPECT_EQ(Count(run.output, "error: "), 0) << run.output;

    chmod(dataDir.c_str(), 0755);
    const StoreRows after = Rows();
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [key, row] : before) {
      ASSERT_EQ(after.count(key), 1u) << key;
      EXPECT_EQ(after.at(key).intValue, row.intValue) << key;
      EXPECT_EQ(after.at(key).floatValue, row.floatValue) << key;
    }
    // The next run, on a disk that takes writes, plays the old save and saves.
    const GameRun next =
        RunGame(Script("next.scn", std::string("load FreeRoam\nframes 2\n") + kFindsTheOldSave +
                                       kPlayAndSave + "expect prefs.int:TotalCoins == 30000\n"),
                dataDir, How{});
    EXPECT_TRUE(Succeeded(next)) << next.output;
    EXPECT_EQ(Count(next.output, "warning: "), 0) << next.output;
    EXPECT_EQ(Rows().at("TotalCoins").intValue, 30000);
  }
}

// A store the game may not even read: play starts afresh, said once, and nothing of
// the fresh start is written over the file; the next run that can read it plays it.
TEST_F(StoreTrouble, AStoreThatCannotBeReadIsLeftAsItIs) {
  SkipWithoutAPlainUserGame();
  if (IsSkipped()) return;
  MakeOldSave();
  const StoreRows before = Rows();
  const std::string original = ReadFile(store);
  HandToPlainUser();
  chmod(store.c_str(), 0);
  const std::string script = Script(
      "play.scn", std::string("load FreeRoam\nframes 2\n") + kFindsAFreshStart + kPlayAndSave);
  const GameRun run = RunGame(script, dataDir, How{true, 0});
  EXPECT_TRUE(Succeeded(run)) << run.output;
  EXPECT_EQ(Count(run.output, "warning: "), 1) << run.output;
  EXPECT_EQ(Count(run.output, "Progress is not being saved (cannot read " + store + ")"), 1)
      << run.output;

  chmod(store.c_str(), 0644);
  EXPECT_TRUE(ReadFile(store) == original);
  EXPECT_EQ(Rows().size(), before.size());
  const GameRun next =
      RunGame(Script("next.scn", std::string("load FreeRoam\nframes 2\n") + kFindsTheOldSave),
              dataDir, How{});
  EXPECT_TRUE(Succeeded(next)) << next.output;
}

// Five minutes of random play (app/monkey) on a full disk: the monkey taps whatever
// widget is in view (the dialogs, the slider, the graphics panel, the start screen's
// buttons), so the game writes again and again; it plays on, says it is not saving at
// most once a minute, and the old save is still whole.
TEST_F(StoreTrouble, RandomPlayOnAFullDiskKeepsTheOldSave) {
  MakeOldSave();
  const StoreRows before = Rows();
  const GameRun run = RunGameWith({"--monkey", "300", "--seed", "1"}, dataDir, How{false, 4096});
  EXPECT_TRUE(Succeeded(run)) << run.output;
  EXPECT_EQ(Count(run.output, "monkey: ok"), 1) << run.output;
  EXPECT_EQ(Count(run.output, "error: "), 0) << run.output;
  const int said = Count(run.output, "warning: Progress is not being saved");
  EXPECT_GE(said, 1);
  EXPECT_LE(said, 6) << run.output;  // 300 s: at the start, then at most once a minute
  EXPECT_EQ(Count(run.output, "warning: "), said) << run.output;
  const StoreRows after = Rows();
  ASSERT_EQ(after.size(), before.size());
  for (const auto& [key, row] : before) {
    ASSERT_EQ(after.count(key), 1u) << key;
    EXPECT_EQ(after.at(key).intValue, row.intValue) << key;
  }
}

// What stands in the store's place is not a store: it is moved aside, never written,
// and play starts afresh and saves; said once.
TEST_F(StoreTrouble, WhatIsNotAStoreIsKeptAsideAndPlayStartsAfresh) {
  struct Case {
    const char* what;
    std::function<void(StoreTrouble&)> spoil;
    const char* why;
  } const cases[] = {
      {"a damaged store file",
       [](StoreTrouble& t) {
         // The old save with its table pages overwritten: SQLite's header is whole.
         std::string bytes = ReadFile(t.store);
         ASSERT_GT(bytes.size(), 4096u);
         for (size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(0xA5);
         WriteFile(t.store, bytes);
       },
       "is not usable (database disk image is malformed)"},
      {"a file that is not SQLite",
       [](StoreTrouble& t) { WriteFile(t.store, std::string(9000, 'x')); },
       "is not usable (it is not an SQLite database)"},
      {"a folder in the store's place",
       [](StoreTrouble& t) {
         fs::remove(t.store);
         fs::create_directory(t.store);
         WriteFile(t.store + "/notes.txt", "kept");
       },
       "is not usable (it is a folder)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dataDir);
    MakeOldSave();
    c.spoil(*this);
    const bool folder = fs::is_directory(store);
    const std::string original = folder ? "" : ReadFile(store);

    const std::string script =
        Script("play.scn", std::string("load FreeRoam\nframes 2\n") + kFindsAFreshStart +
                               kPlayAndSave + "expect prefs.int:TotalCoins == 30000\n");
    const GameRun run = RunGame(script, dataDir, How{});
    EXPECT_TRUE(Succeeded(run)) << run.output;
    EXPECT_EQ(Count(run.output, "warning: "), 1) << run.output;
    EXPECT_EQ(Count(run.output, c.why), 1) << run.output;
    EXPECT_EQ(Count(run.output, "moved to " + store + ".bad-1"), 1) << run.output;

    if (folder) {
      EXPECT_EQ(ReadFile(store + ".bad-1/notes.txt"), "kept");
    } else {
      EXPECT_TRUE(ReadFile(store + ".bad-1") == original);  // a bool: no kilobytes printed
    }
    EXPECT_EQ(Rows().at("TotalCoins").intValue, 30000);
    EXPECT_EQ(Rows().at("StartInHouse1").intValue, 1);
    // The next run plays the new save and leaves the kept file alone.
    const GameRun next = RunGame(Script("next.scn",
                                        "load FreeRoam\nframes 2\n"
                                        "expect GUIControls.TotalCoins == 30000\n"),
                                 dataDir, How{});
    EXPECT_TRUE(Succeeded(next)) << next.output;
    EXPECT_EQ(Count(next.output, "warning: "), 0) << next.output;
    EXPECT_FALSE(fs::exists(store + ".bad-2"));
  }
}

// Values the game never writes, in the store as another program could leave them, are
// read as the game's rules read them, the game plays on with them (the camera turned
// by touch, a walk) with nothing said and nothing broken, and a save leaves the keys
// it does not write as they were.
TEST_F(StoreTrouble, ValuesTheGameNeverWritesAreReadAsItsRulesSay) {
  MakeOldSave();
  RawSql(
      // Flags: 7 and -1 leave the flag as it was (clear); 1 in two start keys, the
      // higher building decides. Money below zero, ammunition below zero and beyond
      // 32 bits, a mission past the last, a graphics level past the last, a camera
      // sensitivity far beyond the slider (and a real beyond a float).
      "UPDATE prefs SET int_value = 7 WHERE key = 'OwnHouse1';"
      "UPDATE prefs SET int_value = -1 WHERE key = 'OwnCar1';"
      "INSERT OR REPLACE INTO prefs VALUES ('StartInHouse3', 0, 1, NULL);"
      "INSERT OR REPLACE INTO prefs VALUES ('OwnGun3', 0, 2, NULL);"
      "UPDATE prefs SET int_value = -500 WHERE key = 'TotalCoins';"
      "UPDATE prefs SET int_value = -5 WHERE key = 'PistolAmmoCountInt';"
      "UPDATE prefs SET int_value = -2 WHERE key = 'PistolClipCountInt';"
      "UPDATE prefs SET int_value = 99999999999 WHERE key = 'AKAmmoCountInt';"
      "UPDATE prefs SET int_value = 99 WHERE key = 'CurrentMissionInt';"
      "INSERT OR REPLACE INTO prefs VALUES ('GraphicsQuality', 0, 7, NULL);"
      "INSERT OR REPLACE INTO prefs VALUES ('ShownMissionsTextInt', 0, 5, NULL);"
      "UPDATE prefs SET float_value = 1e300 WHERE key = 'CameraSlider';");
  const std::string script = Script("play.scn", R"(load FreeRoam
frames 2
# Flags as their rules read them; the player in building 3, the stats loaded.
expect SaveGameScript.OwnHouse1Int == 7
expect SaveGameScript.OwnHouse1 == false
expect SaveGameScript.OwnCar1 == false
expect active:Car1 == false
expect active:BuyCar1Pointred == true
expect SaveGameScript.OwnGun3 == false
expect SaveGameScript.StartInHouse1 == true
expect SaveGameScript.StartInHouse3 == true
expect GUIControls.TotalCoins == -500
expect GunScript.PistolAmmoCount == -5
expect GunScript.PistolClipCount == -2
# Beyond 32 bits: at the limit (the AK then folds its count into clips).
expect GunScript.AKAmmoCount > 2147483000
# Mission 99 is past the last: the game is over, no marker, no arrow; the
# helicopter flies.
expect CompleteMissions.CurrentMissionInt == 99
expect active:Arrow == false
expect active:Helicopter == true
# The level goes to the engine as stored, which keeps to its levels.
expect quality == 2
expect prefs.int:GraphicsQuality == 7
# Drags on the camera pad and a walk.
touch 1 begin 1500 500
frames 1
touch 1 move 1700 560
frames 1
touch 1 move 1300 400
frames 1
touch 1 end 1300 400
axis Vertical 1
seconds 2
axis Vertical 0
seconds 1
# The slider holds the stored sensitivity within its range and stores what it holds.
expect touchpad.sensitivity == 1
expect prefs.float:CameraSlider == 1
expect pos.x:PlayerCamera > -100000
expect pos.x:PlayerCamera < 100000
expect pos.y:PlayerCamera > -100000
expect pos.y:PlayerCamera < 100000
expect rot.y:PlayerCamera >= 0
expect rot.y:PlayerCamera <= 360
expect GUIControls.TotalCoins == -500
# Building 3 is not owned (its key says 0): the save is made in building 1, whose
# flag the stored 7 left clear, once bought.
set SaveGameScript.OwnHouse1 true
teleport PlayerTransform to "House 1"
frames 3
expect active:SaveGame == true
tap SaveGameYes
frames 2
expect prefs.int:TotalCoins == -500
expect prefs.int:OwnCar1 == -1
expect prefs.int:OwnGun3 == 2
expect prefs.int:ShownMissionsTextInt == 5
expect prefs.int:GraphicsQuality == 7
expect prefs.int:CurrentMissionInt == 99
expect prefs.int:StartInHouse3 == 0
expect log.count:"arning" == 0
expect log.count:"rror" == 0
)");
  const GameRun run = RunGame(script, dataDir, How{});
  EXPECT_TRUE(Succeeded(run)) << run.output;
  EXPECT_EQ(Count(run.output, "FAILED"), 0) << run.output;
  EXPECT_EQ(Count(run.output, "warning: "), 0) << run.output;
  EXPECT_EQ(Count(run.output, "error: "), 0) << run.output;
}

// A start flag stored as the game never writes one counts as no start: a fresh start
// of money and ammunition. That fresh start writes over neither the saved ownership nor
// the odd row, nor a row of a kind the game does not know.
TEST_F(StoreTrouble, AStartFlagTheGameCannotReadTakesAwayNoSavedOwnership) {
  struct Case {
    const char* what;
    const char* row;  // kind, int_value, float_value of "StartInHouse2"
  } const cases[] = {
      {"text", "0, 'one', NULL"},
      {"a blob", "0, X'01', NULL"},
      {"no value", "0, NULL, NULL"},
      {"7", "0, 7, NULL"},
      {"-1", "0, -1, NULL"},
      {"2^31-1", "0, 2147483647, NULL"},
      {"3.75", "0, 3.75, NULL"},
      {"a float row", "1, NULL, 3.75"},
      {"a row of another kind", "5, 1, NULL"},
  };
  auto raw = [&](const std::string& key) {
    sqlite3* db = nullptr;
    std::string row;
    if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* stmt = nullptr;
      sqlite3_prepare_v2(db,
                         "SELECT quote(kind)||','||quote(int_value)||','||quote(float_value) "
                         "FROM prefs WHERE key = ?1",
                         -1, &stmt, nullptr);
      sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(stmt) == SQLITE_ROW)
        row = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return row;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dataDir);
    MakeOldSave();
    RawSql(std::string("UPDATE prefs SET int_value = 0 WHERE key LIKE 'StartInHouse%';"
                       "INSERT OR REPLACE INTO prefs VALUES ('OwnHouse2', 0, 1, NULL);"
                       "INSERT OR REPLACE INTO prefs VALUES ('CompletedMission3', 9, 1, NULL);"
                       "INSERT OR REPLACE INTO prefs VALUES ('StartInHouse2', ") +
           c.row + ");");
    const std::string oddRow = raw("StartInHouse2");
    const std::string otherKind = raw("CompletedMission3");
    const std::string script = Script("play.scn", R"(load FreeRoam
frames 3
expect GUIControls.TotalCoins == 10000
expect SaveGameScript.StartInHouse2 == false
expect SaveGameScript.OwnHouse1 == true
expect SaveGameScript.OwnHouse2 == true
expect prefs.int:OwnHouse1 == 1
expect prefs.int:OwnHouse2 == 1
)");
    const GameRun run = RunGame(script, dataDir, How{});
    EXPECT_TRUE(Succeeded(run)) << run.output;
    EXPECT_EQ(Count(run.output, "FAILED"), 0) << run.output;
    EXPECT_EQ(raw("OwnHouse1"), "0,1,NULL");
    EXPECT_EQ(raw("OwnHouse2"), "0,1,NULL");
    EXPECT_EQ(raw("StartInHouse2"), oddRow);
    EXPECT_EQ(raw("CompletedMission3"), otherKind);
  }
}

}  // namespace
}  // namespace bt
