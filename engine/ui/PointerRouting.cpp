/*
 * Turns the frame's mouse and touch input into widget events, slider moves and button clicks.
 * RoutePointers first lists the objects that can be hit, back to front, then a Router finds each
 * pointer's target in that list and compares it with the pointer's track, which remembers what it
 * hovers and what it pressed. Tracks live in a scene extension from frame to frame, so a press can
 * be matched with a later release. Handlers run in the middle of this and may change the scene,
 * which is why objects are held by Ref and checked again between steps.
 */
#include "engine/ui/PointerRouting.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiScene.h"

namespace bt {

// Makes the track on first use, so even a plain lookup leaves one behind until Forget.
PointerRoutingState::Track& PointerRoutingState::Get(int pointerId) {
  for (Track& t : tracks_) {
    if (t.pointerId == pointerId) return t;
  }
  Track& t = tracks_.emplace_back();
  t.pointerId = pointerId;
  return t;
}

void PointerRoutingState::Forget(int pointerId) {
  tracks_.erase(std::remove_if(tracks_.begin(), tracks_.end(),
                               [&](const Track& t) { return t.pointerId == pointerId; }),
                tracks_.end());
}

namespace {

// What a component is to the pointer, by its class: found once per class with
// dynamic_cast, as the walk over the screen's objects runs every frame a finger
// is down.
enum UiKind : uint8_t {
  // Set for every class looked at, so that a class with no other bit still differs from 0, the
  // mark of one not examined yet.
  kKnown = 1,
  kImage = 2,
  kRawImage = 4,
  kPicture = kImage | kRawImage,
  kButton = 8,
  kSlider = 16
};

uint8_t KindOf(const Component& c, UiKinds& kinds) {
  const uint32_t index = c.Type().index;
  if (index < kinds.size() && kinds[index] != 0) return kinds[index];
  uint8_t kind = kKnown;
  if (dynamic_cast<const Image*>(&c)) kind |= kImage;
  if (dynamic_cast<const RawImage*>(&c)) kind |= kRawImage;
  if (dynamic_cast<const Button*>(&c)) kind |= kButton;
  if (dynamic_cast<const Slider*>(&c)) kind |= kSlider;
  if (index >= kinds.size()) kinds.resize(index + 1, 0);
  kinds[index] = kind;
  return kind;
}

// Hidden pictures take their object out of the pointer's way.
bool PresentForPointer(const Object& o, UiKinds& kinds) {
  // One enabled picture is enough, and an object without pictures counts as present; only an
  // object whose pictures are all disabled drops out.
  bool anyPicture = false;
  for (const auto& c : o.Components()) {
    if (KindOf(*c, kinds) & kPicture) {
      if (c->Enabled()) return true;
      anyPicture = true;
    }
  }
  return !anyPicture;
}

bool TakesPointer(const Object& o, UiKinds& kinds) {
  if (!o.ActiveInHierarchy() || !PresentForPointer(o, kinds)) return false;
  for (const auto& c : o.Components()) {
    if (!c->Enabled()) continue;
    if (c->Type().Has(kStepPointer)) return true;
    uint8_t kind = KindOf(*c, kinds);
    if ((kind & kButton) && static_cast<const Button*>(c.get())->interactable) return true;
    if ((kind & kSlider) && static_cast<const Slider*>(c.get())->interactable) return true;
  }
  return false;
}

// The object's first Image, or else its first RawImage, is shown and catches rays.
bool CatchesPointer(const Object& o, UiKinds& kinds) {
  const Image* image = nullptr;
  const RawImage* raw = nullptr;
  for (const auto& c : o.Components()) {
    uint8_t kind = KindOf(*c, kinds);
    if (!image && (kind & kImage)) image = static_cast<const Image*>(c.get());
    if (!raw && (kind & kRawImage)) raw = static_cast<const RawImage*>(c.get());
  }
  // A disabled Image, or one that lets rays through, does not settle it: the RawImage is still
  // asked.
  if (image && image->Enabled() && image->raycastTarget) return true;
  if (raw && raw->Enabled() && raw->raycastTarget) return true;
  return false;
}

// The objects a pointer can land on, back to front, for one frame (the list
// is kept from frame to frame, so filling it allocates nothing).
void CollectHits(Scene& scene, const Screen& screen, UiKinds& kinds, std::vector<HitEntry>& hits) {
  hits.clear();
  WalkUi(scene, screen, [&](const UiNode& node) {
    Object& o = *node.object;
    bool takes = TakesPointer(o, kinds);
    // Panels that only catch are listed too, since they must block what lies behind them.
    if (takes || CatchesPointer(o, kinds)) hits.push_back({&o, node.frame.rect, takes});
  });
}

// Searches front to back, and the first rectangle holding the point decides. A panel that only
// catches passes the pointer to its nearest ancestor that takes it, whether or not the point is
// inside that ancestor; with no such ancestor the result is null, not a widget further back.
Object* TargetAt(const std::vector<HitEntry>& hits, Vec2 p, UiKinds& kinds) {
  for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
    if (!it->rect.Contains(p)) continue;
    if (it->takes) return it->object;
    for (Object* up = it->object->Parent(); up; up = up->Parent()) {
      if (TakesPointer(*up, kinds)) return up;
    }
    return nullptr;
  }
  return nullptr;
}

using PointerStep = void (Component::*)(const PointerEvent&);

void Deliver(Object* o, PointerStep step, const PointerEvent& e) {
  if (!o || !o->ActiveInHierarchy()) return;
  // Receivers are gathered before the first call because a handler may change the component list;
  // a component added by a handler does not hear this event.
  std::vector<Component*> receivers;
  for (const auto& c : o->Components()) {
    if (c->Enabled() && c->Type().Has(kStepPointer)) receivers.push_back(c.get());
  }
  Ref<Object> alive(o);
  for (Component* c : receivers) {
    // An earlier receiver may have removed the object, which ends the delivery.
    if (!alive || o->PendingRemoval()) return;
    (c->*step)(e);
  }
}

// Asked anew on each press and drag, so a slider that is disabled or hidden in mid-drag stops
// following the pointer.
Slider* PressedSlider(Object* o) {
  if (!o || !o->ActiveInHierarchy()) return nullptr;
  Slider* s = o->GetComponent<Slider>();
  return s && s->Enabled() && s->interactable ? s : nullptr;
}

class Router {
 public:
  Router(PointerRoutingState& state, const std::vector<HitEntry>& hits, UiKinds& kinds)
      : state_(state), hits_(hits), kinds_(kinds) {}

  void Mouse(const Input& in) {
    PointerEvent e{kMousePointerId, in.MousePosition(), 0};
    Object* hit = TargetAt(hits_, e.position, kinds_);
    // Hover goes first so that a widget hears enter before down. A press and release within one
    // frame still run down before up, and so can click.
    Hover(kMousePointerId, hit, e);
    if (in.MouseWentDown()) Down(kMousePointerId, hit, e);
    if (in.MouseHeld()) Drag(kMousePointerId, e);
    if (in.MouseWentUp()) Up(kMousePointerId, hit, e, true);
  }

  void Finger(const Touch& t) {
    PointerEvent e{t.id, t.position, 0};
    Object* hit = TargetAt(hits_, e.position, kinds_);
    if (t.phase == TouchPhase::Began) {
      // Drops any track left under this id, so the new touch starts with nothing hovered or
      // pressed.
      state_.Forget(t.id);
      Hover(t.id, hit, e);
      Down(t.id, hit, e);
      return;
    }
    Hover(t.id, hit, e);
    if (t.phase == TouchPhase::Moved) Drag(t.id, e);
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      // A cancelled touch still sends the up event, but never clicks.
      Up(t.id, hit, e, t.phase == TouchPhase::Ended);
      // A lifted finger is over nothing, so the widget hears leave after up; the track must last
      // until then.
      Hover(t.id, nullptr, e);
      state_.Forget(t.id);
    }
  }

 private:
  void Hover(int id, Object* hit, const PointerEvent& e) {
    // A copy, because the track is overwritten before the leave event goes out to the old object.
    Ref<Object> before = state_.Get(id).hovered;
    if (before.Get() == hit) return;
    state_.Get(id).hovered = Ref<Object>(hit);
    Deliver(before.Get(), &Component::OnPointerLeave, e);
    Deliver(hit, &Component::OnPointerEnter, e);
  }

  void Down(int id, Object* hit, const PointerEvent& e) {
    state_.Get(id).pressed = Ref<Object>(hit);
    Deliver(hit, &Component::OnPointerDown, e);
    if (Slider* s = PressedSlider(hit)) s->SetValueFromPointer(e.position);
  }

  void Drag(int id, const PointerEvent& e) {
    // Goes by the pressed object, not the one under the pointer, so a slider keeps following after
    // the pointer slides off it.
    if (Slider* s = PressedSlider(state_.Get(id).pressed.Get())) s->SetValueFromPointer(e.position);
  }

  void Up(int id, Object* hit, const PointerEvent& e, bool mayClick) {
    Object* pressed = state_.Get(id).pressed.Get();
    // Cleared before any handler runs, so one press gives at most one release.
    state_.Get(id).pressed = nullptr;
    if (!pressed) return;
    Ref<Object> alive(pressed);
    Deliver(pressed, &Component::OnPointerUp, e);
    // A click needs the pressed object to survive its up handlers, still be active and be the one
    // under the pointer. Pressing A and releasing over B sends up to A and clicks neither.
    if (!mayClick || !alive || pressed != hit || !pressed->ActiveInHierarchy()) return;
    for (Button* b : pressed->GetComponents<Button>()) b->Click();
  }

  PointerRoutingState& state_;
  const std::vector<HitEntry>& hits_;
  UiKinds& kinds_;
};

}  // namespace

Object* PointerTargetAt(Scene& scene, const Screen& screen, Vec2 position) {
  // Uses its own lists, so a query leaves the scene's routing state alone.
  UiKinds kinds;
  std::vector<HitEntry> hits;
  CollectHits(scene, screen, kinds, hits);
  return TargetAt(hits, position, kinds);
}

void RoutePointers(Runtime& rt) {
  Scene* scene = rt.CurrentScene();
  const Input* in = rt.FindService<Input>();
  if (!scene || !in) return;
  // Looks without creating, so a frame with no pointer and no tracks ends before the walk over the
  // widgets.
  PointerRoutingState* known = scene->FindExtension<PointerRoutingState>();
  bool anyTracks = known && !known->Tracks().empty();
  if (!in->MousePresent() && in->TouchCount() == 0 && !anyTracks) return;
  PointerRoutingState& state = scene->Extension<PointerRoutingState>();
  // Collected once for all of the frame's pointers, before any handler runs: a widget that a
  // handler shows can be hit from the next frame on.
  CollectHits(*scene, ScreenOf(rt), state.kinds_, state.hits_);
  Router router(state, state.hits_, state.kinds_);
  scene->Notify([&] {
    if (in->MousePresent()) router.Mouse(*in);
    // A handler may change the scene but not the frame's touches.
    for (const Touch& t : in->Touches()) router.Finger(t);
  });
}

}  // namespace bt
