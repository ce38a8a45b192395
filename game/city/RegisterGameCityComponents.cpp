/*
 * Describes three city components to the component registry, one Register call per class with the
 * list of its fields. Shared members belong to the class and not to an instance, so they stay out
 * of those lists and follow in separate BT_STATIC lines. A field listed here may still be
 * overwritten when the component starts.
 */
#include "game/city/RegisterGameCityComponents.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/core/ComponentType.h"
#include "game/city/CarSpawnScript.h"
#include "game/city/CharacterWalkAnimation.h"
#include "game/city/SeekSteer.h"

namespace bt {

void RegisterGameCityComponents() {
  ComponentRegistry& reg = ComponentRegistry::Instance();

  // The car, spawn position and waypoint entries are marked required; SpawnPoint, StartWayPonint
  // and SpawnTimer are plain fields. Each entry must match the member's spelling, StartWayPonint
  // included.
  reg.Register<CarSpawnScript>({
      BT_REQUIRED(CarSpawnScript, Car1),
      BT_REQUIRED(CarSpawnScript, Car2),
      BT_REQUIRED(CarSpawnScript, Car3),
      BT_REQUIRED(CarSpawnScript, Car4),
      BT_REQUIRED(CarSpawnScript, Car5),
      BT_REQUIRED(CarSpawnScript, Car6),
      BT_REQUIRED(CarSpawnScript, Car7),
      BT_FIELD(CarSpawnScript, SpawnPoint),
      BT_REQUIRED(CarSpawnScript, SpawnPos1),
      BT_REQUIRED(CarSpawnScript, SpawnPos2),
      BT_REQUIRED(CarSpawnScript, SpawnPos3),
      BT_REQUIRED(CarSpawnScript, SpawnPos4),
      BT_REQUIRED(CarSpawnScript, Waypoints1),
      BT_REQUIRED(CarSpawnScript, Waypoints2),
      BT_REQUIRED(CarSpawnScript, Waypoints3),
      BT_REQUIRED(CarSpawnScript, Waypoints4),
      BT_FIELD(CarSpawnScript, StartWayPonint),
      BT_FIELD(CarSpawnScript, SpawnTimer),
  });
  BT_STATIC(CarSpawnScript, Player);
  BT_STATIC(CarSpawnScript, SpawnCar);
  BT_STATIC(CarSpawnScript, TotalCars);

  // InArea (four flags) is read by the car's CarScript in code, not by scenes.
  reg.Register<SeekSteer>({
      BT_FIELD(SeekSteer, Waypoints),
      BT_FIELD(SeekSteer, waypointRadius),
      BT_FIELD(SeekSteer, damping),
      BT_FIELD(SeekSteer, loop),
      BT_FIELD(SeekSteer, Speed),
      BT_FIELD(SeekSteer, currentHeading),
      BT_FIELD(SeekSteer, targetHeading),
      BT_FIELD(SeekSteer, targetwaypoint),
      BT_FIELD(SeekSteer, xform),
      BT_FIELD(SeekSteer, Vehicle),
      BT_FIELD(SeekSteer, StartWaypoint),
      BT_FIELD(SeekSteer, CurrentWaypoint),
      BT_FIELD(SeekSteer, WaypointsObject),
      BT_FIELD(SeekSteer, StartWaypoints),
      BT_FIELD(SeekSteer, Drive),
      BT_FIELD(SeekSteer, CanDrive),
      BT_FIELD(SeekSteer, CalculateTimer),
  });

  // None of these is required, because OnSceneStart itself fills Character, Player and
  // CharacterMoveAnimation, replacing any value a scene gave them. AnimationSpeed reaches the clip
  // only at that point. A StartHitTimer set to true makes the pedestrian skip walking from its
  // first frame.
  reg.Register<CharacterWalkAnimation>({
      BT_FIELD(CharacterWalkAnimation, Character),
      BT_FIELD(CharacterWalkAnimation, Player),
      BT_FIELD(CharacterWalkAnimation, CharacterMoveAnimation),
      BT_FIELD(CharacterWalkAnimation, MovingForce),
      BT_FIELD(CharacterWalkAnimation, AnimationSpeed),
      BT_FIELD(CharacterWalkAnimation, StartHitTimer),
      BT_FIELD(CharacterWalkAnimation, HitTimer),
  });
  // Setting this to true knocks down one pedestrian, which then resets it to false.
  BT_STATIC(CharacterWalkAnimation, PedestrianHit);
}

}  // namespace bt
