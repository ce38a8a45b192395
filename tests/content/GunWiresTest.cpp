// The player's gun checks none of its wired references when it starts: the
// loader must refuse a scene that leaves any of them out.

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/scenefile/SceneFile.h"
#include "tests/content/SceneFixture.h"

namespace bt {
namespace {

// Searches depth first, an object's own components before its children, and returns a pointer into
// the caller's tree, so erasing through it edits that tree; null when no component matches.
nlohmann::json* FindGunScript(nlohmann::json& object) {
  // Asked first because operator[] on a mutable object would insert a missing key as null.
  if (object.contains("components")) {
    for (nlohmann::json& component : object["components"])
      if (component.value("type", "") == "GunScript") return &component;
  }
  if (object.contains("children")) {
    for (nlohmann::json& child : object["children"])
      if (nlohmann::json* found = FindGunScript(child)) return found;
  }
  return nullptr;
}

TEST(GunWires, TheLoaderRefusesTheCityWithoutAnyOfThem) {
  RegisterAllEngineComponents();
  const nlohmann::json city = ReadJsonFile(ScenePath("FreeRoam"));
  ASSERT_TRUE(city.is_object());
  for (const char* wire :
       {"Player", "RealGun", "Gun", "RealAK", "AK", "RealM4", "M4", "rightHandObj", "AimTarget",
        "Bullet", "PistolBulletsLocation", "AKBulletsLocation", "M4BulletsLocation", "AmmoText"}) {
    SCOPED_TRACE(wire);
    // A fresh copy each round, so exactly one wire is missing at a time.
    nlohmann::json stripped = city;
    nlohmann::json* gun = nullptr;
    for (nlohmann::json& root : stripped["objects"])
      if (!gun) gun = FindGunScript(root);
    ASSERT_NE(gun, nullptr);
    // Erasing by key returns the number removed: 1 proves the field was there to lose.
    ASSERT_EQ(gun->erase(wire), 1u) << "the city wires it";
    const SceneLoadResult r = ValidateSceneText(stripped.dump(), "FreeRoam.json");
    EXPECT_FALSE(r.ok);
    // The quotes around the name keep "AK" from matching an error about "AKBulletsLocation".
    EXPECT_NE(r.error.find("component GunScript, field \"" + std::string(wire) + "\""),
              std::string::npos)
        << r.error;
    EXPECT_NE(r.error.find("must be wired"), std::string::npos) << r.error;
  }
}

}  // namespace
}  // namespace bt
