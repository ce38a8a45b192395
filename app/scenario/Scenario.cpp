/*
 * Plays a scenario script against the running game, one line at a time. RunFile checks and reads
 * the file, RunText splits it into lines, RunLine cuts a line into tokens, and Execute carries out
 * the command, handing `expect` to Expect. Input commands only feed events; frames pass in
 * RunFrames alone, reached through load, frames, seconds and tap. A failed expectation is counted
 * and the script goes on, while a script error or a closed window ends it. The fingers held down
 * are remembered from line to line.
 */
#include "app/scenario/Scenario.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Options.h"
#include "app/scenario/GameBridge.h"
#include "app/scenario/ScenarioValue.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Runtime.h"

namespace bt {

// Carries both forms of a word because they serve different ends: commands compare the text, while
// values with blanks and the report lines are cut from the raw line by the span.
struct ScenarioToken {
  std::string text;           // quotes removed, escapes applied
  size_t begin = 0, end = 0;  // span in the raw line
};

namespace {

using Token = ScenarioToken;
using scenario::ParseDouble;
using scenario::ParseFloat;
using scenario::ParseInt;
using scenario::ParseVec3;

// Splits at blanks outside quotes. A quote may open in the middle of a word: `text:"Big Car"` is
// one token with the text `text:Big Car`, while its span still covers the quotes. An empty pair of
// quotes gives an empty token. False means an unclosed quote and nothing else.
bool Tokenize(const std::string& line, std::vector<Token>& tokens) {
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // A comment starts only where a token could start; in `a#b` the sign is an ordinary character.
    if (c == '#') break;
    Token t;
    t.begin = i;
    bool sawQuote = false;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
      if (line[i] == '"') {
        sawQuote = true;
        ++i;
        bool closed = false;
        while (i < line.size()) {
          char q = line[i++];
          if (q == '"') {
            closed = true;
            break;
          }
          if (q == '\\' && i < line.size()) {
            char e = line[i++];
            t.text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
          } else {
            t.text += q;
          }
        }
        if (!closed) return false;
      } else if (line[i] == '#' && !sawQuote && t.text.empty()) {
        break;
      } else {
        t.text += line[i++];
      }
    }
    // One past the token's last character, so that end - begin is its length in the line.
    t.end = i;
    tokens.push_back(std::move(t));
  }
  return true;
}

// A command's value from token `first` on: one token as read (quotes dropped),
// or the raw rest of the line for values with blanks, such as "(1, 2, 3)".
std::string ValueText(const std::string& line, const std::vector<Token>& tokens, size_t first) {
  // The caller has checked that token `first` exists. With several tokens the text keeps its
  // quotes and inner blanks but ends at the last token, so a comment after the value is left out.
  if (tokens.size() == first + 1) return tokens[first].text;
  return line.substr(tokens[first].begin, tokens.back().end - tokens[first].begin);
}

// The words as typed, quotes included, so that a report shows what stands in the script.
std::string Raw(const std::string& line, const std::vector<Token>& tokens, size_t first) {
  return line.substr(tokens[first].begin, tokens.back().end - tokens[first].begin);
}

// Touch ids of the script: whole numbers from 0 (-1 is the mouse).
bool ParseFinger(const std::string& text, int& finger) {
  return ParseInt(text, finger) && finger >= 0;
}

const std::string kLimit = std::to_string(kMaxFrames);

}  // namespace

ScenarioRunner::ScenarioRunner(Runtime& runtime, std::ostream& out) : rt_(runtime), out_(out) {}

// Looks in the scene that is current at this moment. Callers use the pointer within one command
// and do not keep it, since a later `load` changes the scene.
bool ScenarioRunner::FindObject(const std::string& name, Object*& out, std::string& error) const {
  Scene* scene = rt_.CurrentScene();
  if (!scene) {
    error = "no scene is loaded";
    return false;
  }
  // A name that matches no object or several is a script error.
  bool ambiguous = false;
  out = scene->FindPath(name, &ambiguous);
  if (ambiguous) {
    error = "name \"" + name + "\" matches several objects; give a path Parent/Child";
  } else if (!out) {
    error = "no object named \"" + name + "\"";
  }
  return out != nullptr;
}

// A script error outranks failed expectations: a run with three failures and then an unknown
// command gives 2, not 1.
int ScenarioRunner::ExitCode() const {
  if (scriptError_) return 2;
  return failures_ > 0 ? 1 : 0;
}

// The flag is never cleared here, so one script error settles ExitCode. The status is returned so
// that a caller can report and leave in one statement.
ScenarioRunner::Status ScenarioRunner::Fail(int line, const std::string& message) {
  scriptError_ = true;
  out_ << "script error line " << line << ": " << message << "\n";
  return Status::ScriptError;
}

// An error outside the script's lines (its file, the scene it starts in).
ScenarioRunner::Status ScenarioRunner::Fail(const std::string& message) {
  scriptError_ = true;
  out_ << "script error: " << message << "\n";
  return Status::ScriptError;
}

ScenarioRunner::Status ScenarioRunner::RunFile(const std::string& path) {
  auto cannotRead = [&](const std::string& why) {
    return Fail("cannot read " + path + ": " + why);
  };
  // Only a regular file is a script: a directory or a device given by mistake must
  // not pass as an empty script, and a pipe would wait for ever.
  std::error_code ec;
  std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (ec) return cannotRead(ec.message());
  if (std::filesystem::is_directory(status)) return cannotRead("it is a directory");
  if (!std::filesystem::is_regular_file(status)) return cannotRead("it is not a regular file");
  // Binary mode keeps the bytes as stored, so the size check counts the file's own bytes. A
  // carriage return before a line's end does no harm, as Tokenize takes it for a blank.
  std::ifstream in(path, std::ios::binary);
  if (!in) return cannotRead(std::strerror(errno));
  // Read one byte past the limit, so a file that grows while it is read is caught too.
  std::string text(kMaxScriptBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // Reaching the end before the buffer is full is the normal case and sets only the eof and fail
  // bits, so bad() alone is tested. The buffer is then cut to the bytes that came.
  if (in.bad()) return cannotRead(std::strerror(errno));
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > kMaxScriptBytes)
    return cannotRead("larger than " + std::to_string(kMaxScriptBytes >> 20) + " MiB");
  return RunText(text, path);
}

ScenarioRunner::Status ScenarioRunner::RunText(const std::string& text, const std::string&) {
  std::stringstream in(text);
  std::string line;
  int number = 0;
  Status worst = Status::Ok;
  while (std::getline(in, line)) {
    // Blank lines and comments are counted too, so that the number in a message matches the line
    // in an editor.
    ++number;
    Status s = RunLine(line, number);
    if (s == Status::ScriptError) return s;
    // Kept while later lines run, so one later `ok` does not hide an earlier failure.
    if (s == Status::ExpectationFailed) worst = s;
  }
  return worst;
}

ScenarioRunner::Status ScenarioRunner::StartIn(const std::string& scene) {
  std::string error;
  if (!Load(scene, error)) return Fail(error);
  // The window can close during the one frame that Load runs, and Load still returns true then.
  // For the script's own lines RunLine makes this check.
  if (windowClosed_) return Fail("the window was closed before the script began");
  return Status::Ok;
}

bool ScenarioRunner::Load(const std::string& scene, std::string& error) {
  if (!rt_.LoadSceneNow(scene)) {
    // The newest log line is added as the likely reason, when there is one.
    const auto& lines = rt_.log.Lines();
    error = "cannot load scene \"" + scene + "\"" + (lines.empty() ? "" : ": " + lines.back());
    return false;
  }
  // Exactly one frame: InputRecorder starts its count at 1 to allow for it, so a change here would
  // shift the frames of recorded scripts.
  RunFrames(1);
  return true;
}

// Stops early once the window is closed, and runs nothing from then on; callers learn of it
// through windowClosed_.
void ScenarioRunner::RunFrames(int n) {
  for (int k = 0; k < n && !windowClosed_; ++k) {
    // Without a window callback the runtime is stepped by its fixed headless frame. With one, the
    // window runs the frame and answers false when it has closed. After `draw off` the undrawn
    // variant is used, or the ordinary one where the window offers no other.
    if (!window_.frame) {
      rt_.Frame(Runtime::kHeadlessFrame);
    } else if (!(drawing_ || !window_.undrawnFrame ? window_.frame() : window_.undrawnFrame())) {
      windowClosed_ = true;
    }
  }
}

ScenarioRunner::Status ScenarioRunner::RunLine(const std::string& line, int number) {
  std::vector<Token> tokens;
  if (!Tokenize(line, tokens)) return Fail(number, "unclosed quote");
  // A blank line or a comment is no command and counts as done.
  if (tokens.empty()) return Status::Ok;
  Status s = Execute(tokens, line, number);
  // What the script would check next has not happened: it stops with the line it was on.
  if (windowClosed_ && s != Status::ScriptError)
    return Fail(number, "the window was closed; the script stops here");
  return s;
}

// Works on the unquoted words, but receives the tokens and the raw line as well, for values that
// contain blanks and for reports.
ScenarioRunner::Status ScenarioRunner::Execute(const std::vector<Token>& tokens,
                                               const std::string& line, int number) {
  std::vector<std::string> words;
  for (const Token& t : tokens) words.push_back(t.text);
  const std::string& cmd = words[0];
  // Counts the arguments without the command itself: `load NAME` is two words and satisfies
  // args(1).
  auto args = [&](size_t n) { return words.size() == n + 1; };
  std::string error;

  if (cmd == "load") {
    if (!args(1)) return Fail(number, "usage: load NAME");
    if (!Load(words[1], error)) return Fail(number, error);
    return Status::Ok;
  }
  if (cmd == "frames") {
    int n;
    if (!args(1) || !ParseInt(words[1], n) || n < 0 || n > kMaxFrames)
      return Fail(number, "usage: frames N (a whole number from 0 to " + kLimit + ")");
    RunFrames(n);
    return Status::Ok;
  }
  // Rounds up to whole frames of 1/60 s: 0.51 is 30.6 frames and runs 31. For 0.5 the small
  // allowance keeps the result at 30 even if the division lands a hair above it, and 0 runs none.
  if (cmd == "seconds") {
    double s;
    if (!args(1) || !ParseDouble(words[1], s) || s < 0)
      return Fail(number, "usage: seconds S (S >= 0)");
    // The frames whose end is at or past S, allowing for S written to a few
    // decimals: `seconds 0.9833333` is 59 frames.
    double frames = std::ceil(s / static_cast<double>(Runtime::kHeadlessFrame) - 1e-3);
    // Compared while still a double, because converting a value beyond the range of int is
    // undefined.
    if (frames > kMaxFrames)
      return Fail(number, "seconds " + words[1] + " is more than " + kLimit + " frames");
    RunFrames(static_cast<int>(frames));
    return Status::Ok;
  }
  if (cmd == "tap" || cmd == "hold") {
    int finger = bridge::kTapFinger;
    if (!args(1) && !(args(3) && words[2] == "as" && ParseFinger(words[3], finger)))
      return Fail(number, "usage: " + cmd + " NAME [as FINGER]");
    // A finger that is already down cannot go down again; `hold`, `touch` and `release` share this
    // record. To press two widgets at once, a script names another finger: `hold A`, then `tap B
    // as 3`.
    if (fingers_.count(finger))
      return Fail(number, "finger " + std::to_string(finger) + " is already down");
    Object* o;
    if (!FindObject(words[1], o, error)) return Fail(number, error);
    Vec2 centre;
    if (!bridge::WidgetCentre(rt_, *o, centre))
      return Fail(number, "\"" + words[1] + "\" is not a widget or screen picture");
    bridge::FingerDown(rt_, finger, centre);
    // A frame must pass between the two events for the game to see the finger down. The lift is
    // fed after that frame and takes part in the next one the script runs. A tap needs no entry in
    // fingers_, as its finger is up again when the command ends.
    if (cmd == "tap") {
      RunFrames(1);
      bridge::FingerUp(rt_, finger, centre);
    } else {
      // The position is kept, not the object, so `release` works even if the widget has moved or
      // is gone.
      fingers_[finger] = centre;
    }
    return Status::Ok;
  }
  if (cmd == "release") {
    int finger = bridge::kTapFinger;
    if (!args(0) && !(args(1) && ParseFinger(words[1], finger)))
      return Fail(number, "usage: release [FINGER]");
    // Lifts the finger at its last known position, which `touch` may have changed: after `hold A
    // as 3` and `touch 3 move 100 200`, `release 3` lifts at (100, 200).
    auto held = fingers_.find(finger);
    if (held == fingers_.end())
      return Fail(number, "finger " + std::to_string(finger) + " is not down");
    bridge::FingerUp(rt_, finger, held->second);
    fingers_.erase(held);
    return Status::Ok;
  }
  // The raw form that recordings use. It does not ask whether the finger is down, but keeps
  // fingers_ in step so that the other finger commands can follow it.
  if (cmd == "touch") {
    int id;
    float x, y;
    if (!args(4) || !ParseInt(words[1], id) || !ParseFloat(words[3], x) || !ParseFloat(words[4], y))
      return Fail(number, "usage: touch ID begin|move|end|cancel X Y");
    bridge::TouchStep step;
    if (words[2] == "begin") {
      step = bridge::TouchStep::Begin;
      fingers_[id] = {x, y};
    } else if (words[2] == "move") {
      step = bridge::TouchStep::Move;
      // A move for a finger that is not down is still fed to the game, but must not enter it in
      // the record, or a later `hold` would be refused.
      if (auto held = fingers_.find(id); held != fingers_.end()) held->second = {x, y};
    } else if (words[2] == "end" || words[2] == "cancel") {
      step = words[2] == "end" ? bridge::TouchStep::End : bridge::TouchStep::Cancel;
      fingers_.erase(id);
    } else {
      // Leaves before anything is fed, so a wrong phase word has no effect on the game.
      return Fail(number, "touch phase must be begin, move, end or cancel");
    }
    bridge::Touch(rt_, id, step, {x, y});
    return Status::Ok;
  }
  if (cmd == "mouse") {
    float x, y;
    if (!args(3) || !ParseFloat(words[2], x) || !ParseFloat(words[3], y) ||
        (words[1] != "down" && words[1] != "up" && words[1] != "move"))
      return Fail(number, "usage: mouse down|up|move X Y");
    bridge::Mouse(rt_,
                  words[1] == "down" ? bridge::MouseStep::Down
                  : words[1] == "up" ? bridge::MouseStep::Up
                                     : bridge::MouseStep::Move,
                  {x, y});
    return Status::Ok;
  }
  if (cmd == "key") {
    if (!args(2) || (words[1] != "down" && words[1] != "up"))
      return Fail(number, "usage: key down|up KEY");
    if (!bridge::Key(rt_, words[2], words[1] == "down"))
      return Fail(number, "unknown key \"" + words[2] + "\"");
    return Status::Ok;
  }
  if (cmd == "axis") {
    float v;
    if (!args(2) || (words[1] != "Vertical" && words[1] != "Horizontal") ||
        !ParseFloat(words[2], v))
      return Fail(number, "usage: axis Vertical|Horizontal V");
    bridge::HoldAxis(rt_, words[1], v);
    return Status::Ok;
  }
  if (cmd == "controller") {
    float v;
    if (!args(2) || (words[1] != "Vertical" && words[1] != "Horizontal") ||
        !ParseFloat(words[2], v))
      return Fail(number, "usage: controller Vertical|Horizontal V");
    bridge::ControllerAxis(rt_, words[1], v);
    return Status::Ok;
  }
  if (cmd == "teleport") {
    Object* o;
    // The two forms cannot be confused: this one has four words, the one with coordinates five.
    if (words.size() == 4 && words[2] == "to") {
      Object* target;
      if (!FindObject(words[1], o, error) || !FindObject(words[3], target, error))
        return Fail(number, error);
      // The target's position is read once; the object does not follow it afterwards.
      o->SetPosition(target->Position());
      return Status::Ok;
    }
    float x, y, z;
    if (!args(4) || !ParseFloat(words[2], x) || !ParseFloat(words[3], y) ||
        !ParseFloat(words[4], z))
      return Fail(number, "usage: teleport NAME X Y Z | teleport NAME to NAME");
    if (!FindObject(words[1], o, error)) return Fail(number, error);
    o->SetPosition({x, y, z});
    return Status::Ok;
  }
  if (cmd == "set") {
    if (words.size() < 3)
      return Fail(number, "usage: set Class.Member VALUE | set field:NAME.Component.Field VALUE");
    // Both forms of the name end in a kind and a bare address. The kind alone decides the cast
    // below, so it has to match what is stored at the address.
    FieldKind kind;
    void* address = nullptr;
    const std::string fieldPrefix = "field:";
    if (words[1].compare(0, fieldPrefix.size(), fieldPrefix) == 0) {
      // A component's field in the scene: setup a script needs before the game
      // has a way of its own (a car's health before anything shoots).
      if (!FindField(words[1].substr(fieldPrefix.size()), kind, address, error))
        return Fail(number, error);
    } else {
      const StaticInfo* s = StaticRegistry::Instance().Find(words[1]);
      if (!s) return Fail(number, "unknown shared member " + words[1]);
      kind = s->kind;
      address = s->address;
    }
    // Everything from the third token on, so that `(1, 2, 3)` arrives whole although the blanks
    // make it three tokens.
    std::string value = ValueText(line, tokens, 2);
    bool ok = false;
    switch (kind) {
      case FieldKind::Bool:
        // Only these two words are taken; 1, 0 or yes is a bad value.
        ok = value == "true" || value == "false";
        if (ok) *static_cast<bool*>(address) = value == "true";
        break;
      case FieldKind::Int:
        ok = ParseInt(value, *static_cast<int*>(address));
        break;
      case FieldKind::Float: {
        // Read into a local first, so that a bad number leaves the member as it was.
        float f;
        ok = ParseFloat(value, f);
        if (ok) *static_cast<float*>(address) = f;
        break;
      }
      case FieldKind::Vec3:
        ok = ParseVec3(value, *static_cast<Vec3*>(address));
        break;
      case FieldKind::String:
        *static_cast<std::string*>(address) = value;
        // Any text is a valid string, so this kind has no bad value.
        ok = true;
        break;
      case FieldKind::ObjectRef: {
        auto& ref = *static_cast<Ref<Object>*>(address);
        // The word `none` clears the reference and is not looked up as an object's name.
        if (value == "none") {
          ref = nullptr;
          ok = true;
        } else {
          Object* o;
          // Reported here and not through `ok`, so that the message says whether the name was
          // missing or ambiguous.
          if (!FindObject(value, o, error)) return Fail(number, error);
          ref = o;
          ok = true;
        }
        break;
      }
      // The remaining kinds have no text form here.
      default:
        return Fail(number, words[1] + " cannot be set from a script");
    }
    if (!ok) return Fail(number, "bad value \"" + value + "\" for " + words[1]);
    return Status::Ok;
  }
  if (cmd == "prefs.set") {
    if (!args(2) || words[1].empty()) return Fail(number, "usage: prefs.set KEY VALUE");
    const std::string& value = words[2];
    // A decimal point makes a float, as in the store's own two kinds: 0.5 and 1.0
    // are floats, 1 is an int.
    bool written = false;
    if (value.find('.') != std::string::npos) {
      float f;
      if (!ParseFloat(value, f))
        return Fail(number, "bad value \"" + value + "\" for prefs.set: expected a number");
      written = bridge::SetPrefsFloat(rt_, words[1], f);
    } else {
      int n;
      if (!ParseInt(value, n))
        return Fail(number, "bad value \"" + value +
                                "\" for prefs.set: expected a whole number or one with a "
                                "decimal point");
      written = bridge::SetPrefsInt(rt_, words[1], n);
    }
    // The value has been read by now, so false can only mean that the runtime has no store.
    if (!written) return Fail(number, "no store");
    return Status::Ok;
  }
  if (cmd == "ads") {
    if (args(2) && words[1] == "ready" && (words[2] == "yes" || words[2] == "no")) {
      // In the window the local test adverts stand in: `ads ready no` keeps them
      // from ever holding the game, as none did in a recorded run.
      bool ready = words[2] == "yes";
      // The window's own callback comes first where there is one; otherwise the scripted service
      // is asked. Either answers false when it cannot do it.
      if (window_.adsReady ? !window_.adsReady(ready) : !bridge::AdsReady(rt_, ready))
        return Fail(number, "no scripted advert service");
      return Status::Ok;
    }
    if (args(2) && words[1] == "next") {
      // Checked here because AdsNext gives one false for a bad word and for a missing service, and
      // the message below names only the service.
      if (words[2] != "finished" && words[2] != "skipped" && words[2] != "failed")
        return Fail(number, "usage: ads next finished|skipped|failed");
      // There is no window callback for this one, so without the scripted service it is a script
      // error in the window as well.
      if (!bridge::AdsNext(rt_, words[2])) return Fail(number, "no scripted advert service");
      return Status::Ok;
    }
    return Fail(number, "usage: ads ready yes|no | ads next finished|skipped|failed");
  }
  // Holds for the frames of all later lines until the next `draw`.
  if (cmd == "draw") {
    if (!args(1) || (words[1] != "on" && words[1] != "off"))
      return Fail(number, "usage: draw on|off");
    // Headless nothing is drawn either way.
    drawing_ = words[1] == "on";
    return Status::Ok;
  }
  if (cmd == "screenshot") {
    if (!args(1)) return Fail(number, "usage: screenshot FILE");
    // Headless nothing is drawn; the same script still runs there (CTest, CI).
    if (!window_.screenshot) {
      // The note comes once per runner, while each further screenshot line still counts as done.
      if (!toldNoScreenshots_) {
        out_ << "screenshot " << words[1]
             << " not taken: headless runs draw nothing (--window takes screenshots; this "
                "note comes once)\n";
        toldNoScreenshots_ = true;
      }
      return Status::Ok;
    }
    if (!window_.screenshot(words[1], &error)) return Fail(number, error);
    out_ << "screenshot written to " << words[1] << "\n";
    return Status::Ok;
  }
  if (cmd == "print") {
    // The expression must be a single token, so a name with blanks needs quotes; the report
    // repeats it as typed.
    if (tokens.size() != 2) return Fail(number, "usage: print EXPR");
    ScenarioValue v;
    if (!Evaluate(words[1], v, error)) return Fail(number, error);
    out_ << Raw(line, tokens, 1) << " = " << v.Print() << "\n";
    return Status::Ok;
  }
  if (cmd == "expect") return Expect(tokens, line, number);
  return Fail(number, "unknown command \"" + cmd + "\"");
}

// Reads `expect EXPR OP VALUE`, where only the value may spread over several tokens: `expect
// pos:Buggy == (1, 2, 3)` has six, and the last three are joined again into the value.
ScenarioRunner::Status ScenarioRunner::Expect(const std::vector<Token>& tokens,
                                              const std::string& line, int number) {
  if (tokens.size() < 4) return Fail(number, "usage: expect EXPR OP VALUE");
  const std::string& op = tokens[2].text;
  if (!scenario::IsComparison(op)) return Fail(number, "unknown comparison " + op);
  std::string error;
  ScenarioValue actual;
  // An expression that cannot be evaluated, or a value that cannot be compared with it, is a
  // script error and ends the run. Only a comparison that was made and came out false counts as a
  // failed expectation.
  if (!Evaluate(tokens[1].text, actual, error)) return Fail(number, error);
  bool holds = false;
  if (!scenario::Compare(actual, op, ValueText(line, tokens, 3), holds, error))
    return Fail(number, error);
  std::string shown = Raw(line, tokens, 1);
  if (holds) {
    ++passes_;
    out_ << "ok " << shown << "\n";
    return Status::Ok;
  }
  // Counted for ExitCode, which turns any failure into 1 unless a script error makes it 2. The
  // actual value is printed so that the cause can be seen without another run.
  ++failures_;
  out_ << "FAILED line " << number << ": " << shown << " (actual " << actual.Print() << ")\n";
  return Status::ExpectationFailed;
}

}  // namespace bt
