#pragma once

// A small city for the missions' tests: the marker with CompleteMissions on it,
// the message lines and the bomb button, the player and the two cameras, and
// every object the ten missions show, hide or point the arrow at, each in its
// own direction from the arrow, shown or hidden as the city starts them.

#include <string>

#include "engine/physics/Collider.h"
#include "game/missions/CompleteMissions.h"
#include "tests/game/GameFixture.h"

namespace bt::test {

class MissionsWorld {
 public:
  // Builds the objects in a new scene; nothing has run yet (Start runs the
  // first frame, with the scene starts).
  explicit MissionsWorld(TestGame& game);

  void Start() { game_.Frames(1); }

  CompleteMissions& Missions() { return *missions_; }
  Object& Obj(const std::string& path) { return game_.Find(path); }
  bool Shown(const std::string& path) { return Obj(path).ActiveSelf(); }

  // What the physics reports when the player walks into the marker on foot,
  // or drives into it (the vehicle-mode area riding on the car).
  void WalkIntoMarker();
  void DriveIntoMarker();
  void DriveOutOfMarker();
  // Walks in and runs the frame that follows.
  void StartMission(int mission);

  // The arrow's forward axis points at the object (within a degree).
  bool ArrowPointsAt(const std::string& path);
  // The message line's text while it is shown, "" while it is hidden.
  std::string Message();
  bool ClockShown();
  bool MarkerShown();

 private:
  TestGame& game_;
  CompleteMissions* missions_ = nullptr;
  Collider* playerCollider_ = nullptr;
  Collider* vehicleAreaCollider_ = nullptr;
};

}  // namespace bt::test
