/*
 * Turns requests that name a widget into touches on the bridge, with fingers_ holding an entry for
 * each finger from its down to its up. Only Press adds entries and only Lift removes them, which
 * pairs every up with an earlier down. Stick and Hold compare the request with that map, so they
 * can be repeated every frame.
 */
#include "app/autoplay/Hands.h"

#include <cmath>

#include "app/autoplay/Eyes.h"
#include "app/scenario/GameBridge.h"

namespace bt::autoplay {

namespace {
// Whole pixels, as a finger on a screen gives them (and a recorded run reads).
Vec2 Pixel(Vec2 p) {
  return {std::round(p.x), std::round(p.y)};
}
}  // namespace

bool Hands::Press(Finger finger, const std::string& widget) {
  if (Down(finger)) return false;
  std::optional<Vec2> centre = eyes_.Centre(widget);
  if (!centre || !eyes_.Shown(widget)) return false;
  Vec2 at = Pixel(*centre);
  bridge::FingerDown(rt_, finger, at);
  fingers_[finger] = {widget, at};
  return true;
}

void Hands::Lift(Finger finger) {
  auto it = fingers_.find(finger);
  if (it == fingers_.end()) return;
  // The up goes out where the finger last was, so the entry must outlive this call.
  bridge::FingerUp(rt_, finger, it->second.position);
  fingers_.erase(it);
}

// Lift erases the entry, so begin() is read afresh each round.
void Hands::LiftAll() {
  while (!fingers_.empty()) Lift(static_cast<Finger>(fingers_.begin()->first));
}

std::vector<std::string> Hands::Widgets() const {
  std::vector<std::string> widgets;
  for (const auto& [finger, touching] : fingers_) widgets.push_back(touching.widget);
  return widgets;
}

void Hands::MoveTo(Finger finger, Vec2 position) {
  auto it = fingers_.find(finger);
  if (it == fingers_.end()) return;
  Vec2 at = Pixel(position);
  // Movement that rounds to the same pixel sends nothing.
  if (at == it->second.position) return;
  bridge::Touch(rt_, finger, bridge::TouchStep::Move, at);
  it->second.position = at;
}

void Hands::Stick(Finger finger, const std::string& widget, Vec2 value) {
  auto it = fingers_.find(finger);
  if (it != fingers_.end() && it->second.widget != widget) {
    Lift(finger);
    it = fingers_.end();
  }
  if (it == fingers_.end()) {
    // Down at the centre: the stick takes the finger, the next frames move it.
    Press(finger, widget);
    // After a failed press there is no entry, so the next call tries again.
    return;
  }
  std::optional<Vec2> centre = eyes_.Centre(widget);
  if (!centre) return;
  // With centre (200, 300) and radius 50, value (0.5, 1) gives (225, 250).
  float radius = eyes_.Radius(widget);
  // Screen y grows downwards, the stick's y upwards.
  MoveTo(finger, {centre->x + value.x * radius, centre->y - value.y * radius});
}

void Hands::Hold(Finger finger, const std::string& widget, bool held) {
  auto it = fingers_.find(finger);
  // Changing widgets lifts first, because Press refuses a finger that is down.
  if (it != fingers_.end() && (!held || it->second.widget != widget)) Lift(finger);
  if (held && !Down(finger)) Press(finger, widget);
}

}  // namespace bt::autoplay
