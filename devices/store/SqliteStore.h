#pragma once

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/StoreBackend.h"

namespace bt {

// Name of the store file inside the data directory.
inline constexpr char kStoreFileName[] = "blocktown.db";

// The saved progress as an SQLite file <dataDir>/blocktown.db in WAL mode (the directory
// is created when missing). A file that is not a Blocktown store (not SQLite, another
// layout, or damaged by SQLite's full integrity check) is renamed to blocktown.db.bad-<n>
// with its -wal, -shm and -journal files, never overwritten, and play starts with an
// empty store. A -journal beside the store (a write that stopped half way: a first run
// killed while it made the store, another program killed mid-transaction) is rolled
// back before the store is judged; where the folder or the file may not be written it
// cannot be, and the store is then not read (the file alone may hold half the write)
// until it can be. An empty file (a first run stopped before its first write) is an
// empty store, used in place. A folder, a pipe or a device in the store's place is
// moved aside the same way (never opened), and one in the place of a side file alone,
// named; a link to nothing is left alone, since the progress may be where it points,
// and saving fails, saying so, until the store can be made there. A store that cannot
// be written (read-only, in a read-only folder, on a full disk, or a folder that cannot
// be moved aside) is still read where it can be, so the saved progress is played, and
// it is opened afresh at every later attempt, so putting it right is enough for the
// game to save again. Values beyond what the game stores (an int beyond 32 bits, a real
// beyond a float) read as the nearest value the game can hold; values it never writes
// (text, a blob, a row of another kind) are marked foreign and never written back.
// A crash of the game loses at most the frame in flight; a power cut may also lose the
// last frames, never half a save.
std::unique_ptr<StoreBackend> MakeSqliteStore(const std::string& dataDir, Log& log);

}  // namespace bt
