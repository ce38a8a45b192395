#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/Math.h"

namespace bt {

class Object;
class Runtime;
struct ScenarioToken;
struct ScenarioValue;

// Where a script plays when it is not headless: the window draws every frame and
// can take a picture of it. An empty function keeps the headless way.
struct ScenarioWindow {
  // Runs one game frame of exactly 1/60 s and shows it; false once the window
  // was closed (the script stops there).
  std::function<bool()> frame;
  // The same frame, run at once and not drawn (after `draw off`); none: every
  // frame goes through `frame`.
  std::function<bool()> undrawnFrame;
  // Writes the frame on screen as a PNG; false with a message.
  std::function<bool(const std::string& path, std::string* error)> screenshot;
  // `ads ready yes|no`: turns the window's adverts' fill on or off; false when
  // there are none.
  std::function<bool(bool ready)> adsReady;
};

// Plays a scenario script against a running game: one command a line, `#` starts
// a comment, names with spaces in double quotes. Commands and expressions are
// listed in docs/scenarios.md. The same interpreter serves the developer console.
class ScenarioRunner {
 public:
  enum class Status { Ok, ExpectationFailed, ScriptError };

  // A script file larger than this is refused unread.
  static constexpr size_t kMaxScriptBytes = size_t{16} << 20;

  ScenarioRunner(Runtime& runtime, std::ostream& out);

  // Runs a whole script; stops at the first script error. The file must be a
  // regular file of at most kMaxScriptBytes: a directory, a device or a file that
  // cannot be read is a script error, never an empty script.
  Status RunFile(const std::string& path);
  Status RunText(const std::string& text, const std::string& fileName);
  // One line (the console); lineNumber only labels messages.
  Status RunLine(const std::string& line, int lineNumber);
  // Loads a scene as `load` does, before a script (the command line's --scene).
  Status StartIn(const std::string& scene);
  // Plays in the window from now on: frames are shown, `screenshot` writes them.
  void PlayIn(ScenarioWindow window) { window_ = std::move(window); }

  // Exit status for the program: 0 all expectations held, 1 one failed, 2 script error.
  int ExitCode() const;
  int Failures() const { return failures_; }
  int Passes() const { return passes_; }

 private:
  Status Fail(int line, const std::string& message);
  Status Fail(const std::string& message);
  Status Execute(const std::vector<ScenarioToken>& tokens, const std::string& line, int number);
  Status Expect(const std::vector<ScenarioToken>& tokens, const std::string& line, int number);
  bool Load(const std::string& scene, std::string& error);
  bool Evaluate(const std::string& expr, ScenarioValue& out, std::string& error);
  // "NAME.Component.Field" (the part after `field:`): where the field lives and
  // its kind, for `set`.
  bool FindField(const std::string& path, FieldKind& kind, void*& address, std::string& error);
  bool FindObject(const std::string& name, Object*& out, std::string& error) const;
  // Stops early once the window was closed.
  void RunFrames(int n);

  Runtime& rt_;
  std::ostream& out_;
  int failures_ = 0;
  int passes_ = 0;
  bool scriptError_ = false;
  ScenarioWindow window_;
  bool windowClosed_ = false;
  // `draw off`: the window's frames run undrawn until `draw on`.
  bool drawing_ = true;
  // Headless runs skip `screenshot` and say so once.
  bool toldNoScreenshots_ = false;
  // Fingers the script holds down, and where each is now (screen pixels).
  std::map<int, Vec2> fingers_;
  // Starts of each clip as of its last check (`sound.played`).
  std::map<std::string, int> soundsSeen_;
};

}  // namespace bt
