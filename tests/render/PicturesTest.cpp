#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/render/Pictures.h"

namespace bt {
namespace {

TEST(Pictures, EveryNameDrawsAShapeOnASeeThroughGround) {
  std::set<std::vector<uint8_t>> seen;
  for (const std::string& name : PictureNames()) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(IsPictureName(name));
    Picture p;
    ASSERT_TRUE(DrawPicture(name, p));
    ASSERT_GT(p.width, 0);
    ASSERT_EQ(p.rgba.size(), static_cast<size_t>(p.width) * p.height * 4);
    int opaque = 0, clear = 0;
    for (size_t i = 3; i < p.rgba.size(); i += 4) {
      opaque += p.rgba[i] > 200 ? 1 : 0;
      clear += p.rgba[i] < 10 ? 1 : 0;
    }
    EXPECT_GT(opaque, 0);
    // Icons are shapes, not squares; only the plain "White" fills everything.
    if (name != "White") {
      EXPECT_GT(clear, 0);
    }
    EXPECT_TRUE(seen.insert(p.rgba).second) << "looks like another picture";
  }
}

TEST(Pictures, WeaponsFaceRightWithTheGripLow) {
  // The weapon box reads left to right: stock or grip on the left, muzzle on the right.
  for (const char* name : {"Pistol", "AK", "M4"}) {
    SCOPED_TRACE(name);
    Picture p;
    ASSERT_TRUE(DrawPicture(name, p));
    auto solid = [&](int x, int y) { return (p.At(x, y) & 0xff) > 200; };
    int rightmost = 0, lowest = 0;
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) {
        if (!solid(x, y)) continue;
        rightmost = std::max(rightmost, x);
        lowest = std::max(lowest, y);
      }
    }
    EXPECT_GT(rightmost, p.width * 0.7);
    EXPECT_GT(lowest, p.height * 0.6);
    // The muzzle end is thin; the lowest point (grip or magazine) is not at the muzzle.
    bool lowAtMuzzle = false;
    for (int x = static_cast<int>(p.width * 0.9); x < p.width; ++x) lowAtMuzzle |= solid(x, lowest);
    EXPECT_FALSE(lowAtMuzzle);
  }
}

TEST(Pictures, UnknownNameDrawsNothing) {
  Picture p;
  p.width = 3;
  EXPECT_FALSE(DrawPicture("NoSuchPicture", p));
  EXPECT_EQ(p.width, 0);
  EXPECT_FALSE(IsPictureName("NoSuchPicture"));
}

}  // namespace
}  // namespace bt
