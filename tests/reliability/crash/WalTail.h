#pragma once

#include <string>

namespace bt::crash {

// What a killed writer left at the end of an SQLite write-ahead log: the frames of
// the log's current generation (its salts) that follow the last committed
// transaction. Such frames are a transaction the kill cut short; SQLite ignores
// them, and a test that finds some knows its kill landed inside a commit.
struct WalTail {
  bool present = false;  // there is a log with a valid header
  int committedFrames = 0;
  int uncommittedFrames = 0;  // whole, checksummed frames after the last commit
  bool torn = false;          // a frame of this generation cut short or with a bad checksum
  bool CutShort() const { return uncommittedFrames > 0 || torn; }
};

// Reads the log at `path` (a missing or empty file is no log).
WalTail ReadWalTail(const std::string& path);

}  // namespace bt::crash
