/*
 * Records every line, then decides whether to print it now or only count it as a repeat. Write
 * first prints the due counts of other lines, then looks up its own line by level and text in
 * repeats_; Flush and the destructor drain what is still held. Output goes through Print, which
 * picks the sink, stderr or nothing.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace bt {

Log::~Log() {
  Flush();
}

double Log::Now() const {
  if (clock_) return clock_();
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

template <class Skip>
void Log::PrintDue(double now, bool all, Skip skip) {
  for (Repeat& r : repeats_) {
    if (r.held == 0 || skip(r) || (!all && now - r.printedAt < kRepeatSeconds)) continue;
    Print(r.level, r.text, r.held);
    // Printed just now: a repeat within the next second is held back again.
    r.printedAt = now;
    r.held = 0;
  }
  // An entry whose count was just printed has printedAt equal to now, so it stays for another
  // second; one with nothing held for a full second is dropped.
  std::erase_if(repeats_, [&](const Repeat& r) {
    return r.held == 0 && !skip(r) && now - r.printedAt >= kRepeatSeconds;
  });
}

void Log::Write(LogLevel level, std::string_view text) {
  lines_.emplace_back(text);
  if (lines_.size() > kKeptLines) lines_.pop_front();
  if (quiet_ && !sink_) return;

  const double now = Now();
  auto same = [&](const Repeat& r) { return r.level == level && r.text == text; };
  // Counts of other lines come first: they were said before this one.
  PrintDue(now, false, same);
  auto it = std::find_if(repeats_.begin(), repeats_.end(), same);
  if (it == repeats_.end()) {
    if (repeats_.size() < kTrackedLines) repeats_.push_back({level, std::string(text), now});
    Print(level, text, 1);
    return;
  }
  if (now - it->printedAt < kRepeatSeconds) {
    ++it->held;
    return;
  }
  // The current call counts too: said at 0, 0.3, 0.6 and 1.2 seconds, the line has held 2 and
  // prints "(3 times)".
  Print(level, text, it->held + 1);
  it->printedAt = now;
  it->held = 0;
}

void Log::Flush() {
  if (!repeats_.empty()) PrintDue(Now(), true, [](const Repeat&) { return false; });
}

void Log::Print(LogLevel level, std::string_view text, int times) {
  std::string line(text);
  if (times > 1) line += " (" + std::to_string(times) + " times)";
  if (sink_) {
    sink_(level, line);
    return;
  }
  if (quiet_) return;
  const char* prefix = level == LogLevel::Error     ? "error: "
                       : level == LogLevel::Warning ? "warning: "
                                                    : "";
  std::fprintf(stderr, "%s%s\n", prefix, line.c_str());
}

int Log::Count(std::string_view text) const {
  int n = 0;
  for (const std::string& line : lines_) {
    if (line.find(text) != std::string::npos) ++n;
  }
  return n;
}

}  // namespace bt
