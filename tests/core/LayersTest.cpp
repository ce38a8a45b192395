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
  // Exactly as many new names fit as there are free numbers (32 in all); the next is
  // refused and changes nothing.
  int free = 0;
  for (int i = 0; i < 32; ++i) free += Layers::Name(i).empty() ? 1 : 0;
  ASSERT_GT(free, 0);
  std::set<int> numbers;
  for (int i = 0; i < free; ++i) {
    const int n = Layers::Index("Layer" + std::to_string(i));
    EXPECT_TRUE(n > 0 && n < 32) << "Layer" << i << " got " << n;
    numbers.insert(n);
  }
  EXPECT_EQ(static_cast<int>(numbers.size()), free);  // every name its own number
  for (int i = 0; i < 32; ++i) EXPECT_FALSE(Layers::Name(i).empty()) << i;
  EXPECT_EQ(Layers::Index("OneTooMany"), -1);
  EXPECT_EQ(Layers::Find("OneTooMany"), -1);
  EXPECT_EQ(Layers::Mask({"OneTooMany"}), 0u);
  const int first = Layers::Find("Layer0");
  EXPECT_EQ(Layers::Mask({"Layer0", "OneTooMany"}), 1u << first);
  EXPECT_EQ(Layers::Find("Layer" + std::to_string(free - 1)), *numbers.rbegin());
}

}  // namespace
}  // namespace bt
