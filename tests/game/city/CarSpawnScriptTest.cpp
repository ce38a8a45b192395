// The traffic spawner: out of the player's sight only, one second apart for the
// first four cars and ten seconds after, never more than 11 counted, a limited
// number of redraws, and each car's route by its spawn point.

#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "game/city/CarSpawnScript.h"
#include "tests/game/city/CityWorld.h"

namespace bt::test {
namespace {

struct Spawner : CityWorld {
  CarSpawnScript* spawner = nullptr;
  Object* player = nullptr;
  std::vector<Object*> points;
  std::vector<Object*> routes;
  std::vector<Object*> templates;

  // The player in the middle, the four spawn points 30 m away on the diagonals
  // (each facing along the street), their routes (inactive until the spawner
  // starts) and seven car templates.
  void Build() {
    player = &CreateObject("PlayerTransform");
    player->SetTag("Player");
    auto& capsule = Add<CapsuleCollider>(*player);
    capsule.height = 1.8f;
    capsule.center = {0, 0.9f, 0};
    const Vec3 at[] = {{-30, 0, -30}, {-30, 0, 30}, {30, 0, 30}, {30, 0, -30}};
    for (int i = 0; i < 4; ++i) {
      Object& point = CreateObject("SpawnPos" + std::to_string(i + 1));
      point.SetPositionAndRotation(at[i], Quat::Euler(0, 90.0f * i, 0));
      points.push_back(&point);
      Object& route = MakeRoute("Waypoints" + std::to_string(i + 1), {at[i], at[i] * 2});
      route.SetActive(false);
      routes.push_back(&route);
    }
    for (int i = 0; i < 7; ++i) {
      Object& slot = CreateObject("Slot" + std::to_string(i + 1));
      Object& car = CreateObject("Car", &slot);
      car.SetTemplate(true);
      car.SetTag("AICars");
      // The driver stays off here: these tests look at what the spawner gives it.
      Add<SeekSteer>(car).SetEnabled(false);
      templates.push_back(&car);
    }
    Object& host = CreateObject("TrafficSpawner");
    spawner = &Add<CarSpawnScript>(host);
    Ref<Object> CarSpawnScript::*cars[] = {
        &CarSpawnScript::Car1, &CarSpawnScript::Car2, &CarSpawnScript::Car3, &CarSpawnScript::Car4,
        &CarSpawnScript::Car5, &CarSpawnScript::Car6, &CarSpawnScript::Car7};
    for (int i = 0; i < 7; ++i) spawner->*cars[i] = templates[static_cast<size_t>(i)];
    spawner->SpawnPos1 = points[0];
    spawner->SpawnPos2 = points[1];
    spawner->SpawnPos3 = points[2];
    spawner->SpawnPos4 = points[3];
    spawner->Waypoints1 = routes[0];
    spawner->Waypoints2 = routes[1];
    spawner->Waypoints3 = routes[2];
    spawner->Waypoints4 = routes[3];
  }

  // A wall just in front of spawn point i, across its sight line to the player.
  void HidePoint(int i) {
    Object& wall = CreateObject("Wall" + std::to_string(i + 1));
    wall.SetPosition(points[static_cast<size_t>(i)]->Position() * 0.8f + Vec3{0, 3, 0});
    Add<BoxCollider>(wall).size = {8, 8, 8};
  }
  void HideAll() {
    for (int i = 0; i < 4; ++i) HidePoint(i);
  }

  // A parked car, `ahead` metres in front of spawn point i.
  Object& ParkAt(int i, float ahead) {
    const Object& point = *points[static_cast<size_t>(i)];
    Object& car = CreateObject("Cars");
    car.SetPositionAndRotation(point.Position() + point.Forward() * ahead, point.Rotation());
    Add<RigidBody>(car).useGravity = false;
    Add<CarController>(car).SetEnabled(false);
    Add<BoxCollider>(CreateObject("CarCollider", &car)).size = {2, 1, 4.5f};
    CreateObject("Bomb", &car).SetActive(false);
    Add<CarScript>(car);
    return car;
  }

  int Cars() { return Count("Car(Clone)"); }
  std::vector<Object*> Copies() { return CurrentScene().FindAll("Car(Clone)"); }
  int PointOf(const Object& car) const {
    for (size_t i = 0; i < points.size(); ++i)
      if (Distance(car.Position(), points[i]->Position()) < 0.01f) return static_cast<int>(i);
    return -1;
  }
};

TEST_F(Spawner, TheFirstFourComeASecondApartThenOneEveryTenSeconds) {
  Build();
  HideAll();
  struct Check {
    float seconds;
    int cars;
  };
  const Check checks[] = {{0.9f, 0}, {1.1f, 1}, {1.9f, 1},  {2.1f, 2},  {3.1f, 3},
                          {4.1f, 4}, {5.1f, 5}, {14.8f, 5}, {15.2f, 6}, {25.2f, 7}};
  float now = 0;
  for (const Check& c : checks) {
    Seconds(c.seconds - now);
    now = c.seconds;
    EXPECT_EQ(Cars(), c.cars) << "at " << c.seconds << " s";
    EXPECT_EQ(CarSpawnScript::TotalCars, c.cars);
  }
}

TEST_F(Spawner, ADueSpawnWaitsWhileElevenAreCountedAndComesAsSoonAsThereIsRoom) {
  Build();
  HideAll();
  Frames(1);
  CarSpawnScript::TotalCars = 11;
  Seconds(2);
  EXPECT_EQ(Cars(), 0);
  EXPECT_TRUE(CarSpawnScript::SpawnCar) << "the spawn is due and waits";
  CarSpawnScript::TotalCars = 10;  // a car was removed
  Frames(1);
  EXPECT_EQ(Cars(), 1) << "at once, not at the next due time";
  EXPECT_EQ(CarSpawnScript::TotalCars, 11);
  EXPECT_FALSE(CarSpawnScript::SpawnCar);
}

// The cars counted before were in the old scene; a restart after the cap was
// reached would otherwise leave the city without traffic for good.
TEST_F(Spawner, TheCityStartsCountingFromNoCars) {
  Build();
  HideAll();
  CarSpawnScript::TotalCars = 11;
  Frames(1);
  EXPECT_EQ(CarSpawnScript::TotalCars, 0);
  Seconds(1.1f);
  EXPECT_EQ(Cars(), 1);
}

TEST_F(Spawner, StartFindsThePlayerAndOpensTheRoutes) {
  Build();
  Frames(1);
  EXPECT_EQ(CarSpawnScript::Player.Get(), player);
  for (Object* route : routes) EXPECT_TRUE(route->ActiveSelf()) << route->Name();
  EXPECT_FLOAT_EQ(spawner->SpawnTimer, 1 - 1.0f / 60);
}

// With every spawn point in the player's view the draw stops after eight
// redraws (nine draws in all): no car this time, and the game goes on.
TEST_F(Spawner, AllPointsInViewGiveUpAfterEightRedraws) {
  Build();
  Frames(1);
  spawner->SetEnabled(false);
  Random before = Rt().random;
  spawner->GetRandomSpawnPoint();
  EXPECT_FALSE(spawner->SpawnPoint);
  for (int i = 0; i < 1 + CarSpawnScript::kMaxRedraws; ++i) before.Range(1, 5);
  EXPECT_EQ(Rt().random.Range(0, 1 << 30), before.Range(0, 1 << 30)) << "exactly nine draws";

  spawner->SetEnabled(true);
  Seconds(3);
  EXPECT_EQ(Cars(), 0);
  EXPECT_EQ(CarSpawnScript::TotalCars, 0);
  EXPECT_FALSE(CarSpawnScript::SpawnCar) << "the attempt is over until the next due time";
}

// A copy put into or right behind a car standing at the spawn point would
// crash into it or wait for it: such a point is drawn again, as one in view.
TEST_F(Spawner, APointWithACarStandingNearIsDrawnAgain) {
  struct Case {
    float ahead;  // metres from the point to the parked car's middle
    bool used;
  };
  const Case cases[] = {{0, false}, {-4, false}, {9.5f, false}, {10.5f, true}, {-10.5f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ahead);
    NewScene();
    points.clear();
    routes.clear();
    templates.clear();
    Build();
    HideAll();
    for (int i = 1; i < 4; ++i) ParkAt(i, 3);
    ParkAt(0, c.ahead);
    Seconds(12);
    std::set<int> used;
    for (Object* car : Copies()) used.insert(PointOf(*car));
    if (c.used) {
      EXPECT_EQ(used, std::set<int>{0}) << "only the point with room";
    } else {
      EXPECT_EQ(Cars(), 0);
      EXPECT_FALSE(CarSpawnScript::SpawnCar) << "every point taken: no car this time";
    }
  }
}

TEST_F(Spawner, APointInPlainViewNeverGetsACar) {
  Build();
  HidePoint(1);
  HidePoint(2);
  HidePoint(3);
  Seconds(40);
  ASSERT_GE(Cars(), 6);
  std::set<int> used;
  for (Object* car : Copies()) used.insert(PointOf(*car));
  EXPECT_EQ(used.count(0), 0u) << "SpawnPos1 sees the player";
  EXPECT_EQ(used.count(-1), 0u) << "every car stands on a spawn point";
}

// A sight line that meets nothing within 150 m: no car, one draw, and the next
// attempt waits for the next due time.
TEST_F(Spawner, AClearSightLineGivesNoCarThisTime) {
  Build();
  Frames(1);
  player->GetComponent<CapsuleCollider>()->SetEnabled(false);
  spawner->SetEnabled(false);
  Random before = Rt().random;
  spawner->GetRandomSpawnPoint();
  EXPECT_FALSE(spawner->SpawnPoint);
  before.Range(1, 5);
  EXPECT_EQ(Rt().random.Range(0, 1 << 30), before.Range(0, 1 << 30)) << "one draw only";
  spawner->SetEnabled(true);
  Seconds(3);
  EXPECT_EQ(Cars(), 0);
  EXPECT_FALSE(CarSpawnScript::SpawnCar);
}

TEST_F(Spawner, EachSpawnPointGivesItsRouteAndFirstWaypoint) {
  Build();
  HideAll();
  Frames(1);
  EXPECT_EQ(spawner->GetWayPointsObject(26), routes[0]);
  EXPECT_EQ(spawner->GetWayPointsObject(10), routes[1]);
  EXPECT_EQ(spawner->GetWayPointsObject(1), routes[2]);
  EXPECT_EQ(spawner->GetWayPointsObject(2), routes[3]);
  for (int other : {0, 3, 25, -1})
    EXPECT_EQ(spawner->GetWayPointsObject(other), routes[3]) << other;

  const int first[] = {26, 10, 1, 2};
  Seconds(60);
  std::set<int> used;
  for (Object* car : Copies()) {
    const int p = PointOf(*car);
    ASSERT_GE(p, 0);
    used.insert(p);
    const SeekSteer& d = *car->GetComponent<SeekSteer>();
    EXPECT_EQ(d.StartWaypoint, first[p]);
    EXPECT_EQ(d.WaypointsObject.Get(), routes[static_cast<size_t>(p)]);
    EXPECT_LT(Angle(car->Rotation(), points[static_cast<size_t>(p)]->Rotation()), 0.01f);
    EXPECT_TRUE(car->ActiveInHierarchy());
    EXPECT_FALSE(car->IsTemplate());
  }
  EXPECT_EQ(used.size(), 4u) << "all four points came up";
}

TEST_F(Spawner, AnyOfTheSevenTemplatesComesUp) {
  Build();
  Frames(1);
  spawner->SetEnabled(false);
  std::set<Object*> drawn;
  for (int i = 0; i < 500; ++i) {
    Object* car = spawner->GetRandomCar();
    ASSERT_NE(car, nullptr);
    drawn.insert(car);
  }
  EXPECT_EQ(drawn, std::set<Object*>(templates.begin(), templates.end()));
}

TEST_F(Spawner, WithoutThePlayerTheSpawnerSaysSoAndStaysOff) {
  Build();
  player->SetName("Somebody");
  Seconds(3);
  EXPECT_FALSE(spawner->Enabled());
  EXPECT_EQ(Cars(), 0);
  EXPECT_EQ(LogCount(": no active object named \"PlayerTransform\"; switched off"), 1);
}

}  // namespace
}  // namespace bt::test
