#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/ui/Rect.h"

namespace bt {

class Runtime;
class Screen;

// Sends the mouse and the touches to the widgets (the Pointer phase of a frame).
//
// The widget a pointer is over is the topmost (last drawn) shown widget under it
// that takes pointer events: its object has an enabled component with pointer
// steps, or an interactable Button or Slider. A shown Image with raycastTarget
// stops the search; the event then goes to its nearest ancestor that takes
// pointer events, if any. An object whose Image and RawImage are all disabled is
// not there for the pointer.
//
// For each pointer: enter and leave follow the widget under it (a finger enters
// when it touches and leaves when it lifts; the mouse when it moves); down goes
// to the widget under it; up goes to the widget that got the down, wherever the
// pointer is released, and a Button there is clicked if the pointer is still
// over it. A Slider that got the down follows the pointer while it is held.
// Everything is delivered inside scene.Notify; the components hear
// OnPointerDown/Up/Enter/Leave with a PointerEvent.
void RoutePointers(Runtime& rt);

// The object that would receive a pointer at this position now (nullptr: none).
Object* PointerTargetAt(Scene& scene, const Screen& screen, Vec2 position);

// What each component class is to the pointer (a picture, a button, a
// slider), by the class's number (ComponentType::index; 0: not found yet).
using UiKinds = std::vector<uint8_t>;

// An object a pointer can land on this frame, with its rectangle on screen.
struct HitEntry {
  Object* object;
  Rect rect;
  bool takes;  // it takes the pointer itself (else a parent may)
};

// Per-scene routing memory: which object each pointer is over and pressed.
class PointerRoutingState : public SceneExtension {
 public:
  explicit PointerRoutingState(Scene&) {}
  struct Track {
    int pointerId = 0;
    Ref<Object> hovered;
    Ref<Object> pressed;
  };
  Track& Get(int pointerId);
  void Forget(int pointerId);
  const std::vector<Track>& Tracks() const { return tracks_; }

 private:
  friend void RoutePointers(Runtime& rt);
  std::vector<Track> tracks_;
  // Kept from frame to frame: the classes seen and the frame's hit list.
  UiKinds kinds_;
  std::vector<HitEntry> hits_;
};

}  // namespace bt
