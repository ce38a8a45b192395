// What stands where the store file should be (a folder, a pipe, a link to nothing, a
// read-only file), and that putting it right is enough for the game to save again.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "devices/store/SqliteStore.h"
#include "engine/store/Prefs.h"
#include "tests/ScratchDir.h"

namespace bt {
namespace {

namespace fs = std::filesystem;

struct StorePlace : ::testing::Test {
  test::ScratchDir scratch;
  std::string dataDir = scratch.File("data");
  std::string file = dataDir + "/" + kStoreFileName;
  Log log;

  StorePlace() {
    log.SetQuiet(true);
    fs::create_directories(dataDir);
  }
  std::unique_ptr<Prefs> Open(Log& to) {
    return std::make_unique<Prefs>(to, MakeSqliteStore(dataDir, to));
  }
  // A second, independent run of the game on the same folder.
  int ReadIntFromFile(const std::string& key) {
    Log other;
    other.SetQuiet(true);
    return Open(other)->GetInt(key);
  }
  static void Commit(Prefs& prefs, int frames) {
    for (int i = 0; i < frames; ++i) prefs.CommitFrame();
  }
};

// A folder, a pipe or a link to a folder holds no progress of ours: it is moved aside
// whole and untouched (the pipe never opened: that would hang the game), as a damaged
// file is, and play starts with an empty store that saves.
TEST_F(StorePlace, SomethingElseInTheStoresPlaceIsMovedAsideUntouched) {
  struct Case {
    const char* what;
    void (*make)(StorePlace&);
    const char* why;
  } const cases[] = {
      {"a folder",
       [](StorePlace& t) {
         fs::create_directory(t.file);
         std::ofstream(t.file + "/notes.txt") << "kept";
       },
       "it is a folder"},
      {"a named pipe", [](StorePlace& t) { ASSERT_EQ(mkfifo(t.file.c_str(), 0600), 0); },
       "it is a named pipe"},
      {"a link to a folder",
       [](StorePlace& t) {
         fs::create_directory(t.scratch.File("elsewhere"));
         fs::create_directory_symlink(t.scratch.File("elsewhere"), t.file);
       },
       "it is a link to a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    c.make(*this);
    const fs::file_type before = fs::symlink_status(file).type();

    Log fresh;
    fresh.SetQuiet(true);
    auto prefs = Open(fresh);
    ASSERT_EQ(fresh.Lines().size(), 1u);
    EXPECT_NE(fresh.Lines()[0].find(std::string("is not usable (") + c.why + "); it was moved to " +
                                    file + ".bad-1"),
              std::string::npos)
        << fresh.Lines()[0];
    EXPECT_EQ(fs::symlink_status(file + ".bad-1").type(), before);
    if (before == fs::file_type::directory) {
      std::ifstream kept(file + ".bad-1/notes.txt");
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
    }
    prefs->SetInt("TotalCoins", 10000);
    prefs->CommitFrame();
    prefs.reset();
    EXPECT_EQ(fresh.Lines().size(), 1u);
    EXPECT_EQ(ReadIntFromFile("TotalCoins"), 10000);
  }
}

// A link to nothing may point at the progress on a disk that is not there now, so it is
// left alone; every save that fails says so once, and the store is made where the link
// points once its folder is there.
TEST_F(StorePlace, ALinkToNothingIsKeptAndEachSaveSaysItIsNotSavedUntilItLeadsSomewhere) {
  const std::string disk = scratch.File("disk");
  fs::create_symlink(disk + "/blocktown.db", file);

  auto prefs = Open(log);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("Progress is not being saved (" + file + " is a link to " + disk +
                                "/blocktown.db, which does not exist)"),
            std::string::npos)
      << log.Lines()[0];
  prefs->SetInt("TotalCoins", 2500);
  Commit(*prefs, kPrefsReportFrames);
  EXPECT_EQ(log.Count("Progress is not being saved"), 2);  // the save, once
  prefs->SetInt("OwnCar1", 1);
  Commit(*prefs, kPrefsReportFrames);
  EXPECT_EQ(log.Count("Progress is not being saved"), 3);
  EXPECT_EQ(fs::symlink_status(file).type(), fs::file_type::symlink);

  fs::create_directory(disk);
  Commit(*prefs, kPrefsRetryFrames);
  EXPECT_EQ(log.Count("Saving works again"), 1);
  EXPECT_EQ(fs::symlink_status(file).type(), fs::file_type::symlink);
  EXPECT_TRUE(fs::is_regular_file(disk + "/blocktown.db"));
  EXPECT_EQ(ReadIntFromFile("TotalCoins"), 2500);
  EXPECT_EQ(ReadIntFromFile("OwnCar1"), 1);
}

// Runs `body` as a user whom permissions bind: in a child process as "nobody" when the
// tests run as root (who may write anything), else right here. Returns what went wrong,
// empty when nothing did.
std::string AsPlainUser(const std::string& dir, const std::function<std::string()>& body) {
  if (geteuid() != 0) return body();
  constexpr uid_t kNobody = 65534;
  std::error_code ec;
  for (const auto& entry : fs::recursive_directory_iterator(dir, ec)) {
    if (lchown(entry.path().c_str(), kNobody, kNobody) != 0) return "cannot hand files to nobody";
  }
  if (chown(dir.c_str(), kNobody, kNobody) != 0) return "cannot hand " + dir + " to nobody";
  int out[2];
  if (pipe(out) != 0) return "no pipe";
  const pid_t child = fork();
  if (child < 0) return "no child process";
  if (child == 0) {
    close(out[0]);
    std::string problem =
        setgid(kNobody) == 0 && setuid(kNobody) == 0 ? body() : "cannot be nobody";
    if (write(out[1], problem.data(), problem.size()) < 0) _exit(2);
    _exit(0);
  }
  close(out[1]);
  std::string problem;
  char buffer[256];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) problem.append(buffer, n);
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) problem += " (the child process failed)";
  return problem;
}

// A run on a read-only store cannot save and says so; making the store writable again
// is all it takes, for the next run and for the run going on (the -wal and -shm files
// the read-only run left are read-only too, and would otherwise keep the store
// read-only for SQLite).
TEST_F(StorePlace, AReadOnlyStoreSavesOnceItIsWritableAgain) {
  const std::string dir = dataDir, path = file;
  std::string problem = AsPlainUser(scratch.Path(), [dir, path] {
    auto run = [&](Log& log) { return std::make_unique<Prefs>(log, MakeSqliteStore(dir, log)); };
    auto read = [&](const std::string& key) {
      Log other;
      other.SetQuiet(true);
      return run(other)->GetInt(key);
    };
    Log log;
    log.SetQuiet(true);
    run(log)->SetInt("TotalCoins", 777);
    if (read("TotalCoins") != 777) return std::string("the first save is not there");

    chmod(path.c_str(), 0444);
    {
      auto readOnly = run(log);
      readOnly->SetInt("TotalCoins", 999);
      readOnly->CommitFrame();
      if (log.Count("Progress is not being saved (" + path + " is read-only)") != 1) {
        return "no message for the read-only store: " + (log.Lines().empty() ? "" : log.Lines()[0]);
      }
    }
    if (read("TotalCoins") != 777) return std::string("the read-only store changed");

    // Writable again: the next run saves.
    chmod(path.c_str(), 0644);
    Log next;
    next.SetQuiet(true);
    {
      auto prefs = run(next);
      prefs->SetInt("TotalCoins", 999);
      prefs->CommitFrame();
    }
    if (!next.Lines().empty()) return "the next run did not save: " + next.Lines()[0];
    if (read("TotalCoins") != 999) return std::string("the next run's save is not there");

    // Made writable while a run goes on: its next attempt saves.
    chmod(path.c_str(), 0444);
    Log during;
    during.SetQuiet(true);
    auto prefs = run(during);
    prefs->SetInt("TotalCoins", 1234);
    prefs->CommitFrame();
    chmod(path.c_str(), 0644);
    for (int i = 0; i < kPrefsRetryFrames; ++i) prefs->CommitFrame();
    if (during.Count("Saving works again") != 1) return std::string("the run did not save again");
    if (read("TotalCoins") != 1234) return std::string("the run's save is not there");
    return std::string();
  });
  EXPECT_EQ(problem, "");
}

// A read-only data folder: SQLite cannot make its -shm file beside the store, which it
// needs even to read a store in WAL mode; the store is read all the same, so the saved
// progress is played. Saves fail, each saying so once; once the folder is writable the
// next attempt saves, with the progress that was read. Returns what went wrong.
std::string ReadOnlyFolderRun(const std::string& dir) {
  auto run = [&](Log& log) { return std::make_unique<Prefs>(log, MakeSqliteStore(dir, log)); };
  Log log;
  log.SetQuiet(true);
  {
    auto first = run(log);
    first->SetInt("TotalCoins", 777);
    first->SetInt("OwnHouse3", 1);
  }
  chmod(dir.c_str(), 0555);
  auto prefs = run(log);
  if (!log.Lines().empty()) return "said at start: " + log.Lines()[0];
  if (prefs->GetInt("TotalCoins") != 777 || prefs->GetInt("OwnHouse3") != 1) {
    return std::string("the saved progress was not read");
  }
  prefs->SetInt("TotalCoins", 999);
  for (int i = 0; i < 3 * kPrefsRetryFrames; ++i) prefs->CommitFrame();
  const std::string message = "Progress is not being saved (the folder " + dir + " is read-only)";
  if (log.Count(message) != 1 || log.Lines().size() != 1) {
    return "not said once: " + (log.Lines().empty() ? "" : log.Lines().back());
  }
  chmod(dir.c_str(), 0755);
  for (int i = 0; i < kPrefsRetryFrames; ++i) prefs->CommitFrame();
  if (log.Count("Saving works again") != 1) return std::string("the run did not save again");
  prefs.reset();
  Log other;
  other.SetQuiet(true);
  auto next = run(other);
  if (next->GetInt("TotalCoins") != 999 || next->GetInt("OwnHouse3") != 1) {
    return std::string("the save is not whole");
  }
  return std::string();
}

TEST_F(StorePlace, AReadOnlyFolderIsStillReadAndSavesOnceWritable) {
  const std::string dir = dataDir;
  EXPECT_EQ(AsPlainUser(scratch.Path(), [dir] { return ReadOnlyFolderRun(dir); }), "");
}

// A write that stopped half way (a -journal beside the store) in a folder that may not
// be written: SQLite cannot roll it back, the file alone may hold half of it, so the
// store is not read; the message names the -journal and what is done. Once the folder
// is writable the write is rolled back and the saved progress comes in.
TEST_F(StorePlace, AHalfDoneWriteInAReadOnlyFolderIsNamedAndRolledBackOnceItCanBe) {
  const std::string dir = dataDir, path = file;
  EXPECT_EQ(AsPlainUser(scratch.Path(),
                        [dir, path] {
                          auto run = [&](Log& log) {
                            return std::make_unique<Prefs>(log, MakeSqliteStore(dir, log));
                          };
                          Log log;
                          log.SetQuiet(true);
                          run(log)->SetInt("TotalCoins", 777);
                          sqlite3* db = nullptr;
                          if (sqlite3_open(path.c_str(), &db) != SQLITE_OK)
                            return std::string("no store");
                          sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
                          sqlite3_close(db);
                          std::ofstream(path + "-journal", std::ios::binary)
                              << std::string(3000, 'Z');
                          chmod(dir.c_str(), 0555);
                          auto prefs = run(log);
                          const std::string said =
                              path + "-journal holds a write that stopped half way, " +
                              "which cannot be rolled back while the folder " + dir +
                              " is read-only; the store is left as it is";
                          if (log.Count(said) != 1) {
                            return "not said: " + (log.Lines().empty() ? "" : log.Lines().back());
                          }
                          chmod(dir.c_str(), 0755);
                          for (int i = 0; i < kPrefsRetryFrames; ++i) prefs->CommitFrame();
                          if (prefs->GetInt("TotalCoins") != 777)
                            return std::string("not read once writable");
                          if (std::ifstream(path + "-journal"))
                            return std::string("the -journal is still there");
                          return std::string();
                        }),
            "");
}

// The file is then read by an address of its own; a folder whose name has the
// characters such an address gives a meaning (%, ?, #) still leads to this store.
TEST_F(StorePlace, AReadOnlyFolderWithAnOddNameIsStillRead) {
  const std::string dir = scratch.File("odd %41?x=1#name");
  fs::create_directories(dir);
  EXPECT_EQ(AsPlainUser(scratch.Path(), [dir] { return ReadOnlyFolderRun(dir); }), "");
}

// A read-only folder whose store has its last save still in the -wal (the game was
// killed) and no -shm: SQLite cannot read it, and the file alone would miss that save.
// Play starts without it; once the folder is writable, the store turns out to hold
// progress the run never saw, so the run's fresh-start values do not go over it.
TEST_F(StorePlace, AStoreReadOnlyAfterTheRunWroteWithoutItKeepsItsProgress) {
  const std::string dir = dataDir, path = file, crashed = scratch.File("crashed");
  fs::create_directories(crashed);
  std::string problem = AsPlainUser(scratch.Path(), [dir, path, crashed] {
    auto run = [](const std::string& in, Log& log) {
      return std::make_unique<Prefs>(log, MakeSqliteStore(in, log));
    };
    Log log;
    log.SetQuiet(true);
    {
      // The files as a kill leaves them, copied while the game still runs.
      auto game = run(crashed, log);
      game->SetInt("TotalCoins", 777);
      game->SetInt("StartInHouse3", 1);
      game->CommitFrame();
      const std::string from = crashed + "/" + kStoreFileName;
      std::error_code ec;
      fs::copy_file(from, path, ec);
      if (!ec) fs::copy_file(from + "-wal", path + "-wal", ec);
      if (ec || fs::file_size(path + "-wal") == 0) return std::string("no -wal to copy");
    }
    chmod(dir.c_str(), 0555);
    auto prefs = run(dir, log);
    if (prefs->GetInt("TotalCoins") != 0) return std::string("read without its -wal");
    if (log.Count("Progress is not being saved (the folder " + dir + " is read-only)") != 1) {
      return "not said at start: " + (log.Lines().empty() ? "" : log.Lines()[0]);
    }
    // A fresh start's values.
    prefs->SetInt("StartInHouse3", 0);
    prefs->SetInt("CurrentMissionInt", 1);
    prefs->CommitFrame();
    chmod(dir.c_str(), 0755);
    for (int i = 0; i < 2 * kPrefsRetryFrames; ++i) prefs->CommitFrame();
    if (log.Count("kept as it is for the next start") != 1) {
      return "not said: " + log.Lines().back();
    }
    prefs.reset();
    Log other;
    other.SetQuiet(true);
    auto next = run(dir, other);
    if (next->GetInt("TotalCoins") != 777 || next->GetInt("StartInHouse3") != 1 ||
        next->HasKey("CurrentMissionInt")) {
      return std::string("the saved progress was changed");
    }
    return std::string();
  });
  EXPECT_EQ(problem, "");
}

// Where something in the store's place cannot be moved aside (the data folder is
// read-only), every save says at its first failure that progress is not being saved;
// once the folder is writable, it is moved aside and the progress saved.
TEST_F(StorePlace, WhatCannotBeMovedAsideSaysSoAtEachSaveUntilItCan) {
  ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
  const std::string dir = dataDir, path = file;
  std::string problem = AsPlainUser(scratch.Path(), [dir, path] {
    chmod(dir.c_str(), 0555);
    Log log;
    log.SetQuiet(true);
    auto prefs = std::make_unique<Prefs>(log, MakeSqliteStore(dir, log));
    const std::string message = "Progress is not being saved (" + path +
                                " is not usable (it is a named pipe) and cannot be moved aside";
    if (log.Count(message) != 1) return "no message at start: " + log.Lines().at(0);
    prefs->SetInt("TotalCoins", 500);
    for (int i = 0; i < kPrefsReportFrames; ++i) prefs->CommitFrame();
    if (log.Count(message) != 2) return std::string("the save did not say so once");
    chmod(dir.c_str(), 0755);
    for (int i = 0; i < kPrefsRetryFrames; ++i) prefs->CommitFrame();
    if (log.Count("it was moved to " + path + ".bad-1") != 1) return std::string("not moved");
    if (log.Count("Saving works again") != 1) return std::string("not saved");
    prefs.reset();
    Log other;
    other.SetQuiet(true);
    if (Prefs(other, MakeSqliteStore(dir, other)).GetInt("TotalCoins") != 500) {
      return std::string("the save is not there");
    }
    return std::string();
  });
  EXPECT_EQ(problem, "");
}

}  // namespace
}  // namespace bt
