/*
 * Keeps one note per followed object, listing the body, collider and wheel records that depend on
 * its pose. Watch and Unwatch maintain the lists, PoseChanged queues a note when its object moves,
 * and TakeMoved hands over the queued records and empties the queue. Changes caused by writing
 * back a simulated body are left out when all the note's records belong to that body.
 */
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

// The object itself holds the pointer to its note, so no lookup table is needed. Notes are
// allocated singly, which keeps those pointers valid while notes_ grows.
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

// Recycles a note once its last record of any kind is gone. It must leave moved_ first, or its
// next object could be queued twice or reported without having moved.
void PoseNotes::Release(Note& note) {
  if (!note.Empty()) return;
  if (note.moved) std::erase(moved_, &note);
  note.moved = false;
  note.object->SetPoseNote(nullptr);
  note.object = nullptr;
  spare_.push_back(&note);
}

void PoseNotes::Watch(BodyRecord& b) {
  ++structure_;
  NoteOf(*b.object).bodies.push_back(&b);
}

void PoseNotes::Unwatch(BodyRecord& b) {
  ++structure_;
  Note& note = NoteOf(*b.object);
  EraseValue(note.bodies, &b);
  Release(note);
}

void PoseNotes::Watch(ColliderRecord& c) {
  ++structure_;
  NoteOf(*c.object).colliders.push_back(&c);
}

void PoseNotes::Unwatch(ColliderRecord& c) {
  ++structure_;
  Note& note = NoteOf(*c.object);
  EraseValue(note.colliders, &c);
  Release(note);
}

void PoseNotes::Watch(WheelRecord& w) {
  ++structure_;
  NoteOf(*w.object).wheels.push_back(&w);
}

void PoseNotes::Unwatch(WheelRecord& w) {
  ++structure_;
  Note& note = NoteOf(*w.object);
  EraseValue(note.wheels, &w);
  Release(note);
}

bool PoseNotes::OnlyPartsOf(Note& note, const BodyRecord* body) {
  if (note.Empty()) return true;
  // structure_ starts at 1 and checked at 0, so a new note is always worked out. A body with its
  // own collider gives one owner; adding a collider without a body makes the note mixed.
  if (note.checked != structure_) {
    // A body of its own below moves along with it, so it counts as another's.
    const BodyRecord* owner = nullptr;
    bool first = true, mixed = false;
    auto see = [&](const BodyRecord* b) {
      if (first) owner = b;
      mixed = mixed || b != owner;
      first = false;
    };
    for (const BodyRecord* b : note.bodies) see(b);
    for (const ColliderRecord* c : note.colliders) see(c->body);
    for (const WheelRecord* w : note.wheels) see(w->body);
    note.owner = owner;
    note.mixed = mixed;
    note.checked = structure_;
  }
  return !note.mixed && note.owner == body;
}

void PoseNotes::PoseChanged(Object&, void* n) {
  Note& note = *static_cast<Note*>(n);
  // A note already queued stays queued, even if a write-back moves its object afterwards.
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
    // Clearing the flag lets the next pose change queue the note again.
    note->moved = false;
    bodies.insert(bodies.end(), note->bodies.begin(), note->bodies.end());
    colliders.insert(colliders.end(), note->colliders.begin(), note->colliders.end());
    wheels.insert(wheels.end(), note->wheels.begin(), note->wheels.end());
  }
  moved_.clear();
}

}  // namespace bt::physics
