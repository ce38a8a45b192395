#include "tests/reliability/crash/WalTail.h"

#include <cstdint>
#include <fstream>
#include <vector>

namespace bt::crash {

namespace {

// The log's layout (SQLite's file format, "The WAL File Format"): a 32-byte header,
// then frames of a 24-byte header and one page. Numbers are big-endian.
constexpr size_t kHeaderBytes = 32;
constexpr size_t kFrameHeaderBytes = 24;
constexpr uint32_t kMagic = 0x377f0682;  // the low bit says the checksum's byte order

uint32_t Big32(const unsigned char* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

uint32_t Little32(const unsigned char* p) {
  return uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | uint32_t{p[0]};
}

// The log's running checksum over `bytes` (a multiple of 8), continued from s.
void Checksum(const unsigned char* bytes, size_t n, bool bigEndian, uint32_t s[2]) {
  for (size_t i = 0; i + 8 <= n; i += 8) {
    const uint32_t x0 = bigEndian ? Big32(bytes + i) : Little32(bytes + i);
    const uint32_t x1 = bigEndian ? Big32(bytes + i + 4) : Little32(bytes + i + 4);
    s[0] += x0 + s[1];
    s[1] += x1 + s[0];
  }
}

}  // namespace

WalTail ReadWalTail(const std::string& path) {
  WalTail tail;
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::vector<unsigned char> wal(in ? static_cast<size_t>(in.tellg()) : 0);
  in.seekg(0);
  in.read(reinterpret_cast<char*>(wal.data()), static_cast<std::streamsize>(wal.size()));
  wal.resize(static_cast<size_t>(in.gcount()));
  if (wal.size() < kHeaderBytes) {
    tail.torn = !wal.empty();
    return tail;
  }
  const unsigned char* h = wal.data();
  const uint32_t magic = Big32(h);
  if ((magic & ~1u) != kMagic) return tail;
  const bool bigEndian = (magic & 1) != 0;
  const uint32_t pageSize = Big32(h + 8);
  const uint32_t salt1 = Big32(h + 16);
  const uint32_t salt2 = Big32(h + 20);
  uint32_t sum[2] = {0, 0};
  Checksum(h, 24, bigEndian, sum);
  if (sum[0] != Big32(h + 24) || sum[1] != Big32(h + 28) || pageSize < 512) return tail;
  tail.present = true;

  const size_t frameBytes = kFrameHeaderBytes + pageSize;
  size_t at = kHeaderBytes;
  int sinceCommit = 0;
  for (; at + frameBytes <= wal.size(); at += frameBytes) {
    const unsigned char* f = wal.data() + at;
    // Frames of an earlier generation (the log restarts from the top after a
    // checkpoint) carry other salts: the current log ends there.
    if (Big32(f + 8) != salt1 || Big32(f + 12) != salt2) break;
    uint32_t next[2] = {sum[0], sum[1]};
    Checksum(f, 8, bigEndian, next);
    Checksum(f + kFrameHeaderBytes, pageSize, bigEndian, next);
    if (next[0] != Big32(f + 16) || next[1] != Big32(f + 20)) {
      tail.torn = true;
      break;
    }
    sum[0] = next[0];
    sum[1] = next[1];
    ++sinceCommit;
    if (Big32(f + 4) != 0) {  // a commit frame: the database's size after the commit
      tail.committedFrames += sinceCommit;
      sinceCommit = 0;
    }
  }
  tail.uncommittedFrames = sinceCommit;
  // A log only ever grows by whole frames: anything else at its end is a frame cut short.
  if (!tail.torn && (wal.size() - kHeaderBytes) % frameBytes != 0) tail.torn = true;
  return tail;
}

}  // namespace bt::crash
