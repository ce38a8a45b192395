// The city's traffic keeps moving: the real city with the player standing in
// the plaza where the game starts, the spawner and the drivers left to
// themselves for a minute and a half, over several seeds. Nothing stands in
// the cars' way there but other cars, so no car may stand for long.

#include <cstdio>
#include <map>
#include <string>

#include "engine/core/Runtime.h"
#include "game/city/CarSpawnScript.h"
#include "game/city/SeekSteer.h"
#include "tests/game/GameFixture.h"

namespace bt::test {
namespace {

constexpr float kLook = 0.5f;          // seconds between looks at the traffic
constexpr float kMoved = 0.5f;         // metres between two looks: the car drives
constexpr float kRecently = 10.0f;     // seconds: a car that drove this recently counts as moving
constexpr float kLongestWait = 20.0f;  // seconds a car may stand at a stretch
constexpr float kWatch = 90.0f;        // seconds of game time

// The builder's city coordinates (u east, v north, from the city's middle).
std::string Where(Vec3 p) {
  char text[48];
  std::snprintf(text, sizeof text, "(u %.1f, v %.1f)", p.x + 24, p.z + 85);
  return text;
}

struct Traffic {
  int cars = 0;           // traffic cars driving their routes at the end
  int moving = 0;         // of them, those that drove in the last kRecently seconds
  float longestWait = 0;  // the longest any car stood at a stretch
  std::string waiting;    // where the cars stood that waited too long
};

Traffic Watch(TestGame& game) {
  struct Seen {
    Vec3 at;
    float drove = 0;  // when it last drove
  };
  std::map<const Object*, Seen> seen;
  Traffic t;
  for (float now = kLook; now <= kWatch; now += kLook) {
    game.Seconds(kLook);
    std::map<const Object*, Seen> next;
    t.cars = 0;
    t.moving = 0;
    for (const SeekSteer* driver : game.CurrentScene().FindComponents<SeekSteer>()) {
      const Object& car = driver->GetObject();
      if (car.Name() != "Car(Clone)" || !driver->Drive) continue;
      auto it = seen.find(&car);
      Seen s = it != seen.end() ? it->second : Seen{car.Position(), now};
      if (Distance(s.at, car.Position()) > kMoved) s.drove = now;
      s.at = car.Position();
      next[&car] = s;
      const float stood = now - s.drove;
      ++t.cars;
      if (stood < kRecently) ++t.moving;
      if (stood > t.longestWait) t.longestWait = stood;
      if (stood > kLongestWait && stood <= kLongestWait + kLook)
        t.waiting += " " + Where(car.Position());
    }
    seen = std::move(next);
  }
  return t;
}

class TrafficFlow : public ::testing::TestWithParam<uint64_t> {};

TEST_P(TrafficFlow, CarsKeepMovingAndNoneStandsForLong) {
  TestGame::Options options;
  options.seed = GetParam();
  TestGame game(options);
  game.LoadScene("FreeRoam");
  const Traffic t = Watch(game);
  std::printf("seed %llu: %d traffic cars, %d moved in the last %.0f s, longest stand %.1f s\n",
              static_cast<unsigned long long>(GetParam()), t.cars, t.moving, kRecently,
              t.longestWait);
  // Eleven at most are counted; a crash far from the player takes two away.
  EXPECT_GE(t.cars, 8) << "the city filled with traffic";
  EXPECT_GE(t.moving * 4, t.cars * 3) << "most cars drove lately";
  EXPECT_LE(t.longestWait, kLongestWait) << "cars stood too long at" << t.waiting;
}

INSTANTIATE_TEST_SUITE_P(city, TrafficFlow, ::testing::Values(1, 2, 3, 4, 5, 6));

}  // namespace
}  // namespace bt::test
