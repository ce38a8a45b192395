#include "game/city/CarSpawnScript.h"

#include <string>

#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneErrors.h"
#include "engine/physics/Physics.h"
#include "game/city/SeekSteer.h"
#include "game/vehicles/CarScript.h"

namespace bt {

namespace {

// The spawn points by the number drawn (1 to 4), with their routes and the
// index, within the route, of each point's first waypoint.
struct SpawnSlot {
  Ref<Object> CarSpawnScript::*point;
  Ref<Object> CarSpawnScript::*route;
  int firstWaypoint;
};
constexpr SpawnSlot kSpawnSlots[] = {
    {&CarSpawnScript::SpawnPos1, &CarSpawnScript::Waypoints1, 26},
    {&CarSpawnScript::SpawnPos2, &CarSpawnScript::Waypoints2, 10},
    {&CarSpawnScript::SpawnPos3, &CarSpawnScript::Waypoints3, 1},
    {&CarSpawnScript::SpawnPos4, &CarSpawnScript::Waypoints4, 2},
};
constexpr int kSpawnSlotCount = static_cast<int>(std::size(kSpawnSlots));

constexpr Ref<Object> CarSpawnScript::*kCars[] = {
    &CarSpawnScript::Car1, &CarSpawnScript::Car2, &CarSpawnScript::Car3, &CarSpawnScript::Car4,
    &CarSpawnScript::Car5, &CarSpawnScript::Car6, &CarSpawnScript::Car7,
};
constexpr int kCarCount = static_cast<int>(std::size(kCars));

constexpr int kPaceCars = 3;         // above this many cars the pace drops
constexpr float kFastPace = 1.0f;    // seconds between spawns
constexpr float kSlowPace = 10.0f;   // seconds between spawns
constexpr int kMostCars = 10;        // a spawn waits while more cars than this are counted
constexpr float kSightRise = 5.0f;   // metres above the spawn point the sight line starts
constexpr float kPlayerRise = 0.5f;  // metres above the player's feet it aims
constexpr float kSightReach = 150.0f;

// The first thing on the sight line is the player or something the player sits in.
bool IsPlayersView(const RaycastHit& hit) {
  const Object& o = *hit.object;
  const int helicopter = Layers::Find("Helicopter");
  return o.CompareTag("Player") || o.CompareTag("PlayerCar") || o.CompareTag("MissionCar") ||
         (helicopter >= 0 && o.Layer() == helicopter);
}

}  // namespace

void CarSpawnScript::OnSceneStart() {
  SpawnTimer = kFastPace;
  // The cars counted before were in the old scene and went with it; without
  // this a restart after the cap was reached would leave the city without traffic.
  TotalCars = 0;
  Player = GetScene().Find("PlayerTransform");
  if (!Player) {
    SwitchOffForScene(*this, "no active object named \"PlayerTransform\"");
    return;
  }
  for (const SpawnSlot& slot : kSpawnSlots) (this->*slot.route)->SetActive(true);
}

void CarSpawnScript::OnFrame() {
  SpawnTimer -= Rt().time.deltaTime;
  if (SpawnTimer <= 0) {
    SpawnCar = true;
    SpawnTimer = TotalCars > kPaceCars ? kSlowPace : kFastPace;
  }
  if (SpawnCar && TotalCars <= kMostCars) {
    if (SpawnRandomCar()) TotalCars += 1;
    SpawnCar = false;
  }
}

bool CarSpawnScript::SpawnRandomCar() {
  GetRandomSpawnPoint();
  if (!SpawnPoint) return false;
  Object* carTemplate = GetRandomCar();
  Object& car = GetScene().Copy(*carTemplate, SpawnPoint->Position(), SpawnPoint->Rotation());
  // The copy's driver starts before its first frame, so it sees its route.
  if (SeekSteer* driver = car.GetComponent<SeekSteer>()) {
    driver->StartWaypoint = StartWayPonint;
    driver->WaypointsObject = GetWayPointsObject(StartWayPonint);
  }
  if (!car.ActiveSelf()) car.SetActive(true);
  return true;
}

void CarSpawnScript::GetRandomSpawnPoint() {
  const Object* player = Player.Get();
  for (int draw = 0; draw <= kMaxRedraws; ++draw) {
    const SpawnSlot& slot = kSpawnSlots[Rt().random.Range(1, kSpawnSlotCount + 1) - 1];
    SpawnPoint = nullptr;
    if (!player) return;
    const Object& point = *(this->*slot.point);
    Vec3 from = point.Position() + Vec3::Up() * kSightRise;
    Vec3 to = player->Position() + Vec3::Up() * kPlayerRise;
    RaycastHit hit;
    if (!Physics::Raycast(GetScene(), from, to - from, kSightReach, hit)) return;
    if (IsPlayersView(hit) || CarStandsNear(point.Position())) continue;
    SpawnPoint = this->*slot.point;
    StartWayPonint = slot.firstWaypoint;
    return;
  }
}

bool CarSpawnScript::CarStandsNear(Vec3 point) {
  GetScene().FindComponents(cars_);
  for (const CarScript* car : cars_) {
    if (Distance(car->GetObject().Position(), point) < kSpawnClearance) return true;
  }
  return false;
}

Object* CarSpawnScript::GetRandomCar() {
  return (this->*kCars[Rt().random.Range(1, kCarCount + 1) - 1]).Get();
}

Object* CarSpawnScript::GetWayPointsObject(int startWaypoint) const {
  for (const SpawnSlot& slot : kSpawnSlots) {
    if (slot.firstWaypoint == startWaypoint) return (this->*slot.route).Get();
  }
  return Waypoints4.Get();
}

}  // namespace bt
