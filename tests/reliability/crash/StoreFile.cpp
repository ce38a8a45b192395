/*
 * Turns a store file into StoreRows in one pass over a single connection: open, check integrity,
 * look for an empty schema, then copy the prefs rows. Each step runs only if the one before it
 * passed, and each way out finalizes the statement and closes the connection.
 */
#include "tests/reliability/crash/StoreFile.h"

#include <sqlite3.h>

#include <vector>

namespace bt::crash {

bool ReadStore(const std::string& dbPath, StoreRows& rows, std::string& why) {
  sqlite3* db = nullptr;
  // Without SQLITE_OPEN_CREATE a missing file is an error, not a new empty store.
  int rc = sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_stmt* stmt = nullptr;
  // The message is read before the close because it belongs to the connection; finalizing a null
  // stmt does nothing.
  auto fail = [&](const std::string& what) {
    why = what + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
    return false;
  };
  if (rc != SQLITE_OK) return fail("the store does not open");
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) != SQLITE_OK)
    return fail("integrity_check cannot run");
  std::vector<std::string> verdict;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    verdict.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
  }
  if (rc != SQLITE_DONE) return fail("integrity_check failed");
  // A sound database answers with the single row "ok"; otherwise each row names a problem, and why
  // carries the first.
  if (verdict != std::vector<std::string>{"ok"}) {
    sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
    why = "integrity_check: " + (verdict.empty() ? std::string("no answer") : verdict[0]);
    return false;
  }
  sqlite3_finalize(stmt);
  stmt = nullptr;
  // Cleared only now, so a failure above leaves the caller's rows as they were.
  rows.clear();
  // A database with nothing in it: the first run was killed before its table was made
  // (SQLite has just rolled back what it had begun).
  if (sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &stmt, nullptr) ==
          SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_int(stmt, 0) == 0) {
    sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
    return true;
  }
  sqlite3_finalize(stmt);
  stmt = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, kind, int_value, float_value FROM prefs", -1, &stmt,
                         nullptr) != SQLITE_OK)
    return fail("the prefs table cannot be read");
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const unsigned char* key = sqlite3_column_text(stmt, 0);
    StoreRow& row = rows[key ? reinterpret_cast<const char*>(key) : ""];
    row.kind = sqlite3_column_int(stmt, 1);
    row.intValue = sqlite3_column_int64(stmt, 2);
    row.floatValue = sqlite3_column_double(stmt, 3);
  }
  // The loop also ends on an error; rows then keeps what was read so far.
  if (rc != SQLITE_DONE) return fail("the prefs table cannot be read");
  sqlite3_finalize(stmt);
  sqlite3_close_v2(db);
  return true;
}

}  // namespace bt::crash
