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
    bool Empty() const { return bodies.empty() && colliders.empty() && wheels.empty(); }
  };
  Note& NoteOf(Object& o);
  static bool OnlyPartsOf(const Note& note, const BodyRecord* body);
  void Release(Note& note);

  Scene& scene_;
  const BodyRecord* writing_ = nullptr;
  std::vector<Note*> moved_;
  std::vector<std::unique_ptr<Note>> notes_;
  // Notes of objects nobody follows any more, kept for the next ones.
  std::vector<Note*> spare_;
};

}  // namespace bt::physics
