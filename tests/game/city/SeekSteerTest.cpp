// The waypoint driver: its route from the first waypoint on, the heading that
// keeps its length, the waypoint test every half to whole second, stopping for
// what is in the way and setting off again, and the speed exchange of two
// traffic cars.

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "tests/game/city/CityWorld.h"

namespace bt::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

using SeekSteerTest = CityWorld;

// The names of a list of waypoints, in order.
std::vector<std::string> Names(const std::vector<Ref<Object>>& list) {
  std::vector<std::string> out;
  for (const Ref<Object>& r : list) out.push_back(r ? r->Name() : "none");
  return out;
}

std::vector<std::string> Numbers(std::initializer_list<int> numbers) {
  std::vector<std::string> out;
  for (int n : numbers) out.push_back("Waypoint" + std::to_string(n));
  return out;
}

TEST_F(SeekSteerTest, TheRouteBeginsAtTheFirstWaypointAndWrapsRound) {
  struct Case {
    int first;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {0, Numbers({0, 1, 2, 3, 4})},
      {2, Numbers({2, 3, 4, 0, 1})},
      {4, Numbers({4, 0, 1, 2, 3})},
  };
  std::vector<Object*> cars;
  for (size_t i = 0; i < std::size(cases); ++i) {
    Object& route =
        MakeRoute("Route" + std::to_string(i),
                  {{0, 0, 100}, {10, 0, 100}, {20, 0, 100}, {30, 0, 100}, {40, 0, 100}});
    cars.push_back(&MakeCar({float(i) * 50, 0, -50}, 0, &route, cases[i].first));
  }
  Frames(1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].first);
    const SeekSteer& d = Driver(*cars[i]);
    EXPECT_EQ(Names(d.Waypoints), cases[i].order);
    EXPECT_EQ(Names(d.StartWaypoints), Numbers({0, 1, 2, 3, 4})) << "the route's own order";
    EXPECT_EQ(d.CurrentWaypoint, 5) << "filled once each";
    EXPECT_EQ(d.targetwaypoint, 0);
    EXPECT_TRUE(d.Drive);
    EXPECT_TRUE(d.CanDrive);
    EXPECT_GE(d.Speed, 0.5f);
    EXPECT_LE(d.Speed, 0.7f);
    EXPECT_EQ(d.xform.Get(), cars[i]);
    EXPECT_EQ(d.Vehicle.Get(), cars[i]);
  }
}

// A car on a square route, started at waypoint 2 of 4: it drives 2, 3, 0, 1;
// then with loop it starts the lap again, without it it stops steering.
TEST_F(SeekSteerTest, ALapFromWaypointKEndsOrStartsAgain) {
  for (bool loop : {false, true}) {
    SCOPED_TRACE(loop ? "loop" : "no loop");
    NewScene();
    Object& route = MakeRoute("Route", {{0, 0, 0}, {0, 0, 20}, {20, 0, 20}, {20, 0, 0}});
    Object& car = MakeCar({12, 0, 20}, 90, &route, 2);
    SeekSteer& d = Driver(car);
    d.loop = loop;
    d.damping = 1;
    d.waypointRadius = 3;
    std::vector<std::string> visited;
    for (int f = 0; f < 60 * 120 && visited.size() < 6; ++f) {
      Frames(1);
      if (!d.Enabled()) break;
      const std::string target = d.Waypoints[static_cast<size_t>(d.targetwaypoint)]->Name();
      if (visited.empty() || visited.back() != target) visited.push_back(target);
    }
    if (loop) {
      EXPECT_EQ(visited, Numbers({2, 3, 0, 1, 2, 3}));
      EXPECT_TRUE(d.Enabled());
    } else {
      EXPECT_EQ(visited, Numbers({2, 3, 0, 1}));
      EXPECT_FALSE(d.Enabled()) << "the route is done";
      EXPECT_EQ(d.targetwaypoint, 0);
      const Vec3 stood = car.Position();
      Frames(60);
      EXPECT_EQ(car.Position(), stood) << "the car stands";
    }
  }
}

TEST_F(SeekSteerTest, TheHeadingBlendsTowardTheWaypointAndKeepsItsLength) {
  Object& route = MakeRoute("Route", {{10, 0, 0}});
  Object& car = MakeCar({0, 0, 0}, 0, &route);
  Frames(1);
  SeekSteer& d = Driver(car);
  // The first frame: from the car's forward toward the waypoint by damping × dt.
  const Vec3 heading = Lerp(Vec3::Forward(), Vec3{10, 0, 0}, 0.1f * kFrame);
  EXPECT_NEAR(d.currentHeading.x, heading.x, 1e-5f);
  EXPECT_NEAR(d.currentHeading.z, heading.z, 1e-5f);
  const Vec3 moved = heading * (kFrame * d.Speed / 1.5f);
  EXPECT_NEAR(car.Position().x, moved.x, 1e-5f);
  EXPECT_NEAR(car.Position().z, moved.z, 1e-5f);
  EXPECT_GT(Dot(car.Forward(), heading.Normalized()), 0.9999f) << "faces along its heading";
}

// With a heading that follows at once, the speed is the distance to the
// waypoint times Speed / 1.5: fast far from it, slow close to it.
TEST_F(SeekSteerTest, TheCarSlowsAsItClosesInOnTheWaypoint) {
  const float distances[] = {24, 12, 6, 2};
  std::vector<Object*> cars;
  for (size_t i = 0; i < std::size(distances); ++i) {
    const float x = float(i) * 50;
    Object& route = MakeRoute("Route" + std::to_string(i), {{x, 0, distances[i]}});
    cars.push_back(&MakeCar({x, 0, 0}, 0, &route));
    Driver(*cars.back()).damping = 1 / kFrame;
  }
  Frames(1);
  for (size_t i = 0; i < std::size(distances); ++i) {
    SCOPED_TRACE(distances[i]);
    const SeekSteer& d = Driver(*cars[i]);
    const float step = cars[i]->Position().z;
    EXPECT_NEAR(step / kFrame, distances[i] * d.Speed / 1.5f, 1e-3f) << "metres per second";
  }
}

// The waypoint counts only when the test runs: first after half a second, then
// every 0.5 to 1 s, so a car standing on it keeps it as target until then.
TEST_F(SeekSteerTest, TheWaypointTestRunsEveryHalfToWholeSecond) {
  Object& route = MakeRoute("Route", {{0, 0, 1}, {0, 0, 500}, {0, 0, 1000}});
  Object& car = MakeCar({0, 0, 0}, 0, &route);
  SeekSteer& d = Driver(car);
  d.waypointRadius = 2000;  // every test finds the waypoint reached
  Frames(1);
  EXPECT_FLOAT_EQ(d.CalculateTimer, 0.5f - kFrame);
  Frames(29);
  EXPECT_EQ(d.targetwaypoint, 0) << "half a second has not passed";
  Frames(3);
  EXPECT_EQ(d.targetwaypoint, 1);
  const float next = d.CalculateTimer;
  EXPECT_GE(next, 0.5f - 3 * kFrame);
  EXPECT_LE(next, 1.0f);
  // The next test comes when that interval has run out.
  const int wait = static_cast<int>(std::ceil(next / kFrame));
  Frames(wait - 1);
  EXPECT_EQ(d.targetwaypoint, 1);
  Frames(3);
  EXPECT_EQ(d.targetwaypoint, 2);
}

// Each thing that stops a car, and its flag.
TEST_F(SeekSteerTest, ACarStopsForThePlayerItsVehicleAreaAndOtherCars) {
  struct Case {
    const char* tag;
    SeekSteer::Blocker flag;
  };
  const Case cases[] = {
      {"PlayerArea", SeekSteer::kPlayerArea},
      {"Player", SeekSteer::kPlayer},
      {"PlayerCar", SeekSteer::kPlayerCar},
      {"AICars", SeekSteer::kAICar},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    NewScene();
    Object& route = MakeRoute("Route", {{0, 0, 100}});
    Object& car = MakeCar({0, 0, 0}, 0, &route);
    Frames(2);
    ASSERT_TRUE(Driver(car).CanDrive);
    const Vec3 at = car.Position();
    MakeBlocker(c.tag, at + Vec3{0, 0, 4});
    Frames(3);
    const SeekSteer& d = Driver(car);
    EXPECT_FALSE(d.CanDrive);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(d.InArea[static_cast<size_t>(i)], i == c.flag) << i;
    EXPECT_FALSE(car.FindChild("Wheels")->GetComponent<RotateWheels>()->Enabled());
    EXPECT_EQ(Body(car).Velocity(), Vec3::Zero());
    EXPECT_EQ(Body(car).drag, 5);
    EXPECT_EQ(Body(car).angularDrag, 5);
    const Vec3 stopped = car.Position();
    Frames(60);
    EXPECT_EQ(car.Position(), stopped) << "it stands while the contact lasts";
    EXPECT_FALSE(Script(car).StartDriveTimer);
    EXPECT_LT(Distance(stopped, at), 0.5f);
  }
}

TEST_F(SeekSteerTest, ANeighbourWithoutATagOfTheListDoesNotStopIt) {
  Object& route = MakeRoute("Route", {{0, 0, 100}});
  Object& car = MakeCar({0, 0, 0}, 0, &route);
  Frames(2);
  MakeBlocker("Untagged", car.Position() + Vec3{0, 0, 4});
  Frames(3);
  EXPECT_TRUE(Driver(car).CanDrive);
  EXPECT_EQ(Driver(car).damping, 1) << "every contact sets the turn rate";
}

// Stopped for the player; the player leaves while the car still rolls: the
// restart is asked for only once it has come to rest, and the car's CarScript
// sets it off 0.5 to 1 s later.
TEST_F(SeekSteerTest, TheCarSetsOffOnlyAfterTheContactEndedAndItCameToRest) {
  Object& route = MakeRoute("Route", {{0, 0, 100}});
  Object& car = MakeCar({0, 0, 0}, 0, &route);
  Frames(2);
  Object& player = MakeBlocker("Player", car.Position() + Vec3{0, 0, 4});
  Frames(3);
  ASSERT_FALSE(Driver(car).CanDrive);
  Frames(30);
  EXPECT_FALSE(Script(car).StartDriveTimer) << "not while the player stands there";

  player.SetPosition({100, 0, -100});
  Body(car).SetVelocity({0, 0, -3});  // pushed, it is still rolling back
  Frames(3);
  EXPECT_FALSE(Driver(car).InArea[SeekSteer::kPlayer]) << "the contact ended";
  EXPECT_FALSE(Driver(car).CanDrive) << "leaving is not a restart by itself";
  int framesToRest = 0;
  while (Body(car).Velocity().Length() >= 1 && framesToRest < 600) {
    EXPECT_FALSE(Script(car).StartDriveTimer)
        << "still rolling at " << Body(car).Velocity().Length();
    Frames(1);
    ++framesToRest;
  }
  Frames(1);
  ASSERT_TRUE(Script(car).StartDriveTimer) << "asked once at rest";
  EXPECT_GE(Script(car).DriveTimer, 0.5f - 2 * kFrame);
  EXPECT_LE(Script(car).DriveTimer, 1.0f);
  EXPECT_FALSE(Driver(car).CanDrive);

  Seconds(1.1f);
  EXPECT_TRUE(Driver(car).CanDrive) << "set off by its CarScript";
  EXPECT_TRUE(car.FindChild("Wheels")->GetComponent<RotateWheels>()->Enabled());
  const float z = car.Position().z;
  Frames(30);
  EXPECT_GT(car.Position().z, z + 0.1f) << "drives on";
}

// The speed exchange of two traffic cars, played through the contact
// notification many times (the coin r and the amounts are random): each case
// lists what may happen to this car's and the other's speed factor.
TEST_F(SeekSteerTest, TrafficCarsExchangeSpeedWithinTheirBounds) {
  enum Outcome { kNone = 1, kThisSlower = 2, kOtherFaster = 4 };
  struct Case {
    const char* what;
    float self, other;
    const char* otherCollider;  // the name of the collider that touched
    bool otherHasDriver;
    int allowed;
    int seen;  // outcomes that must each come up at least once
  };
  const Case cases[] = {
      {"both may change", 0.6f, 0.8f, "CarCollider", true, kThisSlower | kOtherFaster,
       kThisSlower | kOtherFaster},
      {"this one is at 0.5: only the other speeds up", 0.5f, 0.8f, "CarCollider", true,
       kOtherFaster, kOtherFaster},
      {"the other is above 1: only this one slows", 0.6f, 1.2f, "CarCollider", true, kThisSlower,
       kThisSlower},
      {"neither may change", 0.5f, 1.2f, "CarCollider", true, kNone, kNone},
      {"another collider of that car", 0.6f, 0.8f, "Wheel Colliders", true, kNone | kThisSlower,
       kNone | kThisSlower},
      {"a car without a driver (a wreck, a parked car)", 0.6f, 0.8f, "CarCollider", false,
       kNone | kThisSlower, kNone | kThisSlower},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewScene();
    Object& route = MakeRoute("Route", {{0, 0, 100}});
    Object& car = MakeCar({0, 0, 0}, 0, &route);
    // The other car, far away: only the notification played here reaches it.
    Object& other = CreateObject("Car(Clone)");
    other.SetTag("AICars");
    other.SetPosition({500, 0, 500});
    SeekSteer* theirs = c.otherHasDriver ? &Add<SeekSteer>(other) : nullptr;
    if (theirs) theirs->SetEnabled(false);
    Object& part = CreateObject(c.otherCollider, &other);
    part.SetTag("AICars");
    Collider& touched = Add<BoxCollider>(part);
    Frames(1);
    SeekSteer& d = Driver(car);
    int seen = 0;
    for (int i = 0; i < 60; ++i) {
      d.Speed = c.self;
      if (theirs) theirs->Speed = c.other;
      d.InArea = {};
      d.OnTriggerEnter(touched);
      ASSERT_FALSE(d.CanDrive);
      ASSERT_TRUE(d.InArea[SeekSteer::kAICar]);
      const float dSelf = d.Speed - c.self;
      const float dOther = theirs ? theirs->Speed - c.other : 0;
      int outcome = 0;
      if (dSelf == 0 && dOther == 0) outcome = kNone;
      if (dSelf < 0 && dOther == 0 && dSelf >= -0.3f - 1e-6f && dSelf <= -0.15f + 1e-6f)
        outcome = kThisSlower;
      if (dSelf == 0 && dOther > 0 && dOther >= 0.15f - 1e-6f && dOther <= 0.3f + 1e-6f)
        outcome = kOtherFaster;
      ASSERT_NE(outcome & c.allowed, 0) << "this " << dSelf << ", other " << dOther;
      seen |= outcome;
      EXPECT_EQ(d.damping, d.Speed <= 1 ? 1 : 2);
    }
    EXPECT_EQ(seen & c.seen, c.seen);
  }
}

// One contact can take a factor just above 0.5 down to about 0.2, not lower;
// a car above 1 afterwards turns twice as fast.
TEST_F(SeekSteerTest, OneContactSlowsToNoLessThanAboutAFifthAndFastCarsTurnFaster) {
  Object& route = MakeRoute("Route", {{0, 0, 100}});
  Object& car = MakeCar({0, 0, 0}, 0, &route);
  Object& wall = CreateObject("Wheel Colliders");
  wall.SetTag("AICars");
  wall.SetPosition({500, 0, 500});
  Collider& touched = Add<BoxCollider>(wall);
  Frames(1);
  SeekSteer& d = Driver(car);
  float lowest = 1;
  for (int i = 0; i < 100; ++i) {
    d.Speed = 0.51f;
    d.OnTriggerEnter(touched);
    lowest = std::min(lowest, d.Speed);
  }
  EXPECT_GE(lowest, 0.21f - 1e-6f);
  EXPECT_LT(lowest, 0.51f);

  d.Speed = 1.4f;
  Object& person = CreateObject("Walker");
  Collider& stranger = Add<BoxCollider>(person);
  d.OnTriggerEnter(stranger);
  EXPECT_EQ(d.damping, 2);
}

// Leaving the only thing in the way clears its flag after the restart test,
// so that leave asks for nothing; a leave while the flag was already clear
// asks for a restart at once (and lets the car move).
TEST_F(SeekSteerTest, ALeaveAsksForARestartOnlyWhenNothingWasInTheWay) {
  Object& route = MakeRoute("Route", {{0, 0, 100}});
  Object& car = MakeCar({0, 0, 0}, 0, &route);
  Object& player = CreateObject("PlayerTransform");
  player.SetTag("Player");
  player.SetPosition({500, 0, 500});
  Collider& capsule = Add<CapsuleCollider>(player);
  Frames(1);
  SeekSteer& d = Driver(car);
  d.OnTriggerEnter(capsule);
  ASSERT_TRUE(d.InArea[SeekSteer::kPlayer]);
  d.OnTriggerLeave(capsule);
  EXPECT_FALSE(d.InArea[SeekSteer::kPlayer]);
  EXPECT_FALSE(Script(car).StartDriveTimer);
  EXPECT_FALSE(d.CanDrive);

  d.OnTriggerLeave(capsule);  // a second leave: nothing was in the way any more
  EXPECT_TRUE(Script(car).StartDriveTimer);
  EXPECT_GE(Script(car).DriveTimer, 0.5f);
  EXPECT_LE(Script(car).DriveTimer, 1.5f);
  EXPECT_TRUE(d.CanDrive);
}

// Two cars that each stopped for the other would stand for good: the second
// does not stop for one already waiting for it, and drives on out of its way.
TEST_F(SeekSteerTest, ACarDoesNotStopForOneThatWaitsForIt) {
  Object& route = MakeRoute("Route", {{0, 0, 100}});
  Object& first = MakeCar({0, 0, 0}, 0, &route);
  Object& second = MakeCar({50, 0, 0}, 0, &route);
  Frames(1);
  Collider& firstBody = *first.FindChild("CarCollider")->GetComponent<BoxCollider>();
  Collider& secondBody = *second.FindChild("CarCollider")->GetComponent<BoxCollider>();
  Driver(first).OnTriggerEnter(secondBody);
  ASSERT_FALSE(Driver(first).CanDrive);
  Driver(second).OnTriggerEnter(firstBody);
  EXPECT_TRUE(Driver(second).CanDrive) << "it drives on";
  EXPECT_FALSE(Driver(second).InArea[SeekSteer::kAICar]);

  // Once the second is out of its way, the first may stop the second again later.
  Driver(first).OnTriggerLeave(secondBody);
  Driver(second).OnTriggerEnter(firstBody);
  EXPECT_FALSE(Driver(second).CanDrive);
}

// What stands in the way may change its tag before it leaves: the player gets
// out of the car in front (or it burns out), or takes the traffic car in front
// and drives off in it. The flag its tag set on the way in goes when it leaves,
// whether it drives away or is removed, and the car sets off again.
TEST_F(SeekSteerTest, ACarSetsOffWhenWhatStoppedItLeavesUnderAnotherTag) {
  struct Case {
    const char* in;
    const char* out;
    SeekSteer::Blocker flag;
    bool removed;
  };
  const Case cases[] = {
      {"PlayerCar", "AICars", SeekSteer::kPlayerCar, false},
      {"PlayerCar", "AICars", SeekSteer::kPlayerCar, true},
      {"AICars", "PlayerCar", SeekSteer::kAICar, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.in) + " -> " + c.out + (c.removed ? ", removed" : ", drives off"));
    NewScene();
    Object& route = MakeRoute("Route", {{0, 0, 100}});
    Object& car = MakeCar({0, 0, 0}, 0, &route);
    Frames(2);
    Object& blocker = MakeBlocker(c.in, car.Position() + Vec3{0, 0, 4});
    Frames(3);
    ASSERT_TRUE(Driver(car).InArea[c.flag]);
    blocker.SetTag(c.out);
    Frames(30);
    if (c.removed) {
      CurrentScene().Remove(blocker);
    } else {
      blocker.SetPosition({100, 0, -100});
    }
    Frames(3);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(Driver(car).InArea[static_cast<size_t>(i)]) << i;
    Seconds(1.2f);
    EXPECT_TRUE(Driver(car).CanDrive) << "set off again";
  }
}

// Two things in the way with the same flag: the first to leave under another
// tag does not clear what the second still holds.
TEST_F(SeekSteerTest, AFlagStaysWhileSomethingElseStillHoldsIt) {
  Object& route = MakeRoute("Route", {{0, 0, 100}});
  Object& car = MakeCar({0, 0, 0}, 0, &route);
  Frames(2);
  Object& first = MakeBlocker("PlayerCar", car.Position() + Vec3{-1, 0, 4});
  MakeBlocker("PlayerCar", car.Position() + Vec3{1, 0, 4});
  Frames(3);
  first.SetTag("AICars");
  first.SetPosition({100, 0, -100});
  Frames(3);
  EXPECT_TRUE(Driver(car).InArea[SeekSteer::kPlayerCar]);
  Seconds(2);
  EXPECT_FALSE(Driver(car).CanDrive);
}

// Head on in two lanes 2.5 m apart, each car's area reaches the other's body:
// one waits, the other passes, then the first sets off again.
TEST_F(SeekSteerTest, TwoCarsMeetingHeadOnPassEachOther) {
  Object& north = MakeRoute("North", {{0, 0, 200}});
  Object& south = MakeRoute("South", {{2.5f, 0, -200}});
  Object& a = MakeCar({0, 0, 0}, 0, &north);
  Object& b = MakeCar({2.5f, 0, 40}, 180, &south);
  Driver(a).damping = Driver(b).damping = 1;
  Seconds(40);
  EXPECT_GT(a.Position().z, 45) << "past the other";
  EXPECT_LT(b.Position().z, -5) << "past the other";
  EXPECT_TRUE(Driver(a).CanDrive);
  EXPECT_TRUE(Driver(b).CanDrive);
}

TEST_F(SeekSteerTest, ACarWithoutARouteSaysSoAndStaysParked) {
  Object& car = MakeCar({0, 0, 0}, 0, nullptr);
  Frames(3);
  EXPECT_FALSE(Driver(car).Enabled());
  EXPECT_FALSE(Driver(car).Drive);
  EXPECT_EQ(car.Position(), Vec3::Zero());
  EXPECT_EQ(LogCount("SeekSteer on \"Car(Clone)\": no route"), 1);
}

TEST_F(SeekSteerTest, AFirstWaypointOutsideTheRouteSaysSo) {
  Object& route = MakeRoute("Route", {{0, 0, 10}, {0, 0, 20}});
  Object& car = MakeCar({0, 0, 0}, 0, &route, 2);
  Frames(3);
  EXPECT_FALSE(Driver(car).Enabled());
  EXPECT_EQ(LogCount(": a StartWaypoint outside its route; switched off"), 1);
}

// A parked car's driver is off: never started, it ignores what comes by.
TEST_F(SeekSteerTest, ADriverThatStaysOffIgnoresContacts) {
  Object& route = MakeRoute("Route", {{0, 0, 100}});
  Object& car = MakeCar({0, 0, 0}, 0, &route);
  Driver(car).SetEnabled(false);
  Frames(2);
  MakeBlocker("Player", car.Position() + Vec3{0, 0, 4});
  Frames(3);
  EXPECT_FALSE(Driver(car).Drive);
  EXPECT_FALSE(Driver(car).InArea[SeekSteer::kPlayer]);
  EXPECT_EQ(Body(car).drag, 0) << "not stopped: it never drove";
}

}  // namespace
}  // namespace bt::test
