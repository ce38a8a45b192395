#pragma once

#include <sys/types.h>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bt::crash {

using Clock = std::chrono::steady_clock;

// The game as a child process on a terminal of its own, so that it writes each line
// the moment it has it (a pipe would hold lines back in the game's buffer) and the
// test knows which commits were done before it killed the game.
//
// A traced game (ptrace) stops at each of its system calls, so it can be killed
// exactly before or after one write of its store: inside a commit, where a timer
// would hit only by luck (a commit takes some tens of microseconds).
class GameProcess {
 public:
  struct Line {
    std::string text;
    Clock::time_point at;
  };
  // A line for the caller; false stops the run there (the game is left stopped).
  using LineHandler = std::function<bool(const Line&)>;

  GameProcess() = default;
  ~GameProcess();
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  // Tracing is supported on x86-64 Linux only.
  static bool CanTrace();
  bool Start(const std::vector<std::string>& argv, bool traced, std::string& error);
  // The traced start failed because this process may not trace (a container's rules).
  bool TracingRefused() const { return tracingRefused_; }
  Clock::time_point StartedAt() const { return startedAt_; }

  // --- Untraced ---
  // The next line, waiting until `deadline` at the latest; false at the deadline or
  // once the game has closed its terminal (it ended).
  bool NextLine(Clock::time_point deadline, Line& line);
  // The game closed its terminal: it ended, or is about to.
  bool OutputEnded() const { return outputEnded_; }

  // --- Traced ---
  // Runs the game, handing its lines to `onLine`, until the `write`-th system call
  // that writes to, truncates or syncs a file whose path starts with `storePath`, or
  // makes, removes or renames one (the -journal's and the -wal's own steps), counted
  // from 1 over the whole run: stopped at its entry (not done) or, with `afterIt`, at
  // its exit (done). False when the game ended first or `onLine` said stop.
  bool RunToStoreWrite(const std::string& storePath, long write, bool afterIt,
                       const LineHandler& onLine);
  long StoreWrites() const { return storeWrites_; }

  // SIGKILL, then every line the game wrote before it died, and its end.
  void Kill();
  bool Ended() const { return ended_; }
  // The wait status of the ended game.
  int Status() const { return status_; }
  bool Killed() const;
  // Lines read after the game ended (Kill collects them).
  std::deque<Line>& Pending() { return pending_; }

 private:
  // Reads what is there, waiting up to `timeoutMs` for the first bytes; false once
  // the terminal is closed.
  bool Fill(int timeoutMs);
  bool TakeLine(Line& line);
  bool IsStoreFile(pid_t tid, long fd, const std::string& storePath);

  pid_t pid_ = -1;
  int terminal_ = -1;
  bool traced_ = false;
  bool tracingRefused_ = false;
  bool outputEnded_ = false;
  bool ended_ = false;
  int status_ = 0;
  std::string buffer_;
  std::deque<Line> pending_;
  Clock::time_point startedAt_;
  // Traced: which threads are inside a system call, and whether it writes the store.
  std::map<pid_t, bool> inCall_;
  std::map<pid_t, bool> storeCall_;
  long storeWrites_ = 0;
};

}  // namespace bt::crash
