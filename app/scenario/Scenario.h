#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace bt {

class Object;
class Runtime;

// Plays a scenario script against a running game: one command a line, `#` starts
// a comment, names with spaces in double quotes. Commands and expressions are
// listed in docs/scenarios.md. The same interpreter serves the developer console.
class ScenarioRunner {
 public:
  enum class Status { Ok, ExpectationFailed, ScriptError };

  ScenarioRunner(Runtime& runtime, std::ostream& out);

  // Runs a whole script; stops at the first script error.
  Status RunFile(const std::string& path);
  Status RunText(const std::string& text, const std::string& fileName);
  // One line (the console); lineNumber only labels messages.
  Status RunLine(const std::string& line, int lineNumber);

  // Exit status for the program: 0 all expectations held, 1 one failed, 2 script error.
  int ExitCode() const;
  int Failures() const { return failures_; }
  int Passes() const { return passes_; }

  // A value an expression reads, as a script prints and compares it.
  struct Value;

 private:
  Status Fail(int line, const std::string& message);
  Status Execute(const std::vector<std::string>& words, const std::string& raw, int line);
  bool Evaluate(const std::string& expr, Value& out, std::string& error);
  bool FindObject(const std::string& name, Object*& out, std::string& error) const;
  void RunFrames(int n);

  Runtime& rt_;
  std::ostream& out_;
  int failures_ = 0;
  int passes_ = 0;
  bool scriptError_ = false;
  Vec2 heldAt_;
};

}  // namespace bt
