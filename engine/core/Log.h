#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bt {

enum class LogLevel { Info, Warning, Error };

// The diagnostic log. Lines go to stderr (or a sink a test installs) and are kept
// so that tests and the scenario runner can ask what was said.
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  void Info(std::string_view text) { Write(LogLevel::Info, text); }
  void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  void Error(std::string_view text) { Write(LogLevel::Error, text); }
  void Write(LogLevel level, std::string_view text);

  // Replaces stderr as the destination; an empty sink restores stderr.
  void SetSink(Sink sink) { sink_ = std::move(sink); }
  // Keeps lines from going to stderr (they are still recorded).
  void SetQuiet(bool quiet) { quiet_ = quiet; }

  const std::vector<std::string>& Lines() const { return lines_; }
  // How many recorded lines contain the given text.
  int Count(std::string_view text) const;

 private:
  Sink sink_;
  bool quiet_ = false;
  std::vector<std::string> lines_;
};

}  // namespace bt
