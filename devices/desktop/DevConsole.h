#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/UiDrawList.h"

namespace bt {

// The developer console of the window: the key left of 1 opens it; a typed line
// is a scenario-script command, run at once, its output shown above the line.
// The game hears no keys while it is open.
class DevConsole {
 public:
  using RunLine = std::function<std::string(const std::string& line)>;

  explicit DevConsole(RunLine run) : run_(std::move(run)) {}

  bool IsOpen() const { return open_; }
  void Toggle() { open_ = !open_; }
  void Close() { open_ = false; }
  void Type(const std::string& text);
  void Backspace();
  // Runs the typed line and keeps what it printed.
  void Submit();
  const std::string& Line() const { return line_; }
  const std::deque<std::string>& Output() const { return output_; }

  std::vector<UiDrawItem> Overlay(int width, int height) const;

  static constexpr size_t kMaxOutputLines = 12;

 private:
  void Add(const std::string& text);

  RunLine run_;
  bool open_ = false;
  std::string line_;
  std::deque<std::string> output_;
};

}  // namespace bt
