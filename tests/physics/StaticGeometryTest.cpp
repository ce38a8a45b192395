#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/physics/PhysicsFixture.h"

namespace bt {
namespace {

// Static geometry laid out in the order it stands (a street of boxes in one
// line, a grid row by row) must not grow the broadphase's trees as deep as the
// street: every query and the first steps would walk them, at a cost growing with
// the square of the count. The depth is read when the colliders have just joined
// and after the steps that move them to the static tree.
TEST(StaticGeometryTest, BoxesInALineOrAGridKeepTheBroadphaseShallow) {
  constexpr int kBoxes = 4096;
  const int bound = 3 * static_cast<int>(std::log2(kBoxes));  // a balanced tree has 12 levels
  struct Layout {
    const char* name;
    Vec3 (*at)(int i);
  } const layouts[] = {
      {"line",
       [](int i) {
         return Vec3{2.0f * i, 0, 0};
       }},
      {"grid",
       [](int i) {
         return Vec3{2.0f * (i % 64), 0, 2.0f * (i / 64)};
       }},
      {"diagonal",
       [](int i) {
         return Vec3{2.0f * i, 1.0f * i, 2.0f * i};
       }},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    PhysicsScene world;
    for (int i = 0; i < kBoxes; ++i) {
      world.StaticBox("Box" + std::to_string(i), layout.at(i), Vec3::One());
    }
    world.Frames(2);
    EXPECT_LE(world.World().BroadphaseDepth(), bound);
    world.Frames(6);
    EXPECT_LE(world.World().BroadphaseDepth(), bound);
    EXPECT_GE(world.World().BroadphaseDepth(), static_cast<int>(std::log2(kBoxes)));
  }
}

}  // namespace
}  // namespace bt
