/*
 * Folds device events that arrive at any moment into one steady state per frame. The Push and Set
 * calls build an Event and hand it to Feed, which tells the listener and appends to queue_.
 * BeginFrame first clears the last frame's edges, then offers the queued events to Apply in order;
 * one that must wait goes back into queue_ for the next frame. The getters read only the folded
 * state, so they don't see an event fed in mid-frame until the next BeginFrame.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <memory>

#include "engine/core/Runtime.h"
#include "engine/input/VirtualInput.h"

namespace bt {

namespace {

bool Lifted(TouchPhase p) {
  return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}

}  // namespace

// --- Reading ---

bool Input::PointerWentDown() const {
  // touches_[0] is the oldest finger still listed. When it is erased the next finger takes its
  // place as the primary pointer.
  return mouseWentDown_ || (!touches_.empty() && touches_[0].phase == TouchPhase::Began);
}

bool Input::PointerHeld() const {
  return mouseHeld_ || (!touches_.empty() && !Lifted(touches_[0].phase));
}

bool Input::PointerWentUp() const {
  return mouseWentUp_ || (!touches_.empty() && Lifted(touches_[0].phase));
}

Vec2 Input::PointerPosition() const {
  // A listed finger outranks the mouse, even while the mouse button is held.
  return touches_.empty() ? mousePosition_ : touches_[0].position;
}

PointerSample Input::FindPointer(int id) const {
  PointerSample s;
  if (id == kMousePointerId) {
    // mouseHeld_ is already false in the release frame, so mouseWentUp_ keeps the pointer present
    // for that last sample. An unknown touch id returns the default sample, with present false.
    s.present = mouseHeld_ || mouseWentUp_;
    s.ending = mouseWentUp_;
    s.position = mousePosition_;
  } else if (const Touch* t = FindTouch(id)) {
    s.present = true;
    s.ending = Lifted(t->phase);
    s.position = t->position;
  }
  return s;
}

float Input::KeyAxis(int keys) const {
  // Two keys for one direction count once, and opposite directions cancel to 0.
  auto held = [&](Key a, Key b) { return GetKey(a) || GetKey(b); };
  if (keys == 1)
    return (held(Key::Right, Key::D) ? 1.0f : 0.0f) - (held(Key::Left, Key::A) ? 1.0f : 0.0f);
  if (keys == 2)
    return (held(Key::Up, Key::W) ? 1.0f : 0.0f) - (held(Key::Down, Key::S) ? 1.0f : 0.0f);
  return 0;
}

float Input::GetAxis(std::string_view name) const {
  float v = KeyAxis(name == "Horizontal" ? 1 : name == "Vertical" ? 2 : 0);
  std::string key(name);
  if (auto it = controller_.find(key); it != controller_.end()) v += it->second;
  if (auto it = overrides_.find(key); it != overrides_.end()) v += it->second;
  // The sum can leave the range: Right held (1) plus a controller at 0.5 gives 1.5, read as 1.
  // Left held with the same controller gives -0.5.
  return Clamp(v, -1.0f, 1.0f);
}

Input::AxisHandle Input::FindAxis(std::string_view name) {
  // A value nothing has set reads 0, whether it is there or not.
  std::string key(name);
  AxisHandle h;
  h.keys = name == "Horizontal" ? 1 : name == "Vertical" ? 2 : 0;
  // The handle points into the map's own values. An unordered_map keeps its elements in place when
  // it grows, and no method here erases one, so later writes to the axis show through the handle.
  h.controller = &controller_.try_emplace(key, 0.0f).first->second;
  h.held = &overrides_.try_emplace(key, 0.0f).first->second;
  return h;
}

float Input::GetAxis(const AxisHandle& axis) const {
  float v = KeyAxis(axis.keys);
  v += *axis.controller;
  v += *axis.held;
  return Clamp(v, -1.0f, 1.0f);
}

Touch* Input::FindTouch(int id) {
  for (Touch& t : touches_) {
    if (t.id == id) return &t;
  }
  return nullptr;
}

const Touch* Input::FindTouch(int id) const {
  return const_cast<Input*>(this)->FindTouch(id);
}

// --- Feeding ---

void Input::Feed(Event e) {
  // The listener must run before the next line moves the event away. It also hears events that
  // folding later ignores, such as key repeats.
  if (listener_) listener_(e);
  queue_.push_back(std::move(e));
}

void Input::PushTouch(int id, TouchPhase phase, Vec2 position) {
  Event e(EventKind::Touch);
  e.id = id;
  e.phase = phase;
  e.position = position;
  Feed(std::move(e));
}

void Input::PushMouseButton(bool down, Vec2 position) {
  Event e(EventKind::MouseButton);
  e.down = down;
  e.position = position;
  Feed(std::move(e));
}

void Input::PushMouseMove(Vec2 position) {
  Event e(EventKind::MouseMove);
  e.position = position;
  Feed(std::move(e));
}

void Input::PushKey(Key key, bool down) {
  // Key::Count would index one past the end of the key bitsets.
  if (key == Key::None || key == Key::Count) return;
  Event e(EventKind::Key);
  e.key = key;
  e.down = down;
  Feed(std::move(e));
}

void Input::SetAxisOverride(std::string name, float value) {
  Event e(EventKind::AxisOverride);
  e.name = std::move(name);
  e.value = value;
  Feed(std::move(e));
}

void Input::SetControllerAxis(std::string name, float value) {
  Event e(EventKind::ControllerAxis);
  e.name = std::move(name);
  e.value = value;
  Feed(std::move(e));
}

// --- Folding ---

void Input::BeginFrame() {
  // Fingers that lifted last frame are gone; the rest stand still until they move.
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                [](const Touch& t) { return Lifted(t.phase); }),
                 touches_.end());
  // This must follow the erase: Stationary overwrites the phase that marks a finger as lifted.
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  mouseWentDown_ = mouseWentUp_ = false;
  mouseDelta_ = {};
  keyDown_.reset();
  keyUp_.reset();

  // Once an event of a finger, the mouse or a key waits, the later ones of the
  // same source wait behind it, so their order holds.
  std::vector<Event>& later = later_;
  std::vector<int>& waitingTouches = waitingTouches_;
  later.clear();
  waitingTouches.clear();
  bool mouseWaiting = false;
  std::bitset<kKeyCount> keysWaiting;
  // Take down, up, down of one key in a single frame. The first down applies, and the up waits
  // because keyDown_ is set. The second down must wait too: offered to Apply now, it would find
  // the key held and be dropped as a repeat. The three events show over three frames.
  for (Event& e : queue_) {
    bool wait = false;
    switch (e.kind) {
      case EventKind::Touch:
        wait =
            std::find(waitingTouches.begin(), waitingTouches.end(), e.id) != waitingTouches.end() ||
            !Apply(e);
        if (wait) waitingTouches.push_back(e.id);
        break;
      case EventKind::MouseButton:
      // Moves and buttons share one flag, so a move fed after a waiting click can't shift the
      // position that the click lands on.
      case EventKind::MouseMove:
        wait = mouseWaiting || !Apply(e);
        mouseWaiting = mouseWaiting || wait;
        break;
      case EventKind::Key:
        wait = keysWaiting[Index(e.key)] || !Apply(e);
        if (wait) keysWaiting[Index(e.key)] = true;
        break;
      case EventKind::AxisOverride:
      case EventKind::ControllerAxis:
        // Axes have no edges to protect, so the last value fed for a name wins.
        Apply(e);
        break;
    }
    if (wait) later.push_back(std::move(e));
  }
  queue_.swap(later);
}

// True means the event is finished with, which includes events that were ignored.
bool Input::Apply(const Event& e) {
  switch (e.kind) {
    case EventKind::Touch:
      return ApplyTouch(e);
    case EventKind::MouseButton:
      return ApplyMouseButton(e);
    case EventKind::MouseMove:
      mousePresent_ = true;
      // Several moves in a frame add up: from x 10 to 14 to 20 gives 4 + 6 = 10.
      mouseDelta_ = mouseDelta_ + (e.position - mousePosition_);
      mousePosition_ = e.position;
      return true;
    case EventKind::Key:
      return ApplyKey(e);
    case EventKind::AxisOverride:
      overrides_[e.name] = e.value;
      return true;
    case EventKind::ControllerAxis:
      controller_[e.name] = e.value;
      return true;
  }
  return true;
}

bool Input::ApplyTouch(const Event& e) {
  Touch* t = FindTouch(e.id);
  if (e.phase == TouchPhase::Began) {
    if (t && Lifted(t->phase)) return false;  // the old finger's lift shows first
    if (!t) {
      t = &touches_.emplace_back();
      t->id = e.id;
    }
    t->phase = TouchPhase::Began;
    t->position = e.position;
    t->deltaPosition = {};
    return true;
  }
  if (!t || Lifted(t->phase)) return true;  // nothing down under that id: ignored
  // A finger that lands and lifts in one frame shows Began now and its lift in the next.
  if (Lifted(e.phase) && t->phase == TouchPhase::Began) return false;
  t->deltaPosition = t->deltaPosition + (e.position - t->position);
  bool moved = !(e.position == t->position);
  t->position = e.position;
  if (Lifted(e.phase)) {
    t->phase = e.phase;
  } else if (moved && t->phase != TouchPhase::Began) {
    t->phase = TouchPhase::Moved;
  }
  return true;
}

bool Input::ApplyMouseButton(const Event& e) {
  if (e.down == mouseHeld_) {
    mousePresent_ = true;
    return true;  // already in that state (a repeated report)
  }
  // At most one edge per frame: a release waits behind this frame's press, and a press behind its
  // release.
  if (e.down ? mouseWentUp_ : mouseWentDown_) return false;
  mousePresent_ = true;
  mouseDelta_ = mouseDelta_ + (e.position - mousePosition_);
  mousePosition_ = e.position;
  mouseHeld_ = e.down;
  (e.down ? mouseWentDown_ : mouseWentUp_) = true;
  return true;
}

bool Input::ApplyKey(const Event& e) {
  size_t k = Index(e.key);
  if (keyHeld_[k] == e.down) return true;  // key repeat, or a release of an unheld key
  // Same rule as for the mouse button, kept per key, so keys don't delay each other.
  if (e.down ? keyUp_[k] : keyDown_[k]) return false;
  keyHeld_[k] = e.down;
  (e.down ? keyDown_ : keyUp_)[k] = true;
  return true;
}

void InstallInput(Runtime& rt) {
  // A second hook would run BeginFrame twice per frame, and the second run would clear the edges
  // the first had just set.
  if (rt.FindService<Input>()) return;
  rt.Provide(std::make_unique<Input>());
  rt.Provide(std::make_unique<VirtualInput>());
  rt.AddHook(Phase::BeginFrame, [](Runtime& r) {
    r.Service<Input>().BeginFrame();
    r.Service<VirtualInput>().BeginFrame();
  });
}

}  // namespace bt
