// The expressions of `print` and `expect`: what a script can read of the game.
#include <string_view>

#include "app/scenario/GameBridge.h"
#include "app/scenario/Scenario.h"
#include "app/scenario/ScenarioValue.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"

namespace bt {

namespace {

using Value = ScenarioValue;

// "NAME.Component[.Field]": split from the right, so names and paths may hold dots.
bool SplitComponent(const std::string& rest, bool withField, std::string& name, std::string& comp,
                    std::string& field) {
  // With a field, "Car.v2.Motor.speed" splits into name "Car.v2", component "Motor" and field
  // "speed"; without one, "Car.v2.Motor" gives "Car.v2" and "Motor". Too few dots or an empty part
  // is refused, and the outputs may be partly filled by then.
  size_t last = rest.rfind('.');
  // A dot in first place leaves no name, and last - 1 below would wrap round to the largest
  // size_t.
  if (last == std::string::npos || last == 0) return false;
  if (withField) {
    field = rest.substr(last + 1);
    size_t mid = rest.rfind('.', last - 1);
    if (mid == std::string::npos) return false;
    comp = rest.substr(mid + 1, last - mid - 1);
    name = rest.substr(0, mid);
  } else {
    comp = rest.substr(last + 1);
    name = rest.substr(0, last);
  }
  return !name.empty() && !comp.empty() && (!withField || !field.empty());
}

// Gives the first component whose type name is exactly this one; a second of the same type on the
// object cannot be reached by name.
Component* FindComponent(Object& o, const std::string& type, std::string& error) {
  for (const auto& c : o.Components()) {
    if (c->Type().name == type) return c.get();
  }
  error = "\"" + o.Name() + "\" has no " + type;
  return nullptr;
}

// A device's record, or "none" while it is empty.
template <class List>
Value LastOf(const List& list) {
  return list.empty() ? Value::Plain("none") : Value::Quoted(list.back());
}

}  // namespace

bool ScenarioRunner::FindField(const std::string& path, FieldKind& kind, void*& address,
                               std::string& error) {
  std::string name, comp, field;
  if (!SplitComponent(path, true, name, comp, field)) {
    error = "usage: field:NAME.Component.Field";
    return false;
  }
  Object* o = nullptr;
  if (!FindObject(name, o, error)) return false;
  Component* c = FindComponent(*o, comp, error);
  if (!c) return false;
  const FieldInfo* f = c->Type().Field(field);
  if (!f) {
    error = comp + " has no field " + field;
    return false;
  }
  // Both outputs are set only on success. The address leads into the live component, so a write
  // through it changes the running game, and it must not be kept beyond the component's life. The
  // kind tells the caller what the untyped pointer points to.
  kind = f->kind;
  address = f->address(*c);
  return true;
}

// Tries the built-in forms in order, and the first that matches decides the result, even when it
// then fails with an error. Shared members are looked up last, so a built-in word hides a member
// of the same name.
bool ScenarioRunner::Evaluate(const std::string& expr, Value& out, std::string& error) {
  Scene* scene = rt_.CurrentScene();
  std::string rest;
  // On a match, rest holds what follows the prefix: "tag:Car" leaves "Car". An expression shorter
  // than the prefix just fails to match, and rest stays as it was.
  auto prefix = [&](std::string_view p) {
    if (expr.compare(0, p.size(), p) != 0) return false;
    rest = expr.substr(p.size());
    return true;
  };
  Object* o = nullptr;
  // Looks up whatever rest holds at the time of the call, so it is used only after a prefix has
  // matched.
  auto object = [&] { return FindObject(rest, o, error); };

  // --- Time, scenes and settings ---
  if (expr == "timescale") {
    out = Value::Real(rt_.time.timeScale);
    return true;
  }
  if (expr == "scene") {
    out = Value::Quoted(scene ? scene->Name() : "");
    return true;
  }
  if (expr == "quality") {
    out = Value::Integer(rt_.QualityLevel());
    return true;
  }
  if (expr == "framerate") {
    out = Value::Integer(rt_.time.targetFrameRate);
    return true;
  }
  if (expr == "touchpad.sensitivity") {
    out = Value::Real(bridge::TouchpadSensitivity(rt_));
    return true;
  }

  // --- Objects ---
  if (prefix("active:")) {
    if (!object()) return false;
    out = Value::Boolean(o->ActiveSelf());
    return true;
  }
  if (prefix("text:")) {
    if (!object()) return false;
    std::string text;
    if (!bridge::LabelText(*o, text)) {
      error = "\"" + rest + "\" has no text label";
      return false;
    }
    out = Value::Quoted(text);
    return true;
  }
  // pos: and rot: read the world pose; .x, .y, .z one coordinate of it, a number.
  for (std::string_view pose : {"pos", "rot"}) {
    if (expr.compare(0, pose.size(), pose) != 0) continue;
    auto read = [&](Object& of) { return pose == "pos" ? of.Position() : of.EulerAngles(); };
    if (prefix(std::string(pose) + ":")) {
      if (!object()) return false;
      out = Value::Vector(read(*o));
      return true;
    }
    // Builds "pos.x:", "pos.y:" and so on, so "rot.y:Car" reads the y angle of Car. A word that
    // merely begins with pos or rot matches none of them and goes on to the later tests.
    for (int axis = 0; axis < 3; ++axis) {
      if (!prefix(std::string(pose) + "." + "xyz"[axis] + ":")) continue;
      if (!object()) return false;
      Vec3 v = read(*o);
      out = Value::Real(axis == 0 ? v.x : axis == 1 ? v.y : v.z);
      return true;
    }
  }
  if (prefix("layer:")) {
    if (!object()) return false;
    out = Value::Quoted(Layers::Name(o->Layer()));
    return true;
  }
  if (prefix("tag:")) {
    if (!object()) return false;
    out = Value::Quoted(o->Tag());
    return true;
  }
  if (prefix("count:")) {
    // No match, or no scene at all, is 0 and not an error, so a script can expect that something
    // is gone.
    out = Value::Integer(scene ? static_cast<int>(scene->FindAll(rest).size()) : 0);
    return true;
  }
  if (prefix("enabled:") || prefix("field:")) {
    // Either prefix has filled rest; the first letter tells which one it was.
    bool withField = expr[0] == 'f';
    std::string name, comp, field;
    if (!SplitComponent(rest, withField, name, comp, field)) {
      error = withField ? "usage: field:NAME.Component.Field" : "usage: enabled:NAME.Component";
      return false;
    }
    if (!FindObject(name, o, error)) return false;
    Component* c = FindComponent(*o, comp, error);
    if (!c) return false;
    if (!withField) {
      out = Value::Boolean(c->Enabled());
      return true;
    }
    // Looked up here and not through FindField, because ReadMember also needs the element kind,
    // which FindField does not hand out.
    const FieldInfo* f = c->Type().Field(field);
    if (!f) {
      error = comp + " has no field " + field;
      return false;
    }
    if (!scenario::ReadMember(f->kind, f->elementKind, f->address(*c), out)) {
      error = "field " + field + " cannot be shown";
      return false;
    }
    return true;
  }

  // --- The store ---
  if (prefix("prefs.int:")) {
    // Left unset, as it is read only after PrefsInt has returned true and so written it.
    int n;
    if (!bridge::PrefsInt(rt_, rest, n)) {
      error = "no store";
      return false;
    }
    out = Value::Integer(n);
    return true;
  }
  if (prefix("prefs.float:")) {
    float f;
    if (!bridge::PrefsFloat(rt_, rest, f)) {
      error = "no store";
      return false;
    }
    out = Value::Real(f);
    return true;
  }

  // --- What the devices were asked ---
  if (expr == "sound.played" || prefix("sound.played:")) {
    std::map<std::string, int> starts;
    if (!bridge::SoundStarts(rt_, starts)) {
      error = "no sound module";
      return false;
    }
    // Counted from the clip's last check, so a script asks "did it sound again?".
    if (expr == "sound.played") {
      std::string list = "[";
      for (const auto& [clip, count] : starts) {
        // A clip not seen before starts at 0. With 5 starts and 3 seen, the loop lists the clip
        // twice and leaves seen at 5, so asking again at once gives "[]". Clips come in the order
        // of their names, not in the order they sounded.
        int& seen = soundsSeen_[clip];
        for (; seen < count; ++seen) list += (list.size() > 1 ? ", " : "") + clip;
      }
      out = Value::Plain(list + "]");
      return true;
    }
    // A clip that has started passes even if the library does not find it. Any other unknown name
    // is an error, where a misspelt one would otherwise read as 0 for ever.
    if (!starts.count(rest) && !bridge::ClipKnown(rt_, rest)) {
      error = "no clip named \"" + rest + "\"";
      return false;
    }
    int& seen = soundsSeen_[rest];
    // With 7 starts and 4 seen this gives 3, and the next check 0. Reading uses the count up, also
    // for the list form above, since both share soundsSeen_. A clip that never started is added to
    // the local map as 0.
    out = Value::Integer(starts[rest] - seen);
    seen = starts[rest];
    return true;
  }
  if (expr == "listener.paused") {
    bool paused;
    if (!bridge::ListenerPaused(rt_, paused)) {
      error = "no sound module";
      return false;
    }
    out = Value::Boolean(paused);
    return true;
  }
  if (expr == "ads.shown" || expr == "ads.last") {
    const std::vector<std::string>* shown = bridge::AdsShown(rt_);
    if (!shown) {
      error = "no scripted advert service";
      return false;
    }
    // An advert at the default placement is recorded as an empty text, so ads.last says none only
    // when no advert was shown.
    out = expr == "ads.shown" ? Value::Integer(static_cast<int>(shown->size())) : LastOf(*shown);
    return true;
  }
  if (expr == "browser.last") {
    const std::vector<std::string>* opened = bridge::BrowserOpened(rt_);
    if (!opened) {
      error = "no headless browser";
      return false;
    }
    out = LastOf(*opened);
    return true;
  }
  if (expr == "log.last") {
    out = LastOf(rt_.log.Lines());
    return true;
  }
  if (prefix("log.count:")) {
    if (rest.empty()) {
      error = "usage: log.count:TEXT";
      return false;
    }
    out = Value::Integer(rt_.log.Count(rest));
    return true;
  }

  // --- Shared members ---
  if (const StaticInfo* s = StaticRegistry::Instance().Find(expr)) {
    if (!scenario::ReadMember(s->kind, s->elementKind, s->address, out)) {
      error = expr + " cannot be shown";
      return false;
    }
    return true;
  }
  error = "unknown expression " + expr;
  return false;
}

}  // namespace bt
