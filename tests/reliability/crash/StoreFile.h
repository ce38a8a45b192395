#pragma once

#include <string>

#include "tests/reliability/crash/SavePlan.h"

namespace bt::crash {

// Opens the store file with SQLite (read and write, as the game's next start does),
// runs the full integrity check and reads every row of the prefs table. False, with
// what failed, when the file does not open, is damaged or has no prefs table. A
// database with no table at all is an empty store.
bool ReadStore(const std::string& dbPath, StoreRows& rows, std::string& why);

}  // namespace bt::crash
