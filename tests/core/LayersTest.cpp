#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Layers.h"

namespace bt {
namespace {

// Layer numbers are handed out from process start (each test case runs in its
// own process under CTest).
TEST(Layers, NamesGetTheNextFreeNumber) {
  EXPECT_EQ(Layers::Find("Default"), 0);
  EXPECT_EQ(Layers::Index("Default"), 0);
  EXPECT_EQ(Layers::Find("AIVehicle"), -1);  // asking does not add it
  EXPECT_EQ(Layers::Index("AIVehicle"), 1);
  EXPECT_EQ(Layers::Index("Water"), 2);
  EXPECT_EQ(Layers::Index("AIVehicle"), 1);
  EXPECT_EQ(Layers::Find("Water"), 2);
  EXPECT_EQ(Layers::Name(2), "Water");
  EXPECT_EQ(Layers::Name(0), "Default");
  EXPECT_EQ(Layers::Name(32), "");
  EXPECT_EQ(Layers::Name(-1), "");
  EXPECT_EQ(Layers::Mask({"Default", "Water"}), 0b101u);
  EXPECT_EQ(Layers::Mask({}), 0u);
}

TEST(Layers, AFullTableRefusesNewNames) {
  int first = Layers::Index("Layer0");
  ASSERT_GT(first, 0);
  std::set<int> numbers{first};
  int named = 1;
  for (int i = 1; i < 40; ++i) {
    int n = Layers::Index("Layer" + std::to_string(i));
    if (n < 0) break;
    numbers.insert(n);
    ++named;
  }
  EXPECT_EQ(static_cast<int>(numbers.size()), named);  // every name its own number
  for (int i = 0; i < 32; ++i) EXPECT_FALSE(Layers::Name(i).empty()) << i;
  EXPECT_EQ(Layers::Index("OneTooMany"), -1);
  EXPECT_EQ(Layers::Find("OneTooMany"), -1);
  EXPECT_EQ(Layers::Mask({"OneTooMany"}), 0u);
  EXPECT_EQ(Layers::Mask({"Layer0", "OneTooMany"}), 1u << first);
}

}  // namespace
}  // namespace bt
