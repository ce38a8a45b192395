#include "devices/store/SqliteStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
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
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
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

// What stands at a path that is not a regular file, for messages.
std::string KindOf(fs::file_type type) {
  switch (type) {
    case fs::file_type::directory:
      return "a folder";
    case fs::file_type::fifo:
      return "a named pipe";
    case fs::file_type::socket:
      return "a socket";
    case fs::file_type::block:
    case fs::file_type::character:
      return "a device";
    default:
      return "not a regular file";
  }
}

bool Writable(const std::string& path) {
  return access(path.c_str(), W_OK) == 0;
}

// The size of a file in bytes, -1 when there is none (or it cannot be read).
std::intmax_t FileSize(const std::string& path) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(path, ec);
  return ec ? -1 : static_cast<std::intmax_t>(size);
}

int ClampToInt(sqlite3_int64 v) {
  return static_cast<int>(std::clamp<sqlite3_int64>(v, INT_MIN, INT_MAX));
}

// A double beyond a float's range has no float (the conversion is undefined).
float ClampToFloat(double v) {
  if (std::isnan(v)) return 0.0f;
  return static_cast<float>(std::clamp<double>(v, -FLT_MAX, FLT_MAX));
}

Db OpenDb(const std::string& path, int flags, int& rc) {
  sqlite3* raw = nullptr;
  rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
  Db db(raw);  // a failed open still hands out a handle that must be closed
  if (db) {
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  }
  return db;
}

Stmt Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  return Stmt(raw);
}

// Runs a statement whose rows, if any, do not matter.
int Exec(sqlite3* db, const char* sql) {
  Stmt stmt = Prepare(db, sql);
  if (!stmt) return sqlite3_extended_errcode(db);
  int rc;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string ColumnText(sqlite3_stmt* stmt, int col) {
  const unsigned char* text = sqlite3_column_text(stmt, col);
  return text ? reinterpret_cast<const char*>(text) : "";
}

// Every row of a query as text columns.
int Query(sqlite3* db, const char* sql, std::vector<std::vector<std::string>>& rows) {
  rows.clear();
  Stmt stmt = Prepare(db, sql);
  if (!stmt) return sqlite3_extended_errcode(db);
  int rc;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    std::vector<std::string>& row = rows.emplace_back();
    for (int c = 0; c < sqlite3_column_count(stmt.get()); ++c)
      row.push_back(ColumnText(stmt.get(), c));
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// An SQLite URI that opens the file at `path` as it stands: no locks, no -wal or -shm
// read or made (a read-only folder or a full disk has no room for them).
std::string ImmutableUri(const std::string& path) {
  std::string uri = "file:";
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      static const char kHex[] = "0123456789ABCDEF";
      const auto byte = static_cast<unsigned char>(c);
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 0xf];
    } else {
      uri += c;
    }
  }
  return uri + "?immutable=1";
}

// Every value of the prefs table, read by `select` (key, kind, int_value, float_value).
// Values outside what this game stores are brought within it: an int beyond 32 bits
// stops at the limit, a real beyond a float's range at the largest float (NaN, which
// SQLite stores as NULL, reads 0). A value the game never writes (text, a blob, no
// value, a real where an int goes, a kind it does not know) is marked foreign.
int ReadRows(sqlite3_stmt* select, StoreValues& out) {
  out.clear();
  int rc;
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    const unsigned char* key = sqlite3_column_text(select, 0);
    if (!key) continue;
    StoreValue value;
    const int kind =
        sqlite3_column_type(select, 1) == SQLITE_INTEGER ? sqlite3_column_int(select, 1) : -1;
    if (kind == kKindInt) {
      value.kind = StoreKind::Int;
      value.intValue = ClampToInt(sqlite3_column_int64(select, 2));
      value.foreign = sqlite3_column_type(select, 2) != SQLITE_INTEGER;
    } else if (kind == kKindFloat) {
      value.kind = StoreKind::Float;
      value.floatValue = ClampToFloat(sqlite3_column_double(select, 3));
      const int type = sqlite3_column_type(select, 3);
      // NaN is stored as no value; a whole number written as a real may read back as an int.
      value.foreign = type != SQLITE_FLOAT && type != SQLITE_INTEGER && type != SQLITE_NULL;
    } else {
      value.foreign = true;  // a kind this game does not know: left to whoever wrote it
    }
    out[reinterpret_cast<const char*>(key)] = value;
  }
  sqlite3_reset(select);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool StepDone(sqlite3_stmt* stmt) {
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return rc == SQLITE_DONE;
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
  // Looks at an existing file without changing it: is it a store of ours (or empty)?
  // `asItStands` reads the file alone, ignoring (and never making) SQLite's side files;
  // `keep`, when given, receives the read-only handle of a store that checked out.
  Check Validate(std::string& whyNotOurs, bool asItStands = false, Db* keep = nullptr);
  bool ReadWithoutWriting(StoreValues& out);
  bool OpenForUse();
  bool MoveAside(const std::string& why);
  bool MoveSideThingsAside();
  void MatchSideFilePermissions();
  std::string DanglingLinkProblem() const;
  void Close();
  bool Fail(const std::string& what, sqlite3* db);

  std::string dataDir_;
  std::string path_;
  Log& log_;
  std::string error_;
  // The last check met a -journal it could not roll back (its message names it).
  bool halfWrite_ = false;
  Db db_;  // declared before the statements so it is closed after them
  Stmt select_;
  Stmt upsert_;
  Stmt eraseAll_;
};

bool SqliteStore::Fail(const std::string& what, sqlite3* db) {
  error_ = what + " " + path_;
  if (db) {
    error_ += std::string(": ") + sqlite3_errmsg(db);
    // SQLite says "disk I/O error" for a full disk too; the system's word tells which.
    if (const int err = sqlite3_system_errno(db); err != 0) {
      error_ += std::string(" (") + std::strerror(err) + ")";
    }
  }
  return false;
}

void SqliteStore::Close() {
  select_.reset();
  upsert_.reset();
  eraseAll_.reset();
  db_.reset();
}

Check SqliteStore::Validate(std::string& whyNotOurs, bool asItStands, Db* keep) {
  std::error_code ec;
  // A link that leads nowhere is not moved aside: the progress may be where it points
  // (on a disk not there now). SQLite makes the store there once the link's folder
  // exists; until then saving fails and says why (DanglingLinkProblem).
  const fs::file_status status = fs::status(path_, ec);
  if (status.type() == fs::file_type::not_found) return Check::Ok;
  // A folder, a pipe or a device in the store's place holds no progress of ours and is
  // never opened (a pipe would block the game): it is moved aside whole, untouched.
  if (status.type() != fs::file_type::regular) {
    const bool link = fs::symlink_status(path_, ec).type() == fs::file_type::symlink;
    whyNotOurs =
        link ? "it is a link to " + KindOf(status.type()) : "it is " + KindOf(status.type());
    return Check::NotOurs;
  }
  // An empty file is a store that never got its first write (a first run stopped right
  // after creating it): used as it is. Not so with a -wal beside it: our store writes its
  // first page before any -wal, and SQLite would throw that -wal away, so such a pair goes
  // the way of any file that is not ours.
  if (FileSize(path_) == 0 && FileSize(path_ + "-wal") <= 0) return Check::Ok;

  // A file that is not SQLite at all never reaches SQLite, which would replay or delete a
  // -wal file next to it.
  char header[16] = {};
  std::ifstream in(path_, std::ios::binary);
  if (!in.read(header, sizeof header)) {
    if (!in.eof()) {
      error_ = "cannot read " + path_;
      return Check::Failed;
    }
  }
  if (std::string(header, sizeof header) != std::string("SQLite format 3\0", 16)) {
    whyNotOurs = "it is not an SQLite database";
    return Check::NotOurs;
  }

  // Read-only, so that a file moved aside keeps its bytes as they were.
  int rc;
  Db db = asItStands ? OpenDb(ImmutableUri(path_), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, rc)
                     : OpenDb(path_, SQLITE_OPEN_READONLY, rc);
  if (rc != SQLITE_OK) {
    Fail("cannot open", db.get());
    return Check::Failed;
  }
  halfWrite_ = false;
  // A -journal beside the file is a write that stopped half way (this game killed while
  // it made the store, or another program): the file's bytes are only whole once SQLite
  // rolls that write back, which a read-only connection cannot do. Where the file and
  // its folder may be written, a connection that may write rolls it back first.
  if (!asItStands && FileSize(path_ + "-journal") > 0) {
    if (Writable(path_) && Writable(dataDir_)) {
      db = OpenDb(path_, SQLITE_OPEN_READWRITE, rc);
      if (rc != SQLITE_OK) {
        Fail("cannot open", db.get());
        return Check::Failed;
      }
    }
  }
  auto failed = [&](int code) {
    if (code == SQLITE_READONLY_ROLLBACK) {
      halfWrite_ = true;
      error_ = path_ + "-journal holds a write that stopped half way, which cannot be " +
               "rolled back while " + (Writable(dataDir_) ? path_ : "the folder " + dataDir_) +
               " is read-only; the store is left as it is until it can be";
      return Check::Failed;
    }
    if (!IsDamage(code)) {
      Fail("cannot open", db.get());
      return Check::Failed;
    }
    whyNotOurs = sqlite3_errstr(code);
    return Check::NotOurs;
  };
  // The full check, not quick_check: only it compares each index with its table, and a
  // store cut short by one byte or with one bad index byte passes the quick one. The store
  // is a few pages, so the full check costs nothing noticeable at start.
  std::vector<std::vector<std::string>> rows;
  if ((rc = Query(db.get(), "PRAGMA integrity_check", rows)) != SQLITE_OK) return failed(rc);
  if (rows.size() != 1 || rows[0] != std::vector<std::string>{"ok"}) {
    whyNotOurs = rows.empty() || rows[0].empty() ? "it is damaged" : "it is damaged: " + rows[0][0];
    return Check::NotOurs;
  }
  if ((rc = Query(db.get(), "SELECT name, type FROM pragma_table_info('prefs') ORDER BY cid",
                  rows)) != SQLITE_OK) {
    return failed(rc);
  }
  std::vector<std::pair<std::string, std::string>> columns;
  for (const auto& row : rows) columns.emplace_back(row.at(0), row.at(1));
  if (columns == kColumns) {
    if (keep) *keep = std::move(db);
    return Check::Ok;
  }
  if (!columns.empty()) {
    whyNotOurs = "its prefs table has other columns";
    return Check::NotOurs;
  }
  if ((rc = Query(db.get(), "SELECT name FROM sqlite_master", rows)) != SQLITE_OK) {
    return failed(rc);
  }
  if (!rows.empty()) {
    whyNotOurs = "it holds other tables";
    return Check::NotOurs;
  }
  return Check::Ok;  // an empty database: our table goes in
}

bool SqliteStore::OpenForUse() {
  int rc;
  db_ = OpenDb(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, rc);
  if (rc != SQLITE_OK) return Fail("cannot open", db_.get());
  // In WAL mode NORMAL keeps the file whole on any crash and costs no disk flush per frame.
  if (Exec(db_.get(), "PRAGMA journal_mode=WAL") != SQLITE_OK ||
      Exec(db_.get(), "PRAGMA synchronous=NORMAL") != SQLITE_OK ||
      Exec(db_.get(), kCreateTable) != SQLITE_OK) {
    return Fail("cannot set up", db_.get());
  }
  select_ = Prepare(db_.get(), "SELECT key, kind, int_value, float_value FROM prefs");
  upsert_ = Prepare(db_.get(),
                    "INSERT OR REPLACE INTO prefs (key, kind, int_value, float_value) "
                    "VALUES (?1, ?2, ?3, ?4)");
  eraseAll_ = Prepare(db_.get(), "DELETE FROM prefs");
  if (!select_ || !upsert_ || !eraseAll_) return Fail("cannot use", db_.get());
  return true;
}

// SQLite keeps its -wal, -shm and -journal files beside the store and cannot open the
// store while a folder (or a pipe, a device) stands in one's place. Such a thing holds
// nothing of SQLite's: it is moved aside untouched and named, so the player knows what
// was in the way.
bool SqliteStore::MoveSideThingsAside() {
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    const std::string side = path_ + suffix;
    std::error_code ec;
    const fs::file_type link = fs::symlink_status(side, ec).type();
    const fs::file_type type = fs::status(side, ec).type();
    if (link == fs::file_type::not_found || type == fs::file_type::regular ||
        type == fs::file_type::not_found) {
      continue;
    }
    const std::string what =
        link == fs::file_type::symlink ? "a link to " + KindOf(type) : KindOf(type);
    std::string target;
    for (int n = 1;; ++n) {
      target = side + ".bad-" + std::to_string(n);
      if (fs::symlink_status(target, ec).type() == fs::file_type::not_found) break;
    }
    fs::rename(side, target, ec);
    if (ec) {
      error_ = side + " is " + what + ", where SQLite keeps a file of the store, and cannot " +
               "be moved aside: " + ec.message();
      return false;
    }
    log_.Warning(side + " was " + what + ", where SQLite keeps a file of the store; it was " +
                 "moved to " + target + " untouched, and the saved progress is played.");
  }
  return true;
}

bool SqliteStore::MoveAside(const std::string& why) {
  const char* const kSuffixes[] = {"", "-wal", "-shm", "-journal"};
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
    // A -wal (or -journal) left behind would be played into the new empty store, so every
    // part must move.
    fs::rename(from, target + suffix, ec);
    if (ec) {
      error_ = path_ + " is not usable (" + why + ") and cannot be moved aside: " + ec.message();
      return false;
    }
  }
  log_.Warning("The saved progress " + path_ + " is not usable (" + why + "); it was moved to " +
               target + " and the game starts without saved progress.");
  return true;
}

// SQLite gives the -wal and -shm files it makes the store's permissions, so a run on a
// read-only store leaves them read-only too, and SQLite would then open the store
// read-only even after it is made writable again. Once the store is writable, so are
// they (their contents stay as they are: a -wal may hold the last saves).
void SqliteStore::MatchSideFilePermissions() {
  std::error_code ec;
  const fs::path real = fs::canonical(path_, ec);
  if (ec || !Writable(real.string())) return;
  const fs::perms perms = fs::status(real, ec).permissions();
  if (ec) return;
  for (const char* suffix : {"-wal", "-shm"}) {
    const std::string side = real.string() + suffix;
    if (fs::symlink_status(side, ec).type() != fs::file_type::regular || Writable(side)) continue;
    fs::permissions(side, perms, ec);
  }
}

// Why the store cannot be made when the path is a link to nothing; empty otherwise.
std::string SqliteStore::DanglingLinkProblem() const {
  std::error_code ec;
  if (fs::symlink_status(path_, ec).type() != fs::file_type::symlink) return "";
  if (fs::exists(path_, ec)) return "";
  const fs::path target = fs::read_symlink(path_, ec);
  return path_ + " is a link to " + target.string() + ", which does not exist";
}

bool SqliteStore::Open() {
  std::error_code ec;
  fs::create_directories(dataDir_, ec);
  if (ec) {
    error_ = "cannot create the folder " + dataDir_ + ": " + ec.message();
    return false;
  }
  if (!MoveSideThingsAside()) return false;
  std::string why;
  const Check check = Validate(why);
  bool ok = check != Check::Failed && (check != Check::NotOurs || MoveAside(why));
  if (ok) {
    MatchSideFilePermissions();
    ok = OpenForUse();
    if (!ok) {
      Close();
      if (std::string dangling = DanglingLinkProblem(); !dangling.empty()) error_ = dangling;
    }
  }
  // SQLite's words for a folder it cannot write in ("attempt to write a readonly
  // database", even to read) do not say where the trouble is.
  if (!ok && check != Check::NotOurs && !halfWrite_ && fs::is_directory(dataDir_, ec) &&
      !Writable(dataDir_)) {
    error_ = "the folder " + dataDir_ + " is read-only";
  }
  return ok;
}

bool SqliteStore::Load(StoreValues& out) {
  if (!db_ && !Open()) return ReadWithoutWriting(out);
  if (ReadRows(select_.get(), out) != SQLITE_OK) {
    Fail("cannot read", db_.get());
    Close();
    return false;
  }
  return true;
}

// The store cannot be opened for writing (a read-only folder, a full disk: SQLite needs
// room for a -shm file beside the store even to read it), yet the progress in it is
// still played, and kept until a save can be written. SQLite reads the store with the
// side files that are there; failing that, the file alone, but only when no -wal holds
// frames: those may be the last saves, which a later save would then overwrite.
bool SqliteStore::ReadWithoutWriting(StoreValues& out) {
  const std::string whyNotWritable = error_;
  std::error_code ec;
  out.clear();
  if (fs::status(path_, ec).type() != fs::file_type::regular) return false;
  for (bool asItStands : {false, true}) {
    // A -journal means the file alone may hold half a write.
    if (asItStands && (FileSize(path_ + "-wal") > 0 || FileSize(path_ + "-journal") > 0)) break;
    std::string why;
    Db db;
    if (Validate(why, asItStands, &db) != Check::Ok) continue;
    if (!db) {  // an empty file or database: nothing saved yet
      error_ = whyNotWritable;
      return true;
    }
    Stmt select = Prepare(db.get(), "SELECT key, kind, int_value, float_value FROM prefs");
    if (select && ReadRows(select.get(), out) == SQLITE_OK) {
      error_ = whyNotWritable;
      return true;
    }
  }
  out.clear();
  error_ = whyNotWritable;
  return false;
}

// A failed write closes the store, so the next attempt opens it afresh: what was wrong
// (a read-only file, a folder in its place) may have been put right meanwhile.
bool SqliteStore::Write(const StoreChanges& changes) {
  if (!db_ && !Open()) return false;
  auto failed = [&] {
    if (sqlite3_db_readonly(db_.get(), "main") == 1) {
      error_ = path_ + " is read-only";
    } else {
      Fail("cannot write", db_.get());
    }
    Exec(db_.get(), "ROLLBACK");
    Close();
    return false;
  };
  if (Exec(db_.get(), "BEGIN IMMEDIATE") != SQLITE_OK) return failed();
  bool ok = !changes.eraseAll || StepDone(eraseAll_.get());
  for (auto it = changes.values.begin(); ok && it != changes.values.end(); ++it) {
    sqlite3_stmt* stmt = upsert_.get();
    const auto& [key, value] = *it;
    if (value.foreign) continue;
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
  if (ok) ok = Exec(db_.get(), "COMMIT") == SQLITE_OK;
  if (!ok) return failed();
  return true;
}

}  // namespace

std::unique_ptr<StoreBackend> MakeSqliteStore(const std::string& dataDir, Log& log) {
  return std::make_unique<SqliteStore>(dataDir, log);
}

}  // namespace bt
