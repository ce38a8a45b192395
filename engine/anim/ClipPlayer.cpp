/*
 * Keeps a speed and a time for each named clip and advances the playing one every frame. Lookups
 * go through State, which first calls Prepare to add states for names new in the public clip list.
 * The playing clip is remembered by name, not by pointer, because adding states can move the
 * others in memory.
 */
#include "engine/anim/ClipPlayer.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace bt {

void ClipPlayer::Prepare() {
  // States follow the clip list, which a scene file or game code may change.
  for (const std::string& name : clips) {
    // Only unknown names are added, so a known clip keeps its speed and time and a duplicate in
    // the list gets no second state.
    bool known = std::any_of(states_.begin(), states_.end(),
                             [&](const ClipState& s) { return s.name == name; });
    if (!known) states_.emplace_back().name = name;
  }
}

// The pointer holds only until a state is next added, as the vector may then reallocate.
ClipPlayer::ClipState* ClipPlayer::State(std::string_view clipName) {
  Prepare();
  for (ClipState& s : states_) {
    if (s.name == clipName) return &s;
  }
  return nullptr;
}

const ClipPlayer::ClipState* ClipPlayer::State(std::string_view clipName) const {
  return const_cast<ClipPlayer*>(this)->State(clipName);
}

void ClipPlayer::SayMissing(std::string_view clipName) {
  std::string name(clipName);
  if (std::find(warned_.begin(), warned_.end(), name) != warned_.end()) return;
  warned_.push_back(name);
  Rt().log.Warning("ClipPlayer on \"" + GetObject().Path() + "\" has no clip \"" + name + "\"");
}

void ClipPlayer::SetSpeed(std::string_view clipName, float speed) {
  if (ClipState* s = State(clipName)) {
    s->speed = speed;
  } else {
    SayMissing(clipName);
  }
}

float ClipPlayer::Speed(std::string_view clipName) const {
  const ClipState* s = State(clipName);
  return s ? s->speed : 0.0f;
}

bool ClipPlayer::Play(std::string_view clipName) {
  ClipState* s = State(clipName);
  if (!s) {
    SayMissing(clipName);
    return false;
  }
  s->time = 0;
  playing_ = s->name;
  return true;
}

void ClipPlayer::OnSceneStart() {
  // A clip that something has already started is left to run on.
  if (playAutomatically && !clips.empty() && playing_.empty()) Play(clips.front());
}

void ClipPlayer::OnFrame() {
  if (playing_.empty()) return;
  // Two seconds at speed 0.5 add 1 to the time; it is neither wrapped nor stopped here.
  if (ClipState* s = State(playing_))
    s->time += static_cast<double>(Rt().time.deltaTime) * s->speed;
}

}  // namespace bt
