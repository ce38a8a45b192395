#include "app/scenario/Scenario.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/scenario/GameBridge.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"

namespace bt {

namespace {

struct Token {
  std::string text;           // quotes removed, escapes applied
  size_t begin = 0, end = 0;  // span in the raw line
};

bool Tokenize(const std::string& line, std::vector<Token>& tokens) {
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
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
    t.end = i;
    tokens.push_back(std::move(t));
  }
  return true;
}

// A command's value from token `first` on: one token as read (quotes dropped),
// or the raw rest of the line for values with blanks, such as "(1, 2, 3)".
std::string ValueText(const std::string& line, const std::vector<Token>& tokens, size_t first) {
  if (tokens.size() == first + 1) return tokens[first].text;
  return line.substr(tokens[first].begin, tokens.back().end - tokens[first].begin);
}

bool ParseInt(const std::string& s, int& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end && !s.empty();
}

bool ParseFloat(const std::string& s, float& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  return end == s.c_str() + s.size() && std::isfinite(out);
}

std::string FormatFloat(float v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4f", static_cast<double>(v));
  std::string s = buf;
  while (s.size() > 1 && s.back() == '0' && s[s.size() - 2] != '.') s.pop_back();
  if (s == "-0.0") s = "0.0";
  return s;
}

std::string Quote(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\n')
      out += "\\n";
    else if (c == '"')
      out += "\\\"";
    else if (c == '\\')
      out += "\\\\";
    else
      out += c;
  }
  return out + "\"";
}

bool ParseVec3(std::string s, Vec3& v) {
  if (s.size() < 2 || s.front() != '(' || s.back() != ')') return false;
  s = s.substr(1, s.size() - 2);
  float f[3];
  std::stringstream in(s);
  std::string part;
  int n = 0;
  while (std::getline(in, part, ',')) {
    size_t a = part.find_first_not_of(' '), b = part.find_last_not_of(' ');
    if (a == std::string::npos || n >= 3) return false;
    if (!ParseFloat(part.substr(a, b - a + 1), f[n++])) return false;
  }
  if (n != 3) return false;
  v = {f[0], f[1], f[2]};
  return true;
}

}  // namespace

struct ScenarioRunner::Value {
  enum class Kind { Bool, Int, Float, Vec3, Text, Name } kind = Kind::Int;
  bool b = false;
  int i = 0;
  float f = 0;
  Vec3 v;
  std::string text;  // Text, or Name (object name / "none" / list)

  std::string Print() const {
    switch (kind) {
      case Kind::Bool:
        return b ? "true" : "false";
      case Kind::Int:
        return std::to_string(i);
      case Kind::Float:
        return FormatFloat(f);
      case Kind::Vec3:
        return "(" + FormatFloat(v.x) + ", " + FormatFloat(v.y) + ", " + FormatFloat(v.z) + ")";
      case Kind::Text:
        return Quote(text);
      case Kind::Name:
        return text;
    }
    return "";
  }
  bool IsNumber() const { return kind == Kind::Int || kind == Kind::Float; }
  double Number() const { return kind == Kind::Int ? i : f; }
};

namespace {

using Value = ScenarioRunner::Value;

std::string ObjectName(const RefBase& ref, FieldKind kind) {
  void* raw = ref.Raw();
  if (!raw) return "none";
  if (kind == FieldKind::ObjectRef) return static_cast<Object*>(raw)->Name();
  return static_cast<Component*>(raw)->GetObject().Name();
}

// Reads a member of a known kind at an address into a script value.
bool ReadMember(FieldKind kind, FieldKind element, void* at, Value& out) {
  switch (kind) {
    case FieldKind::Bool:
      out.kind = Value::Kind::Bool;
      out.b = *static_cast<bool*>(at);
      return true;
    case FieldKind::Int:
      out.kind = Value::Kind::Int;
      out.i = *static_cast<int*>(at);
      return true;
    case FieldKind::Float:
      out.kind = Value::Kind::Float;
      out.f = *static_cast<float*>(at);
      return true;
    case FieldKind::Vec3:
      out.kind = Value::Kind::Vec3;
      out.v = *static_cast<Vec3*>(at);
      return true;
    case FieldKind::String:
      out.kind = Value::Kind::Text;
      out.text = *static_cast<std::string*>(at);
      return true;
    case FieldKind::Clip:
      out.kind = Value::Kind::Text;
      out.text = static_cast<AudioClip*>(at)->name;
      return true;
    case FieldKind::Texture:
      out.kind = Value::Kind::Text;
      out.text = static_cast<Texture*>(at)->name;
      return true;
    case FieldKind::Vec2: {
      Vec2 p = *static_cast<Vec2*>(at);
      out.kind = Value::Kind::Vec3;
      out.v = {p.x, p.y, 0};
      return true;
    }
    case FieldKind::Color: {
      Color c = *static_cast<Color*>(at);
      out.kind = Value::Kind::Name;
      out.text = "(" + FormatFloat(c.r) + ", " + FormatFloat(c.g) + ", " + FormatFloat(c.b) + ", " +
                 FormatFloat(c.a) + ")";
      return true;
    }
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef:
      out.kind = Value::Kind::Name;
      out.text = ObjectName(*static_cast<RefBase*>(at), kind);
      return true;
    case FieldKind::List:
      if (element == FieldKind::Bool) {
        auto& list = *static_cast<std::vector<bool>*>(at);
        out.kind = Value::Kind::Name;
        out.text = "[";
        for (size_t k = 0; k < list.size(); ++k)
          out.text += (k ? ", " : "") + std::string(list[k] ? "true" : "false");
        out.text += "]";
        return true;
      }
      if (element == FieldKind::Int) {
        auto& list = *static_cast<std::vector<int>*>(at);
        out.kind = Value::Kind::Name;
        out.text = "[";
        for (size_t k = 0; k < list.size(); ++k) out.text += (k ? ", " : "") + std::to_string(list[k]);
        out.text += "]";
        return true;
      }
      if (element == FieldKind::Float) {
        auto& list = *static_cast<std::vector<float>*>(at);
        out.kind = Value::Kind::Name;
        out.text = "[";
        for (size_t k = 0; k < list.size(); ++k) out.text += (k ? ", " : "") + FormatFloat(list[k]);
        out.text += "]";
        return true;
      }
      return false;
  }
  return false;
}

}  // namespace

ScenarioRunner::ScenarioRunner(Runtime& runtime, std::ostream& out) : rt_(runtime), out_(out) {}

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

int ScenarioRunner::ExitCode() const {
  if (scriptError_) return 2;
  return failures_ > 0 ? 1 : 0;
}

ScenarioRunner::Status ScenarioRunner::Fail(int line, const std::string& message) {
  scriptError_ = true;
  out_ << "script error line " << line << ": " << message << "\n";
  return Status::ScriptError;
}

ScenarioRunner::Status ScenarioRunner::RunFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    scriptError_ = true;
    out_ << "script error: cannot read " << path << "\n";
    return Status::ScriptError;
  }
  std::stringstream text;
  text << in.rdbuf();
  return RunText(text.str(), path);
}

ScenarioRunner::Status ScenarioRunner::RunText(const std::string& text, const std::string&) {
  std::stringstream in(text);
  std::string line;
  int number = 0;
  Status worst = Status::Ok;
  while (std::getline(in, line)) {
    ++number;
    Status s = RunLine(line, number);
    if (s == Status::ScriptError) return s;
    if (s == Status::ExpectationFailed) worst = s;
  }
  return worst;
}

void ScenarioRunner::RunFrames(int n) {
  for (int k = 0; k < n; ++k) rt_.Frame(Runtime::kHeadlessFrame);
}

ScenarioRunner::Status ScenarioRunner::RunLine(const std::string& line, int number) {
  std::vector<Token> tokens;
  if (!Tokenize(line, tokens)) return Fail(number, "unclosed quote");
  if (tokens.empty()) return Status::Ok;
  std::vector<std::string> words;
  for (const Token& t : tokens) words.push_back(t.text);
  const std::string& cmd = words[0];

  auto args = [&](size_t n) { return words.size() == n + 1; };
  std::string error;

  if (cmd == "load") {
    if (!args(1)) return Fail(number, "usage: load NAME");
    if (!rt_.LoadSceneNow(words[1])) {
      std::string why = rt_.log.Lines().empty() ? "" : ": " + rt_.log.Lines().back();
      return Fail(number, "cannot load scene \"" + words[1] + "\"" + why);
    }
    RunFrames(1);
    return Status::Ok;
  }
  if (cmd == "frames") {
    int n;
    if (!args(1) || !ParseInt(words[1], n) || n < 0)
      return Fail(number, "usage: frames N (N >= 0)");
    RunFrames(n);
    return Status::Ok;
  }
  if (cmd == "seconds") {
    float s;
    if (!args(1) || !ParseFloat(words[1], s) || s < 0)
      return Fail(number, "usage: seconds S (S >= 0)");
    RunFrames(static_cast<int>(std::ceil(s / Runtime::kHeadlessFrame - 1e-3f)));
    return Status::Ok;
  }
  if (cmd == "tap" || cmd == "hold") {
    if (!args(1)) return Fail(number, "usage: " + cmd + " NAME");
    Object* o;
    if (!FindObject(words[1], o, error)) return Fail(number, error);
    Vec2 centre;
    if (!bridge::WidgetCentre(rt_, *o, centre))
      return Fail(number, "\"" + words[1] + "\" is not a widget or screen picture");
    heldAt_ = centre;
    bridge::PointerDown(rt_, centre);
    if (cmd == "tap") {
      RunFrames(1);
      bridge::PointerUp(rt_, centre);
    }
    return Status::Ok;
  }
  if (cmd == "release") {
    if (!args(0)) return Fail(number, "usage: release");
    bridge::PointerUp(rt_, heldAt_);
    return Status::Ok;
  }
  if (cmd == "touch") {
    int id;
    float x, y;
    if (!args(4) || !ParseInt(words[1], id) || !ParseFloat(words[3], x) || !ParseFloat(words[4], y))
      return Fail(number, "usage: touch ID begin|move|end X Y");
    bridge::TouchStep step;
    if (words[2] == "begin")
      step = bridge::TouchStep::Begin;
    else if (words[2] == "move")
      step = bridge::TouchStep::Move;
    else if (words[2] == "end")
      step = bridge::TouchStep::End;
    else
      return Fail(number, "touch phase must be begin, move or end");
    bridge::Touch(rt_, id, step, {x, y});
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
  if (cmd == "teleport") {
    Object* o;
    if (words.size() == 4 && words[2] == "to") {
      Object* target;
      if (!FindObject(words[1], o, error) || !FindObject(words[3], target, error))
        return Fail(number, error);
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
    if (words.size() < 3) return Fail(number, "usage: set Class.Member VALUE");
    const StaticInfo* s = StaticRegistry::Instance().Find(words[1]);
    if (!s) return Fail(number, "unknown shared member " + words[1]);
    std::string value = ValueText(line, tokens, 2);
    bool ok = false;
    switch (s->kind) {
      case FieldKind::Bool:
        ok = value == "true" || value == "false";
        if (ok) *static_cast<bool*>(s->address) = value == "true";
        break;
      case FieldKind::Int:
        ok = ParseInt(value, *static_cast<int*>(s->address));
        break;
      case FieldKind::Float: {
        float f;
        ok = ParseFloat(value, f);
        if (ok) *static_cast<float*>(s->address) = f;
        break;
      }
      case FieldKind::Vec3:
        ok = ParseVec3(value, *static_cast<Vec3*>(s->address));
        break;
      case FieldKind::String:
        *static_cast<std::string*>(s->address) = value;
        ok = true;
        break;
      case FieldKind::ObjectRef: {
        auto& ref = *static_cast<Ref<Object>*>(s->address);
        if (value == "none") {
          ref = nullptr;
          ok = true;
        } else {
          Object* o;
          if (!FindObject(value, o, error)) return Fail(number, error);
          ref = o;
          ok = true;
        }
        break;
      }
      default:
        return Fail(number, words[1] + " cannot be set from a script");
    }
    if (!ok) return Fail(number, "bad value \"" + value + "\" for " + words[1]);
    return Status::Ok;
  }
  if (cmd == "ads") {
    if (args(2) && words[1] == "ready" && (words[2] == "yes" || words[2] == "no")) {
      if (!bridge::AdsReady(rt_, words[2] == "yes"))
        return Fail(number, "no scripted advert service");
      return Status::Ok;
    }
    if (args(2) && words[1] == "next") {
      if (words[2] != "finished" && words[2] != "skipped" && words[2] != "failed")
        return Fail(number, "usage: ads next finished|skipped|failed");
      if (!bridge::AdsNext(rt_, words[2])) return Fail(number, "no scripted advert service");
      return Status::Ok;
    }
    return Fail(number, "usage: ads ready yes|no | ads next finished|skipped|failed");
  }
  if (cmd == "print") {
    if (tokens.size() != 2) return Fail(number, "usage: print EXPR");
    Value v;
    if (!Evaluate(words[1], v, error)) return Fail(number, error);
    out_ << line.substr(tokens[1].begin, tokens[1].end - tokens[1].begin) << " = " << v.Print()
         << "\n";
    return Status::Ok;
  }
  if (cmd == "expect") {
    if (tokens.size() < 4) return Fail(number, "usage: expect EXPR OP VALUE");
    const std::string& op = words[2];
    if (op != "==" && op != "!=" && op != "<" && op != "<=" && op != ">" && op != ">=")
      return Fail(number, "unknown comparison " + op);
    Value actual;
    if (!Evaluate(words[1], actual, error)) return Fail(number, error);
    std::string rawValue = line.substr(tokens[3].begin, tokens.back().end - tokens[3].begin);
    std::string expectedText = ValueText(line, tokens, 3);

    bool holds = false;
    bool ordering = op != "==" && op != "!=";
    if (actual.IsNumber()) {
      float e;
      if (!ParseFloat(expectedText, e)) return Fail(number, "expected a number, got " + rawValue);
      double a = actual.Number();
      bool equal = std::fabs(a - e) <= 1e-4;
      if (op == "==")
        holds = equal;
      else if (op == "!=")
        holds = !equal;
      else if (op == "<")
        holds = a < e && !equal;
      else if (op == "<=")
        holds = a < e || equal;
      else if (op == ">")
        holds = a > e && !equal;
      else
        holds = a > e || equal;
    } else {
      if (ordering) return Fail(number, op + " compares numbers only");
      bool equal = false;
      switch (actual.kind) {
        case Value::Kind::Bool:
          if (expectedText != "true" && expectedText != "false")
            return Fail(number, "expected true or false, got " + rawValue);
          equal = actual.b == (expectedText == "true");
          break;
        case Value::Kind::Vec3: {
          Vec3 e;
          if (!ParseVec3(expectedText, e))
            return Fail(number, "expected (x, y, z), got " + rawValue);
          equal = std::fabs(actual.v.x - e.x) <= 1e-4f && std::fabs(actual.v.y - e.y) <= 1e-4f &&
                  std::fabs(actual.v.z - e.z) <= 1e-4f;
          break;
        }
        default:
          equal = actual.text == expectedText;
          break;
      }
      holds = op == "==" ? equal : !equal;
    }
    std::string shown = line.substr(tokens[1].begin, tokens.back().end - tokens[1].begin);
    if (holds) {
      ++passes_;
      out_ << "ok " << shown << "\n";
      return Status::Ok;
    }
    ++failures_;
    out_ << "FAILED line " << number << ": " << shown << " (actual " << actual.Print() << ")\n";
    return Status::ExpectationFailed;
  }
  return Fail(number, "unknown command \"" + cmd + "\"");
}

bool ScenarioRunner::Evaluate(const std::string& expr, Value& out, std::string& error) {
  Scene* scene = rt_.CurrentScene();
  auto findObject = [&](const std::string& name, Object*& o) { return FindObject(name, o, error); };
  auto prefix = [&](const char* p, std::string& rest) {
    size_t n = std::char_traits<char>::length(p);
    if (expr.compare(0, n, p) != 0) return false;
    rest = expr.substr(n);
    return true;
  };
  // "NAME.Component[.Field]": split from the right, so names may hold dots.
  auto splitComponent = [&](const std::string& rest, int parts, std::string& name,
                            std::string& comp, std::string& field) {
    size_t last = rest.rfind('.');
    if (last == std::string::npos) return false;
    if (parts == 3) {
      field = rest.substr(last + 1);
      size_t mid = rest.rfind('.', last - 1);
      if (last == 0 || mid == std::string::npos) return false;
      comp = rest.substr(mid + 1, last - mid - 1);
      name = rest.substr(0, mid);
    } else {
      comp = rest.substr(last + 1);
      name = rest.substr(0, last);
    }
    return !name.empty() && !comp.empty();
  };
  auto findComponent = [&](Object& o, const std::string& type) -> Component* {
    for (const auto& c : o.Components()) {
      if (c->Type().name == type) return c.get();
    }
    error = "\"" + o.Name() + "\" has no " + type;
    return nullptr;
  };

  std::string rest;
  Object* o = nullptr;
  if (expr == "timescale") {
    out.kind = Value::Kind::Float;
    out.f = rt_.time.timeScale;
    return true;
  }
  if (expr == "scene") {
    out.kind = Value::Kind::Text;
    out.text = scene ? scene->Name() : "";
    return true;
  }
  if (prefix("active:", rest)) {
    if (!findObject(rest, o)) return false;
    out.kind = Value::Kind::Bool;
    out.b = o->ActiveSelf();
    return true;
  }
  if (prefix("text:", rest)) {
    if (!findObject(rest, o)) return false;
    out.kind = Value::Kind::Text;
    if (!bridge::LabelText(*o, out.text)) {
      error = "\"" + rest + "\" has no text label";
      return false;
    }
    return true;
  }
  if (prefix("pos:", rest)) {
    if (!findObject(rest, o)) return false;
    out.kind = Value::Kind::Vec3;
    out.v = o->Position();
    return true;
  }
  for (int axis = 0; axis < 3; ++axis) {
    const char* names[] = {"pos.x:", "pos.y:", "pos.z:"};
    if (!prefix(names[axis], rest)) continue;
    if (!findObject(rest, o)) return false;
    Vec3 p = o->Position();
    out.kind = Value::Kind::Float;
    out.f = axis == 0 ? p.x : axis == 1 ? p.y : p.z;
    return true;
  }
  if (prefix("layer:", rest)) {
    if (!findObject(rest, o)) return false;
    out.kind = Value::Kind::Text;
    out.text = Layers::Name(o->Layer());
    return true;
  }
  if (prefix("tag:", rest)) {
    if (!findObject(rest, o)) return false;
    out.kind = Value::Kind::Text;
    out.text = o->Tag();
    return true;
  }
  if (prefix("count:", rest)) {
    out.kind = Value::Kind::Int;
    out.i = scene ? static_cast<int>(scene->FindAll(rest).size()) : 0;
    return true;
  }
  if (prefix("enabled:", rest)) {
    std::string name, comp, field;
    if (!splitComponent(rest, 2, name, comp, field)) {
      error = "usage: enabled:NAME.Component";
      return false;
    }
    if (!findObject(name, o)) return false;
    Component* c = findComponent(*o, comp);
    if (!c) return false;
    out.kind = Value::Kind::Bool;
    out.b = c->Enabled();
    return true;
  }
  if (prefix("field:", rest)) {
    std::string name, comp, field;
    if (!splitComponent(rest, 3, name, comp, field)) {
      error = "usage: field:NAME.Component.Field";
      return false;
    }
    if (!findObject(name, o)) return false;
    Component* c = findComponent(*o, comp);
    if (!c) return false;
    const FieldInfo* f = c->Type().Field(field);
    if (!f) {
      error = comp + " has no field " + field;
      return false;
    }
    if (!ReadMember(f->kind, f->elementKind, f->address(*c), out)) {
      error = "field " + field + " cannot be shown";
      return false;
    }
    return true;
  }
  if (prefix("prefs.int:", rest)) {
    out.kind = Value::Kind::Int;
    if (!bridge::PrefsInt(rt_, rest, out.i)) {
      error = "no store";
      return false;
    }
    return true;
  }
  if (prefix("prefs.float:", rest)) {
    out.kind = Value::Kind::Float;
    if (!bridge::PrefsFloat(rt_, rest, out.f)) {
      error = "no store";
      return false;
    }
    return true;
  }
  if (const StaticInfo* s = StaticRegistry::Instance().Find(expr)) {
    if (!ReadMember(s->kind, s->elementKind, s->address, out)) {
      error = expr + " cannot be shown";
      return false;
    }
    return true;
  }
  error = "unknown expression " + expr;
  return false;
}

}  // namespace bt
