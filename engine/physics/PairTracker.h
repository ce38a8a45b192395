#pragma once

// Private to engine/physics: which collider pairs touch (or overlap, for
// triggers), and telling game code when that starts and ends.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/Collision.h"
#include "engine/physics/FlatMap.h"
#include "engine/physics/Records.h"

namespace bt::physics {

class BulletWorld;

class PairTracker {
 public:
  explicit PairTracker(BulletWorld& world);
  PairTracker(const PairTracker&) = delete;
  PairTracker& operator=(const PairTracker&) = delete;

  // Points Bullet's manifold callbacks at the tracker of the world they are in.
  static void Listen();

  // Colliders get an id for pair keys while they live.
  void Join(ColliderRecord& c);
  void Leave(ColliderRecord& c);

  // After the step: pairs that started and ended, in a repeatable order...
  void TrackPairs();
  // ...told to the components of both sides.
  void Dispatch();
  // A collider is leaving the world: its trigger pairs end. With `now`, the
  // leaves are delivered at once (the collider is about to be destroyed).
  void EndPairsOf(ColliderRecord& c, bool now);

  size_t Count() const { return pairs_.Size(); }
  // From now on nothing is reported (the scene is going away).
  void SetClosing() { closing_ = true; }

 private:
  // One entry per pair of colliders that touch (or overlap, for triggers).
  struct PairState {
    uint32_t a = 0, b = 0;  // collider ids, a < b
    int manifolds = 0;      // Bullet manifolds with points that count for the pair
    bool trigger = false;
    int event = -1;          // the collision event gathering its points...
    uint32_t eventStep = 0;  // ...in this step
  };
  // Bullet's contact manifolds that have points, and the pair each counts for.
  struct ManifoldState {
    uint64_t key = 0;
    uint32_t serial = 0;
    bool counted = false;
  };
  struct PendingLeave {
    ColliderRecord* a;
    ColliderRecord* b;
  };
  struct Event {
    enum Kind { Enter, Leave, Collide } kind;
    ColliderRecord* a;
    ColliderRecord* b;
    int collision = -1;              // index in collisionPoints_
    uint64_t first = 0, second = 0;  // sort keys
    uint32_t order = 0;              // when it was found, for ties
  };
  struct GatheredPoint {
    btVector3 onA, onB, normalOnB;
    float distance;
  };

  static void OnManifoldStarted(btPersistentManifold* const& m);
  static void OnManifoldEnded(btPersistentManifold* const& m);
  static PairTracker* TrackerOf(const btPersistentManifold* m);
  void ManifoldStarted(const btPersistentManifold* m);
  void ManifoldEnded(const btPersistentManifold* m);
  static void Order(Event& e);
  void Gather(PairState& state, const ColliderRecord& c0, const btManifoldPoint& pt);
  void DeliverTrigger(bool enter, ColliderRecord& self, ColliderRecord& other);
  void DeliverCollision(ColliderRecord& self, ColliderRecord& other,
                        const std::vector<GatheredPoint>& points, bool selfIsA);
  void FlushLeaves();
  void DeliverLeavesNow(std::vector<PendingLeave> leaves);
  void AddEvent(Event e);
  int NewCollision();
  // Forgets an ended pair, on both colliders too.
  void ErasePair(uint64_t key, const PairState& s);

  BulletWorld& world_;
  std::vector<ColliderRecord*> byId_;  // id -> record (nullptr when free); 0 is "none"
  std::vector<uint32_t> freeIds_;
  FlatMap<PairState> pairs_;          // by pair key
  FlatMap<ManifoldState> manifolds_;  // by address
  // Started manifolds not yet counting for a pair (the serial guards against a
  // manifold freed and another made at the same address).
  std::vector<std::pair<const btPersistentManifold*, uint32_t>> waiting_, stillWaiting_;
  // Pairs whose manifold count fell to zero during the step.
  std::vector<uint64_t> maybeEnded_;
  uint32_t nextSerial_ = 1;
  std::vector<PendingLeave> pendingLeaves_, leaveBatch_;
  uint32_t stepCount_ = 0;
  bool closing_ = false;
  std::vector<Event> events_;
  // The points of each collision of the step; the lists are kept for the next
  // steps, so gathering points allocates nothing once they have grown.
  std::vector<std::vector<GatheredPoint>> collisionPoints_;
  size_t collisionsUsed_ = 0;
  // What a collision notification hands out, kept for the same reason.
  Collision collision_;
  bool collisionInUse_ = false;
  // EndPairsOf's pairs, sorted.
  struct Ending {
    uint64_t first, second, key;
  };
  std::vector<Ending> ending_;
};

}  // namespace bt::physics
