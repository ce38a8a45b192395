#include "tests/reliability/crash/GameProcess.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bt::crash {

namespace {

// The exit status of a child that may not be traced.
constexpr int kCannotTrace = 126;

#if defined(__x86_64__)
constexpr bool kCanTrace = true;
// The system calls that change a file's bytes or make them durable.
bool WritesAFile(long call) {
  switch (call) {
    case SYS_write:
    case SYS_pwrite64:
    case SYS_writev:
    case SYS_pwritev:
    case SYS_ftruncate:
    case SYS_fsync:
    case SYS_fdatasync:
      return true;
    default:
      return false;
  }
}

// Which argument of a system call is the path of a file it makes, removes or renames
// (the steps of the store's -journal and -wal that are not writes); -1 for any other
// call, an open that cannot make its file among them.
int ChangesAName(const user_regs_struct& regs) {
  switch (static_cast<long>(regs.orig_rax)) {
    case SYS_unlink:
    case SYS_rename:
      return 0;
    case SYS_unlinkat:
    case SYS_renameat:
    case SYS_renameat2:
      return 1;
    case SYS_open:
      return (regs.rsi & O_CREAT) != 0 ? 0 : -1;
    case SYS_openat:
      return (regs.rdx & O_CREAT) != 0 ? 1 : -1;
    default:
      return -1;
  }
}

unsigned long long Arg(const user_regs_struct& regs, int n) {
  return n == 0 ? regs.rdi : regs.rsi;
}

// A string from the traced thread's memory.
std::string PeekString(pid_t tid, unsigned long long address) {
  std::string text;
  while (text.size() < PATH_MAX) {
    errno = 0;
    const long word = ptrace(PTRACE_PEEKDATA, tid, reinterpret_cast<void*>(address), nullptr);
    if (errno != 0) break;
    const char* bytes = reinterpret_cast<const char*>(&word);
    for (size_t i = 0; i < sizeof word; ++i) {
      if (bytes[i] == '\0') return text;
      text += bytes[i];
    }
    address += sizeof word;
  }
  return text;
}
#else
constexpr bool kCanTrace = false;
#endif

}  // namespace

bool GameProcess::CanTrace() {
  return kCanTrace;
}

GameProcess::~GameProcess() {
  if (pid_ > 0 && !ended_) Kill();
  if (terminal_ >= 0) close(terminal_);
}

bool GameProcess::Start(const std::vector<std::string>& argv, bool traced, std::string& error) {
  if (traced && !kCanTrace) {
    error = "tracing the game needs x86-64 Linux";
    return false;
  }
  // Raw: no echo, and lines arrive as the game wrote them ("\n", not "\r\n").
  termios raw{};
  cfmakeraw(&raw);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  traced_ = traced;
  startedAt_ = Clock::now();
  pid_ = forkpty(&terminal_, nullptr, &raw, nullptr);
  if (pid_ < 0) {
    error = std::string("cannot start the game: ") + std::strerror(errno);
    return false;
  }
  if (pid_ == 0) {
    if (traced) {
      if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) {
        std::fprintf(stderr, "cannot trace the game: %s\n", std::strerror(errno));
        _exit(kCannotTrace);
      }
      // A traced game is always killed; the leak check at its end could not run
      // under a tracer anyway.
      const char* asan = std::getenv("ASAN_OPTIONS");
      const std::string options = std::string(asan ? asan : "") + ":detect_leaks=0";
      setenv("ASAN_OPTIONS", options.c_str(), 1);
    }
    execv(args[0], args.data());
    std::fprintf(stderr, "cannot run %s: %s\n", args[0], std::strerror(errno));
    _exit(127);
  }
  if (!traced) return true;
  // The traced game stops right after its exec.
  int status = 0;
  if (waitpid(pid_, &status, 0) != pid_ || !WIFSTOPPED(status)) {
    ended_ = true;
    status_ = status;
    tracingRefused_ = WIFEXITED(status) && WEXITSTATUS(status) == kCannotTrace;
    Fill(100);
    while (!buffer_.empty() && (buffer_.back() == '\n' || buffer_.back() == '\r'))
      buffer_.pop_back();
    error = "the game did not start under the tracer: " + buffer_;
    return false;
  }
  const long options = PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL | PTRACE_O_TRACECLONE;
  if (ptrace(PTRACE_SETOPTIONS, pid_, nullptr, reinterpret_cast<void*>(options)) != 0) {
    error = std::string("cannot trace the game: ") + std::strerror(errno);
    tracingRefused_ = true;
    Kill();
    return false;
  }
  return true;
}

bool GameProcess::Fill(int timeoutMs) {
  if (outputEnded_) return false;
  pollfd p{terminal_, POLLIN, 0};
  const int ready = poll(&p, 1, timeoutMs);
  if (ready == 0) return true;
  if (ready < 0) return errno == EINTR;
  char chunk[4096];
  const ssize_t n = read(terminal_, chunk, sizeof chunk);
  if (n > 0) {
    buffer_.append(chunk, static_cast<size_t>(n));
    return true;
  }
  if (n < 0 && errno == EINTR) return true;
  // The terminal reads EIO once every process holding it has gone.
  outputEnded_ = true;
  return false;
}

bool GameProcess::TakeLine(Line& line) {
  const size_t end = buffer_.find('\n');
  if (end == std::string::npos) return false;
  line.text = buffer_.substr(0, end);
  if (!line.text.empty() && line.text.back() == '\r') line.text.pop_back();
  line.at = Clock::now();
  buffer_.erase(0, end + 1);
  return true;
}

bool GameProcess::NextLine(Clock::time_point deadline, Line& line) {
  if (!pending_.empty()) {
    line = pending_.front();
    pending_.pop_front();
    return true;
  }
  for (;;) {
    if (TakeLine(line)) return true;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() < 0 || outputEnded_) return false;
    // Waits of a millisecond at most, so a deadline is kept to about that.
    if (!Fill(left.count() > 0 ? 1 : 0)) return TakeLine(line);
  }
}

bool GameProcess::IsStoreFile(pid_t tid, long fd, const std::string& storePath) {
  const std::string link = "/proc/" + std::to_string(tid) + "/fd/" + std::to_string(fd);
  char target[PATH_MAX];
  const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
  if (n <= 0) return false;
  return std::string(target, static_cast<size_t>(n)).compare(0, storePath.size(), storePath) == 0;
}

bool GameProcess::RunToStoreWrite(const std::string& storePath, long write, bool afterIt,
                                  const LineHandler& onLine) {
#if defined(__x86_64__)
  // The game is stopped: after its exec, or where the last run to a write left it.
  pid_t stopped = pid_;
  int deliver = 0;
  for (;;) {
    if (stopped > 0) {
      ptrace(PTRACE_SYSCALL, stopped, nullptr, reinterpret_cast<void*>(static_cast<long>(deliver)));
      stopped = -1;
    }
    // What the game wrote so far; it never waits on a full terminal, since every
    // write it makes stops here first.
    while (!outputEnded_) {
      pollfd p{terminal_, POLLIN, 0};
      if (poll(&p, 1, 0) <= 0) break;
      Fill(0);
    }
    Line line;
    while (TakeLine(line)) {
      if (!onLine(line)) return false;
    }
    int status = 0;
    const pid_t tid = waitpid(-1, &status, __WALL);
    if (tid < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (WIFEXITED(status) || WIFSIGNALED(status)) {
      inCall_.erase(tid);
      if (tid != pid_) continue;
      ended_ = true;
      status_ = status;
      while (!outputEnded_) Fill(100);
      while (TakeLine(line)) pending_.push_back(line);
      return false;
    }
    if (!WIFSTOPPED(status)) continue;
    const int signal = WSTOPSIG(status);
    stopped = tid;
    deliver = 0;
    if (signal == (SIGTRAP | 0x80)) {
      const bool entering = !inCall_[tid];
      inCall_[tid] = entering;
      if (entering) {
        user_regs_struct regs{};
        ptrace(PTRACE_GETREGS, tid, nullptr, &regs);
        bool store = WritesAFile(static_cast<long>(regs.orig_rax)) &&
                     IsStoreFile(tid, static_cast<long>(regs.rdi), storePath);
        if (const int arg = ChangesAName(regs); arg >= 0 && !store) {
          store = PeekString(tid, Arg(regs, arg)).rfind(storePath, 0) == 0;
        }
        storeCall_[tid] = store;
        if (store && ++storeWrites_ == write && !afterIt) return true;
      } else if (storeCall_[tid] && storeWrites_ == write && afterIt) {
        return true;
      }
    } else if (signal != SIGTRAP && signal != SIGSTOP) {
      // The game's own signals go through; the tracer's stops (a new thread's
      // SIGSTOP, the traps of its events) do not.
      deliver = signal;
    }
  }
#else
  (void)storePath;
  (void)write;
  (void)afterIt;
  (void)onLine;
  return false;
#endif
}

void GameProcess::Kill() {
  if (pid_ <= 0 || ended_) return;
  kill(pid_, SIGKILL);
  int status = 0;
  for (;;) {
    const pid_t tid = waitpid(traced_ ? -1 : pid_, &status, traced_ ? __WALL : 0);
    if (tid < 0 && errno == EINTR) continue;
    if (tid < 0) break;
    if (tid == pid_ && (WIFEXITED(status) || WIFSIGNALED(status))) {
      status_ = status;
      break;
    }
  }
  ended_ = true;
  while (!outputEnded_) Fill(100);
  Line line;
  while (TakeLine(line)) pending_.push_back(line);
  if (!buffer_.empty()) {
    pending_.push_back({buffer_, Clock::now()});
    buffer_.clear();
  }
}

bool GameProcess::Killed() const {
  return ended_ && WIFSIGNALED(status_) && WTERMSIG(status_) == SIGKILL;
}

}  // namespace bt::crash
