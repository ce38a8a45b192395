#include "tests/reliability/crash/WalTail.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/ScratchDir.h"

namespace bt::crash {
namespace {

namespace fs = std::filesystem;

constexpr int kPageSize = 4096;
constexpr size_t kFrameBytes = 24 + kPageSize;

std::vector<char> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::vector<char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A database in WAL mode that is never checkpointed, so its log keeps every commit;
// the log is copied aside after each transaction.
class WalTailTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.Path().empty());
    ASSERT_EQ(sqlite3_open(dir_.File("t.db").c_str(), &db_), SQLITE_OK);
    Exec("PRAGMA page_size=4096");
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA wal_autocheckpoint=0");
    Exec("CREATE TABLE t (v BLOB)");
  }
  void TearDown() override { sqlite3_close_v2(db_); }

  void Exec(const std::string& sql) {
    ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  }
  // The log as it is now.
  std::vector<char> Log() { return ReadAll(dir_.File("t.db-wal")); }
  WalTail TailOf(const std::vector<char>& bytes) {
    WriteAll(dir_.File("copy-wal"), bytes);
    return ReadWalTail(dir_.File("copy-wal"));
  }

  test::ScratchDir dir_;
  sqlite3* db_ = nullptr;
};

TEST_F(WalTailTest, ALogOfWholeCommitsEndsClean) {
  Exec("INSERT INTO t VALUES (zeroblob(100))");
  Exec("INSERT INTO t VALUES (zeroblob(100))");
  const WalTail tail = TailOf(Log());
  EXPECT_TRUE(tail.present);
  EXPECT_GE(tail.committedFrames, 2);
  EXPECT_EQ(tail.uncommittedFrames, 0);
  EXPECT_FALSE(tail.torn);
  EXPECT_FALSE(tail.CutShort());
}

// A transaction of several pages, cut after each of its frames as a kill would cut it.
TEST_F(WalTailTest, FindsATransactionCutShort) {
  Exec("INSERT INTO t VALUES (zeroblob(100))");
  const std::vector<char> before = Log();
  const int committedBefore = TailOf(before).committedFrames;
  // A blob of three pages' worth spreads over overflow pages: one transaction, many frames.
  Exec("INSERT INTO t VALUES (zeroblob(12000))");
  const std::vector<char> after = Log();
  const size_t frames = (after.size() - before.size()) / kFrameBytes;
  ASSERT_GE(frames, 3u);

  for (size_t whole = 1; whole < frames; ++whole) {
    SCOPED_TRACE(std::to_string(whole) + " frames of the transaction");
    std::vector<char> cut(after.begin(),
                          after.begin() + static_cast<long>(before.size() + whole * kFrameBytes));
    WalTail tail = TailOf(cut);
    EXPECT_EQ(tail.committedFrames, committedBefore);
    EXPECT_EQ(tail.uncommittedFrames, static_cast<int>(whole));
    EXPECT_FALSE(tail.torn);
    EXPECT_TRUE(tail.CutShort());

    // The next frame half written.
    cut.insert(cut.end(), after.begin() + static_cast<long>(cut.size()),
               after.begin() + static_cast<long>(cut.size() + kFrameBytes / 2));
    tail = TailOf(cut);
    EXPECT_TRUE(tail.torn);
    EXPECT_EQ(tail.committedFrames, committedBefore);
  }
  // The whole transaction: clean again.
  EXPECT_FALSE(TailOf(after).CutShort());
  EXPECT_EQ(TailOf(after).committedFrames, committedBefore + static_cast<int>(frames));
}

TEST_F(WalTailTest, AFrameWithABadChecksumIsTorn) {
  Exec("INSERT INTO t VALUES (zeroblob(100))");
  Exec("INSERT INTO t VALUES (zeroblob(100))");
  std::vector<char> log = Log();
  log[log.size() - 100] ^= 0x5a;  // inside the last frame's page
  const WalTail tail = TailOf(log);
  EXPECT_TRUE(tail.torn);
  EXPECT_TRUE(tail.CutShort());
}

// After a checkpoint the log restarts from the top, over the frames of the older log
// (the file is not made shorter): those carry other salts and are not part of the log.
TEST_F(WalTailTest, OlderFramesBehindARestartedLogDoNotCount) {
  for (int i = 0; i < 5; ++i) Exec("INSERT INTO t VALUES (zeroblob(5000))");
  const size_t longLog = Log().size();
  const int longCommitted = TailOf(Log()).committedFrames;
  Exec("PRAGMA wal_checkpoint(PASSIVE)");
  Exec("INSERT INTO t VALUES (zeroblob(10))");
  const std::vector<char> log = Log();
  ASSERT_EQ(log.size(), longLog);
  const WalTail tail = TailOf(log);
  EXPECT_TRUE(tail.present);
  EXPECT_GE(tail.committedFrames, 1);
  EXPECT_LT(tail.committedFrames, longCommitted);
  EXPECT_FALSE(tail.CutShort());
}

TEST_F(WalTailTest, NoLogIsNoTail) {
  EXPECT_FALSE(ReadWalTail(dir_.File("none-wal")).present);
  EXPECT_FALSE(ReadWalTail(dir_.File("none-wal")).CutShort());
  EXPECT_FALSE(TailOf({}).CutShort());
  // A header cut short: the log was being begun.
  Exec("INSERT INTO t VALUES (1)");
  std::vector<char> log = Log();
  log.resize(20);
  EXPECT_TRUE(TailOf(log).torn);
}

}  // namespace
}  // namespace bt::crash
