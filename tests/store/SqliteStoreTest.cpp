#include "devices/store/SqliteStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cfloat>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/store/Prefs.h"

namespace bt {
namespace {

namespace fs = std::filesystem;

// The members are public because the table of damaged files uses plain function pointers, which
// cannot capture the fixture and get it as an argument instead.
class SqliteStoreTest : public ::testing::Test {
 public:
  SqliteStoreTest() {
    log.SetQuiet(true);
    // mkdtemp replaces the six X characters in the string itself, so the pattern has to be a
    // modifiable string that ends in them.
    std::string pattern = (fs::temp_directory_path() / "bt-store-XXXXXX").string();
    root = mkdtemp(pattern.data());
    // The data folder is only named here, not created. Opening the store and committing creates
    // it; a test that puts files there by hand must create it first.
    dataDir = root + "/data";
    file = dataDir + "/" + kStoreFileName;
  }
  ~SqliteStoreTest() override { fs::remove_all(root); }

  std::unique_ptr<Prefs> Open() { return Open(log); }
  // The log passed in must outlive the Prefs, which goes on reporting to it at later commits.
  std::unique_ptr<Prefs> Open(Log& to) {
    return std::make_unique<Prefs>(to, MakeSqliteStore(dataDir, to));
  }
  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }
  // A file that does not exist reads as an empty string. The damaged-file test relies on this when
  // it compares -wal files that some cases do not have.
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Runs SQL on the file through a connection of its own, as another program would.
  void RawSql(const std::string& sql) {
    sqlite3* db = nullptr;
    // sqlite3_open creates a missing file, which lets the cases below build a foreign database
    // from nothing, but the folder has to exist. A failed ASSERT here leaves only this helper, not
    // the test that called it.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
  }
  // Puts one of the damaged stores of tests/store/data in place, with the -wal and -shm
  // files it came with.
  void CopyDamagedStore(const std::string& name) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
      // The three files are copied under the store's own name, because SQLite finds the -wal and
      // -shm files by adding the suffix to the database's name.
      const std::string from = std::string(BT_STORE_TEST_DATA) + "/" + name + suffix;
      if (fs::exists(from)) fs::copy_file(from, file + suffix);
    }
  }
  // A second, independent run of the game on the same directory.
  int ReadIntFromFile(const std::string& key) {
    // Uses a log of its own, so that reading back does not change the line counts a test checks on
    // the fixture's log.
    Log other;
    other.SetQuiet(true);
    return Open(other)->GetInt(key);
  }

  Log log;
  std::string root;
  std::string dataDir;
  std::string file;
};

TEST_F(SqliteStoreTest, ValuesSurviveIntoTheNextRun) {
  // The quotes and the semicolon would break a statement glued together from text, so this key
  // survives only if it is passed to SQLite as a value.
  const std::string oddKey = "it's \"odd\"; DROP TABLE prefs; --";
  auto first = Open();
  first->SetInt("TotalCoins", 15000);
  first->SetInt("Negative", -42);
  first->SetFloat("CameraSlider", 0.3f);
  first->SetInt(oddKey, 5);
  first->CommitFrame();

  // A second run while the first is still open, then one after both are gone.
  for (int pass = 0; pass < 2; ++pass) {
    Log other;
    other.SetQuiet(true);
    auto next = Open(other);
    EXPECT_EQ(next->GetInt("TotalCoins"), 15000);
    EXPECT_EQ(next->GetInt("Negative"), -42);
    EXPECT_EQ(next->GetFloat("CameraSlider"), 0.3f);
    EXPECT_EQ(next->GetInt("CameraSlider"), 0);  // still a float key
    EXPECT_EQ(next->GetInt(oddKey), 5);
    EXPECT_FALSE(next->HasKey("Missing"));
    EXPECT_TRUE(other.Lines().empty());
    // Closes the first run after pass 0, so pass 1 reads a store that nobody else holds open. In
    // pass 1 the pointer is already empty and this does nothing.
    first.reset();
  }
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SqliteStoreTest, StoreFileIsInWalMode) {
  // The temporary Prefs is destroyed at the end of this statement. WAL mode is recorded in the
  // database file, so the separate connection below can still read it.
  Open()->CommitFrame();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  // The text belongs to the statement, so it must be compared before sqlite3_finalize frees it.
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

TEST_F(SqliteStoreTest, FrameWritesAreNotInTheFileBeforeCommit) {
  auto prefs = Open();
  prefs->SetInt("TotalCoins", 100);
  prefs->SetInt("OwnHouse2", 1);
  // The second run reads the file, where the key does not exist yet, and gets the default 0. The
  // first run already holds 100 in memory.
  EXPECT_EQ(ReadIntFromFile("TotalCoins"), 0);
  prefs->CommitFrame();
  EXPECT_EQ(ReadIntFromFile("TotalCoins"), 100);
  EXPECT_EQ(ReadIntFromFile("OwnHouse2"), 1);
}

TEST_F(SqliteStoreTest, CommittedFramesSurviveACrash) {
  auto prefs = Open();
  prefs->SetInt("TotalCoins", 5000);
  prefs->CommitFrame();
  prefs->SetInt("TotalCoins", 6000);
  prefs->SetInt("OwnHouse1", 1);
  prefs->CommitFrame();
  prefs->SetInt("TotalCoins", 7000);  // the frame in flight

  // The files as a crash would leave them now: the store and its unmerged -wal.
  const std::string crashed = root + "/crashed";
  fs::create_directories(crashed);
  // The -shm file is left out because SQLite rebuilds it from the -wal. The copy is made while
  // prefs is still open: closing the last connection would merge the -wal into the store and
  // delete it.
  for (const char* suffix : {"", "-wal"}) {
    fs::copy_file(file + suffix, crashed + "/" + kStoreFileName + suffix);
  }
  // Open uses dataDir alone, so this is enough to send it to the copy. file still names the
  // original store.
  dataDir = crashed;
  auto next = Open();
  // The value is 6000, from the last committed frame: 5000 was replaced and 7000 never reached the
  // files.
  EXPECT_EQ(next->GetInt("TotalCoins"), 6000);
  EXPECT_EQ(next->GetInt("OwnHouse1"), 1);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SqliteStoreTest, EraseAllPersists) {
  auto prefs = Open();
  prefs->SetInt("OwnCar1", 1);
  prefs->SetFloat("CameraSlider", 0.7f);
  prefs->CommitFrame();
  // The two values are committed first, so the erase has rows in the file to remove and not just
  // changes waiting in memory.
  prefs->DeleteAll();
  prefs->SetInt("GraphicsQuality", 2);
  prefs->CommitFrame();
  prefs.reset();

  auto next = Open();
  EXPECT_FALSE(next->HasKey("OwnCar1"));
  EXPECT_FALSE(next->HasKey("CameraSlider"));
  EXPECT_EQ(next->GetInt("GraphicsQuality"), 2);
}

TEST_F(SqliteStoreTest, UnusableFileIsMovedAsideAndPlayStartsEmpty) {
  struct Case {
    const char* name;
    void (*spoil)(SqliteStoreTest&);
  };
  const Case cases[] = {
      {"garbage bytes",
       [](SqliteStoreTest& t) {
         std::string garbage;
         for (int i = 0; i < 5000; ++i) garbage += static_cast<char>((i * 37 + 11) % 251);
         WriteFile(t.file, garbage);
         WriteFile(t.file + "-wal", "not a wal either");
         WriteFile(t.file + "-journal", "nor a journal");
       }},
      {"another program's database",
       [](SqliteStoreTest& t) { t.RawSql("CREATE TABLE scores (name TEXT, points INTEGER)"); }},
      {"a prefs table of another layout",
       [](SqliteStoreTest& t) { t.RawSql("CREATE TABLE prefs (key TEXT, value BLOB)"); }},
      {"a damaged page",
       [](SqliteStoreTest& t) {
         t.RawSql(
             "PRAGMA journal_mode=DELETE; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, "
             "kind INTEGER NOT NULL, int_value INTEGER, float_value REAL)");
         std::string bytes = ReadFile(t.file);
         ASSERT_GT(bytes.size(), 200u);
         for (size_t i = 100; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5);
         WriteFile(t.file, bytes);
       }},
      {"SQLite's header followed by zeros",
       [](SqliteStoreTest& t) {
         WriteFile(t.file, std::string("SQLite format 3\0", 16) + std::string(4080, '\0'));
       }},
      {"an empty file with a -wal beside it",
       [](SqliteStoreTest& t) {
         WriteFile(t.file, "");
         WriteFile(t.file + "-wal", "an unmerged write");
       }},
      // Both of these pass quick_check: only the full check compares an index with its table.
      {"a store truncated by one byte",
       [](SqliteStoreTest& t) { t.CopyDamagedStore("truncated-by-one-byte.db"); }},
      {"a flipped byte in an index page",
       [](SqliteStoreTest& t) { t.CopyDamagedStore("flipped-index-byte.db"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    c.spoil(*this);
    const std::string original = ReadFile(file);
    const std::string originalWal = ReadFile(file + "-wal");
    const std::string originalJournal = ReadFile(file + "-journal");

    Log fresh;
    fresh.SetQuiet(true);
    auto prefs = Open(fresh);
    EXPECT_FALSE(prefs->HasKey("TotalCoins"));
    EXPECT_FALSE(prefs->HasKey("Key0"));  // the damaged stores hold Key0, Key1...
    ASSERT_EQ(fresh.Lines().size(), 1u);
    EXPECT_NE(fresh.Lines()[0].find("moved to " + file + ".bad-1"), std::string::npos)
        << fresh.Lines()[0];
    // Compared as bools: a failure should not print kilobytes of file.
    EXPECT_TRUE(ReadFile(file + ".bad-1") == original);
    EXPECT_TRUE(ReadFile(file + ".bad-1-wal") == originalWal);
    // A -journal goes with its store (SQLite would otherwise play it into, or drop it
    // beside, the new one).
    EXPECT_TRUE(ReadFile(file + ".bad-1-journal") == originalJournal);

    prefs->SetInt("TotalCoins", 10000);
    prefs->CommitFrame();
    prefs.reset();
    EXPECT_EQ(ReadIntFromFile("TotalCoins"), 10000);
    EXPECT_EQ(fresh.Lines().size(), 1u);
  }
}

// Rows another program could have left, beyond what the game stores: each reads as the
// nearest value the game can hold, and what the game never writes stays as it is.
TEST_F(SqliteStoreTest, ValuesBeyondWhatTheGameStoresReadAsTheNearestItCanHold) {
  fs::create_directories(dataDir);
  Open()->SetInt("Made", 1);
  RawSql(
      "INSERT INTO prefs VALUES ('BigInt', 0, 99999999999, NULL);"
      "INSERT INTO prefs VALUES ('SmallInt', 0, -99999999999, NULL);"
      "INSERT INTO prefs VALUES ('BigReal', 1, NULL, 1e300);"
      "INSERT INTO prefs VALUES ('SmallReal', 1, NULL, -1e300);"
      "INSERT INTO prefs VALUES ('NoReal', 1, NULL, NULL);"
      "INSERT INTO prefs VALUES ('TextInt', 0, 'seven', NULL);"
      "INSERT INTO prefs VALUES ('OtherKind', 5, 3, 3.0);");
  auto prefs = Open();
  EXPECT_EQ(prefs->GetInt("BigInt"), INT_MAX);
  EXPECT_EQ(prefs->GetInt("SmallInt"), INT_MIN);
  EXPECT_EQ(prefs->GetFloat("BigReal"), FLT_MAX);
  EXPECT_EQ(prefs->GetFloat("SmallReal"), -FLT_MAX);
  EXPECT_EQ(prefs->GetInt("BigReal"), INT_MAX);
  EXPECT_TRUE(prefs->HasKey("NoReal"));
  EXPECT_EQ(prefs->GetFloat("NoReal"), 0.0f);
  EXPECT_EQ(prefs->GetInt("TextInt"), 0);
  // What the game never writes reads as a number, and stays as it is stored.
  EXPECT_EQ(prefs->GetInt("OtherKind"), 0);
  for (const char* key : {"TextInt", "OtherKind"}) EXPECT_TRUE(prefs->HoldsForeign(key)) << key;
  for (const char* key : {"BigInt", "BigReal", "NoReal", "Made"}) {
    EXPECT_FALSE(prefs->HoldsForeign(key)) << key;
  }
  EXPECT_TRUE(prefs->HoldsInt("BigInt"));
  EXPECT_FALSE(prefs->HoldsInt("BigReal"));
  EXPECT_TRUE(log.Lines().empty());
  prefs->SetInt("Made", 2);
  prefs->CommitFrame();
  prefs.reset();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db,
                               "SELECT group_concat(key||'='||quote(kind)||','||quote(int_value)"
                               "||','||quote(float_value), ' ') FROM prefs WHERE key IN "
                               "('TextInt', 'OtherKind', 'Made') ORDER BY key",
                               -1, &stmt, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
               "Made=0,2,NULL OtherKind=5,3,3.0 TextInt=0,'seven',NULL");
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

TEST_F(SqliteStoreTest, AnEmptyFileIsAnEmptyStoreUsedInPlace) {
  fs::create_directories(dataDir);
  WriteFile(file, "");
  auto prefs = Open();
  EXPECT_FALSE(prefs->HasKey("TotalCoins"));
  prefs->SetInt("TotalCoins", 10000);
  prefs->CommitFrame();
  prefs.reset();
  EXPECT_EQ(ReadIntFromFile("TotalCoins"), 10000);
  EXPECT_FALSE(fs::exists(file + ".bad-1"));
  EXPECT_TRUE(log.Lines().empty());
}

// A -journal beside the store is a write that stopped half way: this game killed while
// it made the store on its first run, or another program killed mid-transaction. The
// write is rolled back, the progress from before it is played, and the game saves.
TEST_F(SqliteStoreTest, AWriteThatStoppedHalfWayIsRolledBackAndTheGameSaves) {
  struct Case {
    const char* what;
    bool junk;  // the -journal holds no journal at all
  } const cases[] = {{"a transaction cut short", false}, {"a -journal of junk", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dataDir);
    Open()->SetInt("TotalCoins", 23456);
    RawSql("PRAGMA journal_mode=DELETE");
    if (c.junk) {
      WriteFile(file + "-journal", std::string(3000, '\x5a'));
    } else {
      // A writer whose pages reach the file before its commit, copied (with its journal)
      // in the middle of the transaction, as a kill would leave them.
      const std::string writerDir = root + "/writer";
      fs::create_directories(writerDir);
      const std::string writerFile = writerDir + "/" + kStoreFileName;
      fs::copy_file(file, writerFile, fs::copy_options::overwrite_existing);
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open(writerFile.c_str(), &db), SQLITE_OK);
      const char* sql =
          "PRAGMA cache_size=10; BEGIN; UPDATE prefs SET int_value=0 WHERE key='TotalCoins';"
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<3000) "
          "INSERT INTO prefs SELECT 'Spill'||i||printf('%.500c','x'), 0, i, NULL FROM n;";
      ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
      ASSERT_GT(fs::file_size(writerFile + "-journal"), 0u);
      fs::copy_file(writerFile, file, fs::copy_options::overwrite_existing);
      fs::copy_file(writerFile + "-journal", file + "-journal");
      sqlite3_close(db);
    }
    ASSERT_TRUE(fs::exists(file + "-journal"));

    auto prefs = Open();
    EXPECT_EQ(prefs->GetInt("TotalCoins"), 23456);
    EXPECT_FALSE(prefs->HasKey("Spill1xxxxx"));
    prefs->SetInt("OwnHouse2", 1);
    prefs->CommitFrame();
    prefs.reset();
    EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0];
    EXPECT_EQ(ReadIntFromFile("OwnHouse2"), 1);
    EXPECT_EQ(ReadIntFromFile("TotalCoins"), 23456);
    EXPECT_FALSE(fs::exists(file + ".bad-1"));
  }
}

// A folder (or a pipe) where SQLite keeps one of the store's side files is moved aside
// untouched, named, and the saved progress is played and saved.
TEST_F(SqliteStoreTest, SomethingElseWhereASideFileGoesIsMovedAsideAndNamed) {
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    SCOPED_TRACE(suffix);
    fs::remove_all(dataDir);
    Open()->SetInt("TotalCoins", 23456);
    fs::create_directory(file + suffix);
    Log seen;
    seen.SetQuiet(true);
    auto prefs = Open(seen);
    EXPECT_EQ(prefs->GetInt("TotalCoins"), 23456);
    prefs->SetInt("OwnHouse2", 1);
    prefs->CommitFrame();
    prefs.reset();
    ASSERT_EQ(seen.Lines().size(), 1u);
    EXPECT_NE(seen.Lines()[0].find(file + suffix + " was a folder, where SQLite keeps a file of " +
                                   "the store; it was moved to " + file + suffix + ".bad-1"),
              std::string::npos)
        << seen.Lines()[0];
    EXPECT_TRUE(fs::is_directory(file + suffix + ".bad-1"));
    EXPECT_EQ(ReadIntFromFile("OwnHouse2"), 1);
  }
}

TEST_F(SqliteStoreTest, AFileMovedAsideBeforeIsNeverOverwritten) {
  fs::create_directories(dataDir);
  WriteFile(file, "first broken store");
  // The returned Prefs is destroyed at once, so no connection is open when the next broken file is
  // written. The second Open finds .bad-1 taken and must go on to .bad-2.
  Open();
  WriteFile(file, "second broken store");
  Open();
  EXPECT_EQ(ReadFile(file + ".bad-1"), "first broken store");
  EXPECT_EQ(ReadFile(file + ".bad-2"), "second broken store");
  EXPECT_EQ(log.Count("is not usable"), 2);
}

TEST_F(SqliteStoreTest, UnwritableFolderKeepsValuesInMemoryAndRetries) {
  // Root ignores permissions, so block the folder with a regular file where a parent
  // directory should be.
  const std::string blocker = root + "/blocker";
  WriteFile(blocker, "a file, not a folder");
  // A folder cannot be created below a regular file, so opening the store fails for as long as the
  // blocker exists, whoever runs the test.
  dataDir = blocker + "/data";
  file = dataDir + "/" + kStoreFileName;

  auto prefs = Open();
  prefs->SetInt("TotalCoins", 2500);
  for (int i = 0; i < kPrefsReportFrames; ++i) prefs->CommitFrame();
  // This change is made after a full report interval of failed commits. Together with TotalCoins
  // it shows that changes from different points of the outage are both kept for the retry.
  prefs->SetFloat("CameraSlider", 0.3f);
  prefs->CommitFrame();
  EXPECT_EQ(prefs->GetInt("TotalCoins"), 2500);
  // Said at the start and at the save's first failed attempt, not at every retry.
  ASSERT_EQ(log.Lines().size(), 2u);
  // Each message must contain the path, so a player can tell which folder is the problem.
  for (const std::string& line : log.Lines()) {
    EXPECT_NE(line.find(blocker), std::string::npos) << line;
  }

  fs::remove(blocker);
  // This many commits is enough for one retry to fall due. The store has to create the missing
  // folders itself, as the test only removes the blocker.
  for (int i = 0; i < kPrefsRetryFrames; ++i) prefs->CommitFrame();
  EXPECT_EQ(log.Count("Saving works again"), 1);
  EXPECT_EQ(ReadIntFromFile("TotalCoins"), 2500);
  Log other;
  other.SetQuiet(true);
  EXPECT_EQ(Open(other)->GetFloat("CameraSlider"), 0.3f);
}

}  // namespace
}  // namespace bt
