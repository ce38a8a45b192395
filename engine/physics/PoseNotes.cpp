#include "engine/physics/PoseNotes.h"

#include <algorithm>

#include "engine/core/Object.h"

namespace bt::physics {

PoseNotes::PoseNotes(Scene& scene) : scene_(scene) {
  scene_.SetPoseListener(this);
}

PoseNotes::~PoseNotes() {
  scene_.SetPoseListener(nullptr);
}

PoseNotes::Note& PoseNotes::NoteOf(Object& o) {
  if (void* note = o.PoseNote()) return *static_cast<Note*>(note);
  if (spare_.empty()) {
    notes_.push_back(std::make_unique<Note>());
    spare_.push_back(notes_.back().get());
  }
  Note& note = *spare_.back();
  spare_.pop_back();
  note.object = &o;
  o.SetPoseNote(&note);
  return note;
}

void PoseNotes::Release(Note& note) {
  if (!note.Empty()) return;
  if (note.moved) std::erase(moved_, &note);
  note.moved = false;
  note.object->SetPoseNote(nullptr);
  note.object = nullptr;
  spare_.push_back(&note);
}

void PoseNotes::Watch(BodyRecord& b) {
  NoteOf(*b.object).bodies.push_back(&b);
}

void PoseNotes::Unwatch(BodyRecord& b) {
  Note& note = NoteOf(*b.object);
  EraseValue(note.bodies, &b);
  Release(note);
}

void PoseNotes::Watch(ColliderRecord& c) {
  NoteOf(*c.object).colliders.push_back(&c);
}

void PoseNotes::Unwatch(ColliderRecord& c) {
  Note& note = NoteOf(*c.object);
  EraseValue(note.colliders, &c);
  Release(note);
}

void PoseNotes::Watch(WheelRecord& w) {
  NoteOf(*w.object).wheels.push_back(&w);
}

void PoseNotes::Unwatch(WheelRecord& w) {
  Note& note = NoteOf(*w.object);
  EraseValue(note.wheels, &w);
  Release(note);
}

bool PoseNotes::OnlyPartsOf(const Note& note, const BodyRecord* body) {
  for (const BodyRecord* b : note.bodies) {
    if (b != body) return false;  // a body of its own below: it moves along
  }
  for (const ColliderRecord* c : note.colliders) {
    if (c->body != body) return false;
  }
  for (const WheelRecord* w : note.wheels) {
    if (w->body != body) return false;
  }
  return true;
}

void PoseNotes::PoseChanged(Object&, void* n) {
  Note& note = *static_cast<Note*>(n);
  if (note.moved) return;
  if (writing_ && OnlyPartsOf(note, writing_)) return;
  note.moved = true;
  moved_.push_back(&note);
}

void PoseNotes::TakeMoved(std::vector<BodyRecord*>& bodies, std::vector<ColliderRecord*>& colliders,
                          std::vector<WheelRecord*>& wheels) {
  bodies.clear();
  colliders.clear();
  wheels.clear();
  for (Note* note : moved_) {
    note->moved = false;
    bodies.insert(bodies.end(), note->bodies.begin(), note->bodies.end());
    colliders.insert(colliders.end(), note->colliders.begin(), note->colliders.end());
    wheels.insert(wheels.end(), note->wheels.begin(), note->wheels.end());
  }
  moved_.clear();
}

}  // namespace bt::physics
