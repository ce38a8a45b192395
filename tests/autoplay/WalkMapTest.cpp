#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "app/autoplay/WalkMap.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/store/StoreBackend.h"

namespace bt::autoplay {
namespace {

// The bot's map of where one can walk, on a floor built in code.
class WalkMapTest : public ::testing::Test {
 protected:
  WalkMapTest() {
    rt_.log.SetQuiet(true);
    std::string error;
    EXPECT_TRUE(SetUpGame(rt_, GameConfig(), nullptr, &error)) << error;
    scene_ = &rt_.NewEmptyScene();
  }

  // A solid box from `lo` to `hi`, as the city's walls and posts are.
  Object& Solid(const std::string& name, Vec3 lo, Vec3 hi) {
    Object& o = scene_->CreateObject(name);
    o.SetPosition((lo + hi) * 0.5f);
    o.AddComponent<BoxCollider>()->size = hi - lo;
    return o;
  }

  std::vector<Vec3> Way(Vec3 from, Vec3 to, const Object* self = nullptr) {
    rt_.Frame(Runtime::kHeadlessFrame);  // bodies join the physics world
    map_.Build(*scene_, from, to, 0, self, 10);
    std::vector<Vec3> way;
    planned_ = map_.Plan(from, to, way);
    return way;
  }

  // Every point along the way (from `from`) lies where one can walk.
  bool Clear(Vec3 from, const std::vector<Vec3>& way) const {
    Vec3 a = from;
    for (const Vec3& b : way) {
      for (int k = 1; k <= 50; ++k) {
        if (!map_.Free(a + (b - a) * (static_cast<float>(k) / 50))) return false;
      }
      a = b;
    }
    return true;
  }

  static float Length(Vec3 from, const std::vector<Vec3>& way) {
    float length = 0;
    for (const Vec3& p : way) {
      length += Distance(from, p);
      from = p;
    }
    return length;
  }

  Runtime rt_;
  Scene* scene_ = nullptr;
  WalkMap map_;
  bool planned_ = false;
};

TEST_F(WalkMapTest, GoesRoundAWallInTheWay) {
  Solid("Wall", {-6, 0, 4.5f}, {6, 3, 5.5f});
  Vec3 from{0, 0, 0}, to{0, 0, 10};
  std::vector<Vec3> way = Way(from, to);
  ASSERT_TRUE(planned_);
  EXPECT_EQ(way.back(), to);
  EXPECT_TRUE(Clear(from, way));
  // Round one end of the wall, keeping clear of it: longer than straight on,
  // no further out than a couple of metres past the end.
  EXPECT_GT(Length(from, way), 2 * std::hypot(6.0f, 5.0f));
  EXPECT_LT(Length(from, way), 2 * std::hypot(8.0f, 5.0f) + 2);
}

TEST_F(WalkMapTest, AGoalInsideASolidIsReachedBesideIt) {
  Solid("Car", {4, 0, -1}, {6, 1.5f, 1});
  Vec3 from{-5, 0, 0}, to{5, 0, 0};
  std::vector<Vec3> way = Way(from, to);
  ASSERT_TRUE(planned_);
  EXPECT_TRUE(map_.Free(way.back()));
  EXPECT_LT(Distance(way.back(), Vec3{3, 0, 0}), 0.8f) << "at the side it came from";
}

TEST_F(WalkMapTest, NoWayIntoAClosedYard) {
  Solid("North", {-3, 0, 3}, {3, 3, 3.5f});
  Solid("South", {-3, 0, -3.5f}, {3, 3, -3});
  Solid("East", {3, 0, -3.5f}, {3.5f, 3, 3.5f});
  Solid("West", {-3.5f, 0, -3.5f}, {-3, 3, 3.5f});
  Way({-10, 0, 0}, {0, 0, 0});
  EXPECT_FALSE(planned_);
}

// A kerb is a step, a sign high up is walked under, the ground is walked on,
// traffic and pedestrians move out of the way by themselves, and the walker's
// own body is no obstacle: the way is straight on.
TEST_F(WalkMapTest, WhatDoesNotStandInTheWay) {
  Solid("Pavement", {-2, 0, 2}, {2, 0.1f, 3});
  Solid("Sign", {-2, 2.5f, 5}, {2, 3, 6});
  Solid("Terrain", {-50, -1, -50}, {50, 0, 50});
  Object& traffic = Solid("Car(Clone)", {-1, 0, 7}, {1, 1.5f, 9});
  traffic.AddComponent<RigidBody>();
  Object& walker = Solid("Audience", {-0.3f, 0, 11}, {0.3f, 1.8f, 11.6f});
  walker.AddComponent<RigidBody>();
  Object& self = Solid("PlayerTransform", {-0.3f, 0, -0.3f}, {0.3f, 1.8f, 0.3f});
  self.AddComponent<RigidBody>();
  Vec3 from{0, 0, 0}, to{0, 0, 15};
  std::vector<Vec3> way = Way(from, to, &self);
  ASSERT_TRUE(planned_);
  ASSERT_EQ(way.size(), 1u);
  EXPECT_EQ(way[0], to);
}

TEST_F(WalkMapTest, ABlockedSpotIsWalkedRoundUntilUnblocked) {
  Vec3 from{0, 0, 0}, to{0, 0, 10};
  std::vector<Vec3> way = Way(from, to);
  ASSERT_EQ(way.size(), 1u);
  map_.Block({0, 0, 5}, 1.5f);
  ASSERT_TRUE(map_.Plan(from, to, way));
  EXPECT_GT(way.size(), 1u);
  EXPECT_TRUE(Clear(from, way));
  map_.Unblock();
  ASSERT_TRUE(map_.Plan(from, to, way));
  EXPECT_EQ(way.size(), 1u);
}

}  // namespace
}  // namespace bt::autoplay
