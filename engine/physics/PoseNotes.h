#pragma once

// Private to engine/physics: the change flags of the pose sync.

#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/Records.h"

namespace bt::physics {

// Which records follow each object's pose, and which objects moved (or had an
// ancestor move) since the last sync: the sync looks at those records only,
// so a city standing still costs nothing per step.
class PoseNotes : public PoseListener {
 public:
  explicit PoseNotes(Scene& scene);
  ~PoseNotes() override;
  PoseNotes(const PoseNotes&) = delete;
  PoseNotes& operator=(const PoseNotes&) = delete;

  void Watch(BodyRecord& b);
  void Unwatch(BodyRecord& b);
  void Watch(ColliderRecord& c);
  void Unwatch(ColliderRecord& c);
  void Watch(WheelRecord& w);
  void Unwatch(WheelRecord& w);

  void PoseChanged(Object& object, void* note) override;
  // While the world writes a body's simulated pose back, what moves with it
  // only because it belongs to it (its colliders and wheels, itself) stays
  // where it was relative to it: those changes need no look. nullptr ends it.
  void WritingBack(const BodyRecord* body) { writing_ = body; }
  // A collider or wheel changed the body it belongs to: what each note's records
  // belong to is worked out again when next needed.
  void StructureChanged() { ++structure_; }
  // The records whose object moved since the last call, each once, in no
  // particular order; the lists are cleared first.
  void TakeMoved(std::vector<BodyRecord*>& bodies, std::vector<ColliderRecord*>& colliders,
                 std::vector<WheelRecord*>& wheels);

 private:
  struct Note {
    Object* object = nullptr;
    std::vector<BodyRecord*> bodies;
    std::vector<ColliderRecord*> colliders;
    std::vector<WheelRecord*> wheels;
    bool moved = false;
    // The one body all its records belong to (mixed: not one), as worked out
    // at `checked` (a structure count): a write-back asks for every part of
    // the body it moves, so the answer is kept.
    uint32_t checked = 0;
    const BodyRecord* owner = nullptr;
    bool mixed = false;
    bool Empty() const { return bodies.empty() && colliders.empty() && wheels.empty(); }
  };
  Note& NoteOf(Object& o);
  bool OnlyPartsOf(Note& note, const BodyRecord* body);
  void Release(Note& note);

  Scene& scene_;
  const BodyRecord* writing_ = nullptr;
  uint32_t structure_ = 1;
  std::vector<Note*> moved_;
  std::vector<std::unique_ptr<Note>> notes_;
  // Notes of objects nobody follows any more, kept for the next ones.
  std::vector<Note*> spare_;
};

}  // namespace bt::physics
