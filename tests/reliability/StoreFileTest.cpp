/*
 * Builds small SQLite files in a scratch folder and checks how ReadStore answers for each: true
 * with the rows filled in, or false with a reason in `why`. Whole stores come from MakeStore; the
 * damaged ones are the same store with bytes overwritten afterwards. Each connection is closed
 * before ReadStore opens the path, so the reader meets a file at rest.
 */
#include "tests/reliability/crash/StoreFile.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <string>

#include "tests/ScratchDir.h"

namespace bt::crash {
namespace {

// The game's table (devices/store/SqliteStore.cpp) with a few rows.
void MakeStore(const std::string& path, int rowCount) {
  sqlite3* db = nullptr;
  // ASSERT_EQ leaves by a plain return, so this helper has to stay void.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  std::string sql =
      "BEGIN; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
      "int_value INTEGER, float_value REAL);"
      "INSERT INTO prefs VALUES ('CameraSlider', 1, NULL, 0.625);";
  // Key i holds the integer i, so a rowCount of 3 gives Key0 to Key2 and, with CameraSlider, four
  // rows.
  for (int i = 0; i < rowCount; ++i)
    sql += "INSERT INTO prefs VALUES ('Key" + std::to_string(i) + "', 0, " + std::to_string(i) +
           ", NULL);";
  sql += "COMMIT;";
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close_v2(db);
}

TEST(StoreFileTest, ReadsEveryRowOfAWholeStore) {
  test::ScratchDir dir;
  MakeStore(dir.File("s.db"), 3);
  StoreRows rows;
  std::string why;
  ASSERT_TRUE(ReadStore(dir.File("s.db"), rows, why)) << why;
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows.at("CameraSlider").kind, 1);
  EXPECT_DOUBLE_EQ(rows.at("CameraSlider").floatValue, 0.625);
  EXPECT_EQ(rows.at("Key2").kind, 0);
  EXPECT_EQ(rows.at("Key2").intValue, 2);
}

TEST(StoreFileTest, RefusesABrokenStore) {
  struct Case {
    const char* what;
    long offset;  // where garbage is written into a store of many rows; -1: not a store
    const char* said;
  };
  // Pages are 4096 bytes: the second page starts with the header of a page of the
  // table or its index.
  const Case cases[] = {
      {"not a database", -1, "not a database"},
      {"a damaged page", 4096, ""},
      {"a damaged header", 20, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case, so no damage carries over to the next.
    test::ScratchDir dir;
    const std::string path = dir.File("s.db");
    if (c.offset < 0) {
      std::ofstream(path) << "these are not the saved games you are looking for\n";
    } else {
      MakeStore(path, 400);
      // Opening with both in and out keeps the existing bytes; out alone would empty the file.
      std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
      f.seekp(c.offset);
      // Overwrites 64 bytes in place: 4096 to 4159, or 20 to 83, which leaves the first 20 bytes
      // of the file intact.
      f << std::string(64, '\x7f');
    }
    StoreRows rows;
    std::string why;
    EXPECT_FALSE(ReadStore(path, rows, why));
    EXPECT_NE(why.find(c.said), std::string::npos) << why;
  }
}

TEST(StoreFileTest, RefusesADatabaseWithoutThePrefsTable) {
  test::ScratchDir dir;
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(dir.File("s.db").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE other (x)", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close_v2(db);
  StoreRows rows;
  std::string why;
  EXPECT_FALSE(ReadStore(dir.File("s.db"), rows, why));
  EXPECT_NE(why.find("prefs"), std::string::npos) << why;
}

// The first run killed before its table was made leaves a database with no table.
TEST(StoreFileTest, ReadsADatabaseWithNoTableAsAnEmptyStore) {
  test::ScratchDir dir;
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(dir.File("s.db").c_str(), &db), SQLITE_OK);
  // Switching to WAL writes the database header, so the file is a real database though its schema
  // is empty.
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close_v2(db);
  // Starts with a leftover row to show that ReadStore clears what the caller passes in.
  StoreRows rows = {{"stale", StoreRow{}}};
  std::string why;
  EXPECT_TRUE(ReadStore(dir.File("s.db"), rows, why)) << why;
  EXPECT_TRUE(rows.empty());
}

}  // namespace
}  // namespace bt::crash
