#pragma once

#include <bitset>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Key.h"

namespace bt {

class Runtime;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen. Positions are screen pixels, origin top-left, y down.
struct Touch {
  int id = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;
  // How far the finger moved since the previous frame.
  Vec2 deltaPosition;
};

// The mouse among the pointers; touches keep their own ids (0 and up).
constexpr int kMousePointerId = -1;

// Where a pointer (the mouse or a touch, by id) is this frame.
struct PointerSample {
  bool present = false;  // the mouse button is held or lifts this frame; the touch exists
  bool ending = false;   // the mouse button or the finger lifts this frame
  Vec2 position;
};

// The frame's input state. Devices and the scenario runner feed events at any
// time; they are queued and folded in when the next frame begins, so every
// component of a frame sees the same state:
// - a touch shows Began in its first frame, Moved or Stationary later, Ended (or
//   Canceled) in the frame it lifts, and is gone the frame after;
// - a key or mouse button "went down" / "went up" for exactly one frame;
// - a press and a release queued for the same frame are spread over two frames,
//   so a quick tap is never lost.
class Input {
 public:
  // --- Touches ---
  int TouchCount() const { return static_cast<int>(touches_.size()); }
  // In the order the fingers went down.
  const Touch& GetTouch(int index) const { return touches_[static_cast<size_t>(index)]; }
  const std::vector<Touch>& Touches() const { return touches_; }

  // --- Primary pointer: the left mouse button, or the first touch ---
  bool PointerWentDown() const;
  bool PointerHeld() const;
  bool PointerWentUp() const;
  Vec2 PointerPosition() const;

  // --- Mouse ---
  // The mouse has reported at least once (a headless run may never have one).
  bool MousePresent() const { return mousePresent_; }
  bool MouseHeld() const { return mouseHeld_; }
  bool MouseWentDown() const { return mouseWentDown_; }
  bool MouseWentUp() const { return mouseWentUp_; }
  Vec2 MousePosition() const { return mousePosition_; }
  Vec2 MouseDelta() const { return mouseDelta_; }

  // The mouse (kMousePointerId) or a touch by id.
  PointerSample FindPointer(int id) const;

  // --- Keyboard ---
  bool GetKey(Key key) const { return keyHeld_[Index(key)]; }
  bool GetKeyDown(Key key) const { return keyDown_[Index(key)]; }
  bool GetKeyUp(Key key) const { return keyUp_[Index(key)]; }

  // "Horizontal" (Left/A −1, Right/D +1) and "Vertical" (Down/S −1, Up/W +1),
  // plus the game controller's and the held override's value for that name,
  // clamped to [−1, 1]. Immediate, no smoothing.
  float GetAxis(std::string_view name) const;
  // The same axis looked up once by name, read each step without a lookup
  // (what the kits hold). Valid as long as this Input.
  struct AxisHandle {
    int keys = 0;  // 1: the "Horizontal" keys, 2: the "Vertical" keys, 0: none
    const float* controller = nullptr;
    const float* held = nullptr;
  };
  AxisHandle FindAxis(std::string_view name);
  float GetAxis(const AxisHandle& axis) const;

  // --- Feeding (queued until the next frame begins) ---
  void PushTouch(int id, TouchPhase phase, Vec2 position);
  void PushMouseButton(bool down, Vec2 position);
  void PushMouseMove(Vec2 position);
  void PushKey(Key key, bool down);
  // Holds an axis at a value until set again (0 releases it).
  void SetAxisOverride(std::string name, float value);
  void SetControllerAxis(std::string name, float value);

  // Folds the queued events into this frame's state (run by the BeginFrame hook).
  void BeginFrame();

  // An event as it was fed, before it waits for its frame.
  enum class EventKind { Touch, MouseButton, MouseMove, Key, AxisOverride, ControllerAxis };
  struct Event {
    explicit Event(EventKind k) : kind(k) {}
    EventKind kind;
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;
    bool down = false;
    Key key = Key::None;
    std::string name;
    float value = 0;
  };
  // Hears every event as it is fed (a recording of what the player did); one
  // listener, none to stop.
  void SetListener(std::function<void(const Event&)> listener) { listener_ = std::move(listener); }

 private:
  static constexpr size_t kKeyCount = static_cast<size_t>(Key::Count);
  static size_t Index(Key key) { return static_cast<size_t>(key); }

  // False when the event must wait for the next frame.
  bool Apply(const Event& e);
  bool ApplyTouch(const Event& e);
  bool ApplyMouseButton(const Event& e);
  bool ApplyKey(const Event& e);
  Touch* FindTouch(int id);
  const Touch* FindTouch(int id) const;

  float KeyAxis(int keys) const;
  void Feed(Event e);

  std::function<void(const Event&)> listener_;
  std::vector<Event> queue_;
  // BeginFrame's lists, kept so that folding events allocates nothing.
  std::vector<Event> later_;
  std::vector<int> waitingTouches_;
  std::vector<Touch> touches_;

  bool mousePresent_ = false;
  bool mouseHeld_ = false;
  bool mouseWentDown_ = false;
  bool mouseWentUp_ = false;
  Vec2 mousePosition_;
  Vec2 mouseDelta_;

  std::bitset<kKeyCount> keyHeld_, keyDown_, keyUp_;
  std::unordered_map<std::string, float> overrides_;
  std::unordered_map<std::string, float> controller_;
};

// Provides Input and VirtualInput and folds events at the start of each frame.
// Safe to call more than once.
void InstallInput(Runtime& rt);

}  // namespace bt
