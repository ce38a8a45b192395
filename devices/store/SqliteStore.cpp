#include "devices/store/SqliteStore.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace bt {

namespace {

namespace fs = std::filesystem;

constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;
// Another copy of the game may hold the file for a moment; wait a little, not a frame's worth.
constexpr int kBusyTimeoutMs = 50;

constexpr char kCreateTable[] =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
    "int_value INTEGER, float_value REAL)";
const std::vector<std::pair<std::string, std::string>> kColumns = {
    {"key", "TEXT"}, {"kind", "INTEGER"}, {"int_value", "INTEGER"}, {"float_value", "REAL"}};

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

enum class Check { Ok, NotOurs, Failed };

bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

int ClampToInt(sqlite3_int64 v) {
  return static_cast<int>(std::clamp<sqlite3_int64>(v, INT_MIN, INT_MAX));
}

class SqliteStore final : public StoreBackend {
 public:
  SqliteStore(std::string dataDir, Log& log)
      : dataDir_(std::move(dataDir)), path_(dataDir_ + "/" + kStoreFileName), log_(log) {}

  bool Load(StoreValues& out) override;
  bool Write(const StoreChanges& changes) override;
  std::string LastError() const override { return error_; }

 private:
  bool Open();
  Check OpenFile(std::string& whyNotOurs);
  Check CheckLayout(std::string& whyNotOurs);
  bool MoveAside(const std::string& why);
  void Close();
  Stmt Prepare(const char* sql);
  // Runs a statement that returns no rows, or whose rows do not matter.
  int Exec(const char* sql);
  // First column of the first row, as text ("" when there is no row).
  int QueryText(const char* sql, std::string& out);
  bool StepDone(sqlite3_stmt* stmt);
  bool Fail(const std::string& what);

  std::string dataDir_;
  std::string path_;
  Log& log_;
  std::string error_;
  Db db_;  // declared before the statements so it is closed after them
  Stmt select_;
  Stmt upsert_;
  Stmt eraseAll_;
};

bool SqliteStore::Fail(const std::string& what) {
  error_ = what + " " + path_;
  if (db_) error_ += std::string(": ") + sqlite3_errmsg(db_.get());
  return false;
}

Stmt SqliteStore::Prepare(const char* sql) {
  sqlite3_stmt* raw = nullptr;
  sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  return Stmt(raw);
}

int SqliteStore::Exec(const char* sql) {
  Stmt stmt = Prepare(sql);
  if (!stmt) return sqlite3_errcode(db_.get());
  int rc;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int SqliteStore::QueryText(const char* sql, std::string& out) {
  out.clear();
  Stmt stmt = Prepare(sql);
  if (!stmt) return sqlite3_errcode(db_.get());
  int rc = sqlite3_step(stmt.get());
  if (rc == SQLITE_ROW) {
    if (const unsigned char* text = sqlite3_column_text(stmt.get(), 0)) {
      out = reinterpret_cast<const char*>(text);
    }
    return SQLITE_OK;
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool SqliteStore::StepDone(sqlite3_stmt* stmt) {
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return rc == SQLITE_DONE;
}

void SqliteStore::Close() {
  select_.reset();
  upsert_.reset();
  eraseAll_.reset();
  db_.reset();
}

Check SqliteStore::CheckLayout(std::string& whyNotOurs) {
  Stmt columns = Prepare("SELECT name, type FROM pragma_table_info('prefs') ORDER BY cid");
  if (!columns) return IsDamage(sqlite3_errcode(db_.get())) ? Check::NotOurs : Check::Failed;
  std::vector<std::pair<std::string, std::string>> found;
  int rc;
  while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
    auto text = [&](int col) {
      const unsigned char* t = sqlite3_column_text(columns.get(), col);
      return std::string(t ? reinterpret_cast<const char*>(t) : "");
    };
    found.emplace_back(text(0), text(1));
  }
  if (rc != SQLITE_DONE) return IsDamage(rc) ? Check::NotOurs : Check::Failed;
  if (found == kColumns) return Check::Ok;
  if (!found.empty()) {
    whyNotOurs = "its prefs table has other columns";
    return Check::NotOurs;
  }
  std::string objects;
  rc = QueryText("SELECT count(*) FROM sqlite_master", objects);
  if (rc != SQLITE_OK) return IsDamage(rc) ? Check::NotOurs : Check::Failed;
  if (objects != "0") {
    whyNotOurs = "it holds other tables";
    return Check::NotOurs;
  }
  rc = Exec(kCreateTable);
  if (rc != SQLITE_OK) return IsDamage(rc) ? Check::NotOurs : Check::Failed;
  return Check::Ok;
}

Check SqliteStore::OpenFile(std::string& whyNotOurs) {
  sqlite3* raw = nullptr;
  int rc =
      sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  db_.reset(raw);  // a failed open still hands out a handle that must be closed
  if (rc != SQLITE_OK) {
    Fail("cannot open");
    return Check::Failed;
  }
  sqlite3_extended_result_codes(db_.get(), 1);
  sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);

  std::string mode;
  rc = QueryText("PRAGMA journal_mode=WAL", mode);
  if (rc == SQLITE_OK) {
    std::string check;
    rc = QueryText("PRAGMA quick_check", check);
    if (rc == SQLITE_OK && check != "ok") {
      whyNotOurs = "it is damaged: " + check;
      return Check::NotOurs;
    }
  }
  if (rc != SQLITE_OK) {
    if (IsDamage(rc)) {
      whyNotOurs = sqlite3_errstr(rc);
      return Check::NotOurs;
    }
    Fail("cannot read");
    return Check::Failed;
  }
  // In WAL mode NORMAL keeps the file whole on any crash and costs no disk flush per frame.
  Exec("PRAGMA synchronous=NORMAL");

  const Check layout = CheckLayout(whyNotOurs);
  if (layout == Check::NotOurs && whyNotOurs.empty()) whyNotOurs = "it is damaged";
  if (layout == Check::Failed) Fail("cannot read");
  if (layout != Check::Ok) return layout;

  select_ = Prepare("SELECT key, kind, int_value, float_value FROM prefs");
  upsert_ = Prepare(
      "INSERT OR REPLACE INTO prefs (key, kind, int_value, float_value) VALUES (?1, ?2, ?3, ?4)");
  eraseAll_ = Prepare("DELETE FROM prefs");
  if (!select_ || !upsert_ || !eraseAll_) {
    Fail("cannot use");
    return Check::Failed;
  }
  return Check::Ok;
}

bool SqliteStore::MoveAside(const std::string& why) {
  Close();
  const char* const kSuffixes[] = {"", "-wal", "-shm"};
  std::string target;
  for (int n = 1;; ++n) {
    target = path_ + ".bad-" + std::to_string(n);
    bool taken = false;
    for (const char* suffix : kSuffixes) {
      std::error_code ec;
      if (fs::symlink_status(target + suffix, ec).type() != fs::file_type::not_found) taken = true;
    }
    if (!taken) break;
  }
  for (const char* suffix : kSuffixes) {
    const std::string from = path_ + suffix;
    std::error_code ec;
    if (fs::symlink_status(from, ec).type() == fs::file_type::not_found) continue;
    // A -wal left behind would be replayed into the new empty store, so every part must move.
    fs::rename(from, target + suffix, ec);
    if (ec) {
      error_ = "cannot move the unusable " + from + " aside: " + ec.message();
      return false;
    }
  }
  log_.Warning("The saved progress " + path_ + " is not usable (" + why + "); it was moved to " +
               target + " and the game starts without saved progress.");
  return true;
}

bool SqliteStore::Open() {
  std::error_code ec;
  fs::create_directories(dataDir_, ec);
  if (ec) {
    error_ = "cannot create the folder " + dataDir_ + ": " + ec.message();
    return false;
  }
  std::string why;
  Check check = OpenFile(why);
  if (check == Check::NotOurs) {
    if (!MoveAside(why)) {
      Close();
      return false;
    }
    check = OpenFile(why);
    if (check == Check::NotOurs) error_ = "cannot start a new store " + path_ + ": " + why;
  }
  if (check != Check::Ok) {
    Close();
    return false;
  }
  return true;
}

bool SqliteStore::Load(StoreValues& out) {
  if (!db_ && !Open()) return false;
  out.clear();
  sqlite3_stmt* stmt = select_.get();
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const unsigned char* key = sqlite3_column_text(stmt, 0);
    if (!key) continue;
    StoreValue value;
    const int kind = sqlite3_column_int(stmt, 1);
    if (kind == kKindInt) {
      value.kind = StoreKind::Int;
      value.intValue = ClampToInt(sqlite3_column_int64(stmt, 2));
    } else if (kind == kKindFloat) {
      value.kind = StoreKind::Float;
      value.floatValue = static_cast<float>(sqlite3_column_double(stmt, 3));
    } else {
      continue;  // a kind this game does not know: leave it to whoever wrote it
    }
    out[reinterpret_cast<const char*>(key)] = value;
  }
  sqlite3_reset(stmt);
  if (rc != SQLITE_DONE) return Fail("cannot read");
  return true;
}

bool SqliteStore::Write(const StoreChanges& changes) {
  if (!db_) {
    error_ = path_ + " is not open";
    return false;
  }
  if (Exec("BEGIN IMMEDIATE") != SQLITE_OK) return Fail("cannot write");
  bool ok = !changes.eraseAll || StepDone(eraseAll_.get());
  for (auto it = changes.values.begin(); ok && it != changes.values.end(); ++it) {
    sqlite3_stmt* stmt = upsert_.get();
    const auto& [key, value] = *it;
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (value.kind == StoreKind::Int) {
      sqlite3_bind_int(stmt, 2, kKindInt);
      sqlite3_bind_int(stmt, 3, value.intValue);
    } else {
      sqlite3_bind_int(stmt, 2, kKindFloat);
      sqlite3_bind_double(stmt, 4, value.floatValue);
    }
    ok = StepDone(stmt);
  }
  if (ok) ok = Exec("COMMIT") == SQLITE_OK;
  if (!ok) {
    Fail("cannot write");
    Exec("ROLLBACK");
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<StoreBackend> MakeSqliteStore(const std::string& dataDir, Log& log) {
  return std::make_unique<SqliteStore>(dataDir, log);
}

std::string DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Relative XDG paths are invalid and to be ignored.
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/blocktown";
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    const passwd* pw = getpwuid(getuid());
    home = pw ? pw->pw_dir : nullptr;
  }
  if (!home || !*home) return "blocktown-data";
  return std::string(home) + "/.local/share/blocktown";
}

}  // namespace bt
