#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bt {

enum class LogLevel { Info, Warning, Error };

// The diagnostic log. Lines go to stderr (or a sink a test installs) and the last
// kKeptLines are kept so that tests and the scenario runner can ask what was said.
//
// A component that logs every frame must neither grow memory nor flood stderr: a line
// said again within kRepeatSeconds of its last printing is held back and counted. The
// count comes out as the line with " (N times)", N the times it was said since its last
// printing: when the line comes again after that second, with the next other line once
// the second is over, at Flush and at the log's end. Every line is kept either way.
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;
  // Seconds from any fixed origin.
  using Clock = std::function<double()>;

  static constexpr size_t kKeptLines = 1000;
  static constexpr double kRepeatSeconds = 1.0;

  Log() = default;
  // Prints the counts still held back (so a sink must outlive the log, or be removed).
  ~Log();

  void Info(std::string_view text) { Write(LogLevel::Info, text); }
  void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  void Error(std::string_view text) { Write(LogLevel::Error, text); }
  void Write(LogLevel level, std::string_view text);
  // Prints every count held back now, whether its second is over or not.
  void Flush();

  // Replaces stderr as the destination; an empty sink restores stderr.
  void SetSink(Sink sink) { sink_ = std::move(sink); }
  // Keeps lines from going to stderr (they are still recorded).
  void SetQuiet(bool quiet) { quiet_ = quiet; }
  // Replaces the steady clock that times repeats; an empty clock restores it.
  void SetClock(Clock clock) { clock_ = std::move(clock); }

  // The last kKeptLines lines, oldest first.
  const std::deque<std::string>& Lines() const { return lines_; }
  // How many kept lines contain the given text.
  int Count(std::string_view text) const;

 private:
  // A line printed within the last second (or held back since).
  struct Repeat {
    LogLevel level;
    std::string text;
    double printedAt;
    int held = 0;  // said since it was printed, not printed
  };
  // Lines tracked at once; past this many different lines in one second, a new line is
  // printed without being tracked.
  static constexpr size_t kTrackedLines = 64;

  double Now() const;
  void Print(LogLevel level, std::string_view text, int times);
  // Prints the counts of lines whose second is over (of all, with `all`), oldest first,
  // and forgets lines not said again; lines for which `skip` holds are left alone.
  template <class Skip>
  void PrintDue(double now, bool all, Skip skip);

  Sink sink_;
  Clock clock_;
  bool quiet_ = false;
  std::deque<std::string> lines_;
  std::vector<Repeat> repeats_;  // in the order they were first printed
};

}  // namespace bt
