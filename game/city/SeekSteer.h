#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace bt {

class CarScript;
class Collider;
class RigidBody;

// Drives a traffic car along its waypoint route by setting its pose each frame,
// and stops it for the player, the player's vehicles and other traffic cars.
// The car's CarScript performs the delayed restart this driver asks for.
class SeekSteer : public Component {
 public:
  static constexpr const char* kTypeName = "SeekSteer";

  // What can stand in the car's way, the index into InArea.
  enum Blocker { kPlayerArea = 0, kPlayer = 1, kPlayerCar = 2, kAICar = 3 };

  std::vector<Ref<Object>> Waypoints;  // the route in driving order, built at start
  float waypointRadius = 1.5f;         // metres: a waypoint this near counts as reached
  float damping = 0.1f;                // per second: how fast the heading turns to the waypoint
  bool loop = false;                   // at the route's end: start the lap again, or stop steering
  float Speed = 0.5f;                  // speed factor, drawn at start and changed by contacts
  Vec3 currentHeading;                 // the smoothed heading; its length sets the speed
  Vec3 targetHeading;                  // from the car to its target waypoint
  int targetwaypoint = 0;              // index into Waypoints
  Ref<Object> xform;                   // the car itself (its pose)
  Ref<Object> Vehicle;                 // the car itself (its body, CarScript and children)
  int StartWaypoint = 0;               // the first waypoint, in the route's own order
  int CurrentWaypoint = 0;             // fill counter while Waypoints is built
  Ref<Object> WaypointsObject;         // the route; its raw images mark the waypoints
  std::vector<Ref<Object>> StartWaypoints;  // the route's waypoints in the route's own order
  bool Drive = false;                       // the driver is working
  bool CanDrive = false;                    // the car may move
  float CalculateTimer = 0;                 // seconds to the next waypoint-reached test
  std::array<bool, 4> InArea{};             // what is in the way, by Blocker

  void OnSceneStart() override;
  void OnFrame() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerLeave(Collider& other) override;

 private:
  // Stops the car where it is: wheels still, body at rest and heavily damped.
  void StopCar();
  // Whether this car stands waiting for that traffic car.
  bool WaitsFor(const Object& car) const;
  bool AnyInArea() const;
  // Asks the car's CarScript for a restart in 0.5 to `bound` seconds, unless
  // something is still in the way.
  void RequestRestart(float bound);
  // One AI car touched another: one of them gets slower or the other faster.
  void ExchangeSpeed(const Object& other);
  CarScript* Script() const;
  RigidBody* Body() const;

  // What stopped the car and has not left its way yet: the flag its tag set
  // on the way in, and for a traffic car that car itself.
  struct InWay {
    Ref<Object> what;  // the other collider's object
    Ref<Object> car;   // the traffic car it belongs to, or none
    Blocker flag;
  };
  // Forgets what leaves, and clears the flag it set if nothing else still
  // holds it: a tag that changed during the contact (a player's car left, a
  // wreck) then no longer leaves its flag set for good.
  void ForgetInWay(const Object& what);
  std::vector<InWay> inWay_;
};

}  // namespace bt
