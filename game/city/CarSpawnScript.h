#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace bt {

class CarScript;

// Spawns traffic cars out of the player's sight at a steady pace, up to a cap,
// and gives each its waypoint route.
class CarSpawnScript : public Component {
 public:
  static constexpr const char* kTypeName = "CarSpawnScript";

  // The seven car templates; each carries a SeekSteer.
  Ref<Object> Car1;
  Ref<Object> Car2;
  Ref<Object> Car3;
  Ref<Object> Car4;
  Ref<Object> Car5;
  Ref<Object> Car6;
  Ref<Object> Car7;
  Ref<Object> SpawnPoint;  // the spawn point of the last draw, or none
  // The four spawn points (position and facing) and their routes.
  Ref<Object> SpawnPos1;
  Ref<Object> SpawnPos2;
  Ref<Object> SpawnPos3;
  Ref<Object> SpawnPos4;
  Ref<Object> Waypoints1;
  Ref<Object> Waypoints2;
  Ref<Object> Waypoints3;
  Ref<Object> Waypoints4;
  int StartWayPonint = 0;  // the chosen spawn point's first waypoint, in its route's order
  float SpawnTimer = 0;    // seconds until the next spawn is due

  // Draws at most this many times again while the drawn point is in the
  // player's view; then no car comes this time.
  static constexpr int kMaxRedraws = 8;
  // A spawn point with a car standing this near (metres, from the car's
  // middle) is drawn again like one in view: a copy put into or right behind
  // a car would crash into it at once, or stand waiting for it.
  static constexpr float kSpawnClearance = 10.0f;

  void OnSceneStart() override;
  void OnFrame() override;

  // Draws a spawn point and, if one was found, puts a car there; true if a car was made.
  bool SpawnRandomCar();
  // Sets SpawnPoint and StartWayPonint, or leaves SpawnPoint empty.
  void GetRandomSpawnPoint();
  // One of the seven templates.
  Object* GetRandomCar();
  // The route whose first waypoint has this index (any other index: Waypoints4).
  Object* GetWayPointsObject(int startWaypoint) const;

  // Whether a car (traffic, parked, the player's) stands near that point.
  bool CarStandsNear(Vec3 point);

  // --- shared members ---
  static inline Ref<Object> Player;     // "PlayerTransform", looked up at scene start
  static inline bool SpawnCar = false;  // a traffic spawn is due
  static inline int TotalCars = 0;      // traffic cars counted alive

 private:
  std::vector<CarScript*> cars_;  // kept between draws, so a draw allocates nothing
};

}  // namespace bt
