/*
 * Tests CheckContract in two directions. One suite loads each listed scene and turns every problem
 * line into a test failure; the other loads a new copy of FreeRoam for each case, damages it
 * through a Breakage and expects some problem line to contain a given fragment. Find and Field
 * hand out references into the loaded scene, so the damage stays in memory and the scene file is
 * untouched.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "tests/content/ContractCheck.h"
#include "tests/content/SceneFixture.h"

namespace bt {
namespace {

class Contract : public testing::TestWithParam<const char*> {};

// Every object the game needs is in the scene, named, tagged, layered and
// equipped as its contract says.
TEST_P(Contract, SceneHoldsEverythingItsContractLists) {
  nlohmann::json contract = ReadJsonFile(ContractPath(GetParam()));
  // A file that can't be opened reads as null and malformed JSON as a discarded value; neither is
  // an object, so both stop the test here.
  ASSERT_TRUE(contract.is_object()) << "cannot read " << ContractPath(GetParam());
  // A contract without a "scene" key yields an empty string and fails here too.
  ASSERT_EQ(contract.value("scene", ""), GetParam());
  LoadedScene loaded = LoadScene(GetParam());
  ASSERT_TRUE(loaded.result.ok) << loaded.result.error;
  for (const std::string& problem : CheckContract(*loaded.scene, contract))
    ADD_FAILURE() << problem;
}

// The scene name becomes the suffix of the test's name, so it must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Content, Contract, testing::Values("StartScreen", "FreeRoam"),
                         [](const auto& info) { return std::string(info.param); });

// The checker itself: a city broken in one place is reported in that place.
struct Breakage {
  const char* name;
  std::function<void(Scene&)> breakIt;
  const char* expected;  // a fragment of one of the problems
};

// googletest finds this overload by argument lookup and shows the case by its name when it prints
// the parameter.
void PrintTo(const Breakage& b, std::ostream* os) {
  *os << b.name;
}

Object& Find(Scene& scene, const char* path) {
  Object* o = scene.FindPath(path);
  EXPECT_NE(o, nullptr) << path;
  return *o;
}

// Returns a reference into the first component whose registered type name matches, so assigning to
// it changes the scene itself. When no component matches, the test is marked failed and the caller
// gets a static dummy to write to.
template <class V>
V& Field(Object& o, const char* type, const char* field) {
  for (const auto& c : o.Components()) {
    if (c->Type().name == type) return c->Type().Field(field)->Get<V>(*c);
  }
  ADD_FAILURE() << o.Name() << " has no " << type;
  static V none{};
  return none;
}

class BrokenCity : public testing::TestWithParam<Breakage> {};

TEST_P(BrokenCity, IsReportedWhereItBreaks) {
  nlohmann::json contract = ReadJsonFile(ContractPath("FreeRoam"));
  LoadedScene loaded = LoadScene("FreeRoam");
  ASSERT_TRUE(loaded.result.ok) << loaded.result.error;
  // Damage is done only once the load has succeeded, so a file that fails to load isn't taken for
  // a checker that misses a breakage.
  GetParam().breakIt(*loaded.scene);
  std::vector<std::string> problems = CheckContract(*loaded.scene, contract);
  bool seen = false;
  // One matching line is enough: other problems caused by the same damage don't fail the test.
  for (const std::string& p : problems)
    seen = seen || p.find(GetParam().expected) != std::string::npos;
  std::string all;
  for (const std::string& p : problems) all += "\n  " + p;
  EXPECT_TRUE(seen) << "expected a problem containing \"" << GetParam().expected
                    << "\"; got:" << all;
}

INSTANTIATE_TEST_SUITE_P(
    Content, BrokenCity,
    testing::Values(
        Breakage{"MarkerRenamed", [](Scene& s) { Find(s, "PlayerPos").SetName("PlayerMarker"); },
                 "PlayerPos: missing"},
        Breakage{"EntryAreaMadeSolid",
                 [](Scene& s) {
                   Field<bool>(Find(s, "Mission1Car/EnterArea"), "BoxCollider", "isTrigger") =
                       false;
                 },
                 "car \"Mission1Car\"/EnterArea: its collider must be a trigger"},
        Breakage{
            "GarageCarLosesItsBoxSize",
            [](Scene& s) {
              // The report gives the child by index, so the fragment says "child 0" and not
              // CarCollider.
              Field<Vec3>(Find(s, "Car1/CarCollider"), "BoxCollider", "size") = {2.2f, 1, 4.5f};
            },
            "Car1 child 0: box size"},
        Breakage{"SpawnPointInView",
                 [](Scene& s) {
                   Find(s, "SpawnPos1")
                       .SetPosition(Find(s, "PlayerTransform").Position() + Vec3{0, 0, 6});
                 },
                 "SpawnPos1: is in plain view of \"PlayerTransform\""},
        Breakage{"StartPointInsideItsPurchaseArea",
                 [](Scene& s) {
                   Find(s, "House2StartPosition").SetPosition(Find(s, "House 2").Position());
                 },
                 "House2StartPosition: the player standing here is inside the trigger \"House 2\""},
        Breakage{
            "StartPointInsideAWall",
            [](Scene& s) {
              Find(s, "House1StartPosition").SetPosition(Find(s, "Building 1/WingLeft").Position());
            },
            "House1StartPosition: the player standing here is inside the collider \"WingLeft\""},
        Breakage{"CarParkedIntoTheGarage",
                 [](Scene& s) {
                   Find(s, "Car2").SetPosition(Find(s, "Garage").Position() + Vec3{6, -3.5f, 0});
                 },
                 "car \"Car2\"/CarCollider: overlaps the collider of \"Garage\""},
        Breakage{"WaypointOffTheRoad",
                 [](Scene& s) {
                   Find(s, "Waypoints2/Waypoint3").SetPosition({-24, 0.1f, -85});
                 },
                 "Waypoints2: waypoint \"Waypoint3\""},
        Breakage{"PoliceCarNotFirst", [](Scene& s) { Find(s, "AI").Child(0)->SetParent(nullptr); },
                 "AI: the first clip player"},
        Breakage{"EngineSoundInTheScene",
                 [](Scene& s) { s.CreateObject("CarEngineAudio", &Find(s, "Mission1Car")); },
                 "car \"Mission1Car\": must not carry a child \"CarEngineAudio\""},
        Breakage{"PoliceCarWithoutDriver",
                 [](Scene& s) {
                   Component* driver = nullptr;
                   // The loop only remembers the component; removing it inside would change the
                   // list being walked.
                   for (const auto& c : Find(s, "CopCar").Components()) {
                     if (c->Type().name == "SeekSteer") driver = c.get();
                   }
                   // A failed assertion leaves only this lambda, and the test body still goes on
                   // to CheckContract.
                   ASSERT_NE(driver, nullptr);
                   s.Remove(*driver);
                 },
                 "car \"CopCar\": has no SeekSteer"},
        Breakage{"MissileWithoutTrigger",
                 [](Scene& s) {
                   // Clears the flag on every box collider of the missile, where Field would reach
                   // just the first, so none of its boxes remains a trigger.
                   for (const auto& c : Find(s, "Helicopter/Missile R").Components()) {
                     if (c->Type().name == "BoxCollider")
                       c->Type().Field("isTrigger")->Get<bool>(*c) = false;
                   }
                 },
                 "Missile R: has no trigger collider of its own"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bt
