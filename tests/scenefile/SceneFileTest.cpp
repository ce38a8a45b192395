/*
 * Loads good scene files and compares the objects that come out with what the text says. Two texts
 * serve most tests: kCity covers hierarchy, fields, references and a template, and kCopies covers
 * entries that copy others. The fixture gives each test an empty scene, and the tests reach
 * objects by path through Get. Further tests compare loading before and after the scene starts,
 * validation with loading, and reading from disk with reading from text.
 */
#include "engine/scenefile/SceneFile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "tests/ScratchDir.h"
#include "tests/scenefile/TestComponents.h"

namespace bt {
namespace {

using test::DerivedProbe;
using test::Gadget;
using test::Wiring;

// Player and its hand, a wiring that references forward and by path, a route,
// and a car template whose references point inside itself.
const char* const kCity = R"({
  "scene": "Test",
  // Comments are allowed.
  "objects": [
    { "name": "Player", "tag": "Player", "layer": "TestPlayerLayer",
      "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
      "components": [
        { "type": "TestGadget", "flag": true, "count": -7, "speed": 2.5, "label": "hi",
          "offset": [1, 2], "size": [3, 4, 5], "tint": [0.5, 0.25, 1], "clip": "click",
          "picture": "sky", "target": "Route/WP2", "weights": [1, 2.5],
          "names": ["a", "b"], "points": [[1, 2, 3]] } ],
      "children": [
        { "name": "Hand", "active": false, "position": [0, 0, 1],
          "components": [ { "type": "TestDerivedProbe", "level": 3 } ] } ] },
    { "name": "Brain",
      "components": [
        { "type": "TestWiring", "enabled": false, "player": "Player", "gadget": "Player",
          "probe": "Player/Hand", "route": ["Route/WP1", "Route/WP2", null],
          "gadgets": ["Player", "CarTemplate/Body"] } ] },
    { "name": "Route", "children": [ { "name": "WP1" }, { "name": "WP2", "position": [0, 0, 5] } ] },
    { "name": "CarTemplate", "template": true, "layer": "TestCarLayer",
      "components": [
        { "type": "TestWiring", "player": "Player", "gadget": "CarTemplate/Body",
          "route": ["CarTemplate/Body", "Route/WP1"] } ],
      "children": [
        { "name": "Body", "components": [ { "type": "TestGadget", "target": "CarTemplate" } ] } ] }
  ] })";

// Compares with a small tolerance, because angles and positions that pass through a rotation pick
// up rounding errors. Plain field values are compared exactly or with EXPECT_FLOAT_EQ instead.
void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class SceneFileTest : public ::testing::Test {
 protected:
  void SetUp() override { test::RegisterTestComponents(); }

  // Finds by path, which also reaches templates and inactive objects, while scene.Find passes
  // templates over. It uses EXPECT because gtest's ASSERT macros return without a value and so do
  // not compile in a function that returns one.
  Object& Get(const char* path) {
    Object* o = scene.FindPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }

  Runtime rt;
  // Declared after the runtime it is built on, so it is made later and destroyed earlier. Its name
  // has to equal the "scene" value of the texts, or the load is refused.
  Scene scene{rt, "Test"};
};

TEST_F(SceneFileTest, BuildsHierarchyFlagsAndPoses) {
  SceneLoadResult r = LoadSceneText(scene, kCity, "city.json");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.sceneName, "Test");
  // Player, Hand, Brain, Route, WP1, WP2, CarTemplate and Body: inactive objects and templates
  // count too.
  EXPECT_EQ(r.objectCount, 8u);
  EXPECT_EQ(scene.ObjectCount(), 8u);
  EXPECT_FALSE(scene.Started());

  // Roots and children keep the order of the file, which the index checks below rely on.
  ASSERT_EQ(scene.Roots().size(), 4u);
  EXPECT_EQ(scene.Roots()[0]->Name(), "Player");
  EXPECT_EQ(scene.Roots()[3]->Name(), "CarTemplate");
  Object& route = Get("Route");
  ASSERT_EQ(route.ChildCount(), 2);
  EXPECT_EQ(route.Child(0)->Name(), "WP1");
  EXPECT_EQ(route.Child(1)->Name(), "WP2");

  Object& player = Get("Player");
  EXPECT_EQ(player.Tag(), "Player");
  EXPECT_EQ(Get("Route").Tag(), "Untagged");
  EXPECT_EQ(player.Layer(), Layers::Find("TestPlayerLayer"));
  // Rules out both 0, the default layer, and -1, which Find gives for an unknown name. Without
  // this the line above could pass with the layer never set.
  EXPECT_GT(player.Layer(), 0);
  EXPECT_EQ(Get("Route").Layer(), 0);
  EXPECT_EQ(scene.FindWithTag("Player"), &player);

  Object& hand = Get("Player/Hand");
  EXPECT_TRUE(player.ActiveInHierarchy());
  EXPECT_FALSE(hand.ActiveSelf());
  EXPECT_FALSE(hand.ActiveInHierarchy());
  Object& car = Get("CarTemplate");
  EXPECT_TRUE(car.IsTemplate());
  // A template keeps its own active flag. It is out of play because it is a template, so
  // ActiveInHierarchy is false although nothing switched it off.
  EXPECT_TRUE(car.ActiveSelf());
  EXPECT_FALSE(car.ActiveInHierarchy());
  EXPECT_EQ(scene.Find("CarTemplate"), nullptr);

  ExpectNear(player.LocalPosition(), {1, 2, 3});
  ExpectNear(player.LocalEulerAngles(), {0, 90, 0});
  ExpectNear(player.Scale(), {2, 2, 2});
  ExpectNear(Get("Route").Scale(), {1, 1, 1});
  // Local to the parent: turned 90 degrees, the parent's forward is world +x.
  ExpectNear(hand.LocalPosition(), {0, 0, 1});
  // The offset (0, 0, 1) turns to (1, 0, 0), and added to the parent's (1, 2, 3) gives (2, 2, 3).
  // The parent's scale of 2 does not stretch the offset, or x would be 3.
  ExpectNear(hand.Position(), {2, 2, 3});
}

TEST_F(SceneFileTest, SetsFieldsAndReferencesForwardAndByPath) {
  SceneLoadResult r = LoadSceneText(scene, kCity, "city.json");
  ASSERT_TRUE(r.ok) << r.error;
  Object& player = Get("Player");
  Object& wp1 = Get("Route/WP1");
  Object& wp2 = Get("Route/WP2");

  auto* g = player.GetComponent<Gadget>();
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(g->flag);
  EXPECT_EQ(g->count, -7);
  EXPECT_FLOAT_EQ(g->speed, 2.5f);
  EXPECT_EQ(g->label, "hi");
  EXPECT_EQ(g->offset, (Vec2{1, 2}));
  EXPECT_EQ(g->size, (Vec3{3, 4, 5}));
  // The file gives three numbers for the colour, and the fourth, alpha, comes out as 1.
  EXPECT_EQ(g->tint, (Color{0.5f, 0.25f, 1, 1}));
  EXPECT_EQ(g->clip.name, "click");
  EXPECT_EQ(g->picture.name, "sky");
  EXPECT_EQ(g->target.Get(), &wp2);  // Route comes later in the file
  EXPECT_EQ(g->weights, (std::vector<float>{1, 2.5f}));
  EXPECT_EQ(g->names, (std::vector<std::string>{"a", "b"}));
  ASSERT_EQ(g->points.size(), 1u);
  EXPECT_EQ(g->points[0], (Vec3{1, 2, 3}));
  // Unset fields keep the class's defaults.
  auto* body = Get("CarTemplate/Body").GetComponent<Gadget>();
  EXPECT_EQ(body->label, "default");
  EXPECT_EQ(body->count, 0);

  auto* w = Get("Brain").GetComponent<Wiring>();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->Enabled());
  EXPECT_EQ(w->player.Get(), &player);
  // The file names an object, "Player", but the field holds a component, so the loader looks up
  // the gadget on that object. It must be the very same instance, not an equal one.
  EXPECT_EQ(w->gadget.Get(), g);
  // A base-class reference takes the derived component.
  EXPECT_EQ(w->probe.Get(), Get("Player/Hand").GetComponent<DerivedProbe>());
  EXPECT_EQ(Get("Player/Hand").GetComponent<DerivedProbe>()->level, 3);
  ASSERT_EQ(w->route.size(), 3u);
  EXPECT_EQ(w->route[0].Get(), &wp1);
  EXPECT_EQ(w->route[1].Get(), &wp2);
  // A null in a list keeps its place as an empty reference, so the list has three elements and
  // later indices would not shift.
  EXPECT_FALSE(w->route[2]);
  ASSERT_EQ(w->gadgets.size(), 2u);
  EXPECT_EQ(w->gadgets[0].Get(), g);
  EXPECT_EQ(w->gadgets[1].Get(), body);
  EXPECT_EQ(w->creations, 0);  // the loader does not start the scene
}

// Copies at run time, after loading, as opposed to the "copyOf" entries further down. References
// that led into the template must lead to the matching part of the copy, which only works if the
// loader set them as real references inside the template.
TEST_F(SceneFileTest, CopiesOfLoadedTemplateReferToThemselves) {
  SceneLoadResult r = LoadSceneText(scene, kCity, "city.json");
  ASSERT_TRUE(r.ok) << r.error;
  Object& original = Get("CarTemplate");
  Object& copy = scene.Copy(original, Vec3{5, 0, 0}, Quat());
  EXPECT_EQ(copy.Name(), "CarTemplate(Clone)");
  EXPECT_FALSE(copy.IsTemplate());
  // The copy is in play at once, though its original is not: being a template is not passed on.
  EXPECT_TRUE(copy.ActiveInHierarchy());
  EXPECT_EQ(copy.Layer(), original.Layer());

  Object* copyBody = copy.FindChild("Body");
  ASSERT_NE(copyBody, nullptr);
  auto* w = copy.GetComponent<Wiring>();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->gadget.Get(), copyBody->GetComponent<Gadget>());
  ASSERT_EQ(w->route.size(), 2u);
  EXPECT_EQ(w->route[0].Get(), copyBody);
  EXPECT_EQ(w->route[1].Get(), &Get("Route/WP1"));  // outside the copy: unchanged
  EXPECT_EQ(w->player.Get(), &Get("Player"));
  // The body pointed up at the template's root, so references are redirected upwards as well as
  // down to children.
  EXPECT_EQ(copyBody->GetComponent<Gadget>()->target.Get(), &copy);
  // The template keeps its own wiring.
  EXPECT_EQ(original.GetComponent<Wiring>()->gadget.Get(),
            Get("CarTemplate/Body").GetComponent<Gadget>());
}

TEST_F(SceneFileTest, StartRunsCreationStepsWithFieldsSet) {
  ASSERT_TRUE(LoadSceneText(scene, kCity, "city.json").ok);
  scene.Start();
  auto* brain = Get("Brain").GetComponent<Wiring>();
  // The file switches this component off with "enabled": false, and its creation step still runs,
  // exactly once.
  EXPECT_EQ(brain->creations, 1);
  EXPECT_TRUE(brain->sawPlayerAtCreation);
  // Templates stay out of play.
  EXPECT_EQ(Get("CarTemplate").GetComponent<Wiring>()->creations, 0);
}

// The scene is started while empty, so the load itself has to run the creation steps. Fields must
// be set before that happens, which sawPlayerAtCreation shows.
TEST_F(SceneFileTest, LoadingIntoStartedSceneCreatesWithFieldsSet) {
  scene.Start();
  ASSERT_TRUE(LoadSceneText(scene, kCity, "city.json").ok);
  auto* brain = Get("Brain").GetComponent<Wiring>();
  EXPECT_EQ(brain->creations, 1);
  EXPECT_TRUE(brain->sawPlayerAtCreation);
  EXPECT_EQ(Get("CarTemplate").GetComponent<Wiring>()->creations, 0);
}

// A copy entry: the template's objects and values, with the copy's own name,
// pose, overrides and additions; references inside point inside the copy.
const char* const kCopies = R"({
  "scene": "Test",
  "objects": [
    { "name": "Player" },
    { "name": "Car", "template": true, "tag": "AICars", "scale": [1, 2, 1],
      "components": [
        { "type": "TestWiring", "player": "Player", "gadget": "Car/Body", "route": ["Car/Body"] } ],
      "children": [
        { "name": "Body", "position": [0, 1, 0],
          "components": [ { "type": "TestGadget", "label": "blue", "target": "Car" } ] } ] },
    { "name": "RedCar", "copyOf": "Car", "position": [10, 0, 0], "rotation": [0, 180, 0],
      "overrides": [ { "object": "Body", "type": "TestGadget", "label": "red", "count": 2 },
                     { "type": "TestWiring", "enabled": false } ],
      "components": [ { "type": "TestGadget", "label": "extra" } ],
      "children": [ { "name": "Roof" } ] },
    { "name": "RedCarAgain", "copyOf": "RedCar", "active": false },
    { "name": "Spotter", "components": [
        { "type": "TestWiring", "player": "Player", "gadget": "RedCarAgain/Body" } ] }
  ] })";

TEST_F(SceneFileTest, CopyEntriesCopyTemplatesWithOverrides) {
  SceneLoadResult r = LoadSceneText(scene, kCopies, "copies.json");
  ASSERT_TRUE(r.ok) << r.error;
  // Player is 1, Car 2 with its body, RedCar 3 with the added roof, RedCarAgain 3 as a copy of
  // that, and Spotter 1, which makes 10.
  EXPECT_EQ(r.objectCount, 10u);

  Object& car = Get("Car");
  Object& red = Get("RedCar");
  EXPECT_TRUE(car.IsTemplate());
  EXPECT_FALSE(red.IsTemplate());
  EXPECT_TRUE(red.ActiveInHierarchy());
  EXPECT_EQ(red.Tag(), "AICars");
  ExpectNear(red.LocalPosition(), {10, 0, 0});
  ExpectNear(red.LocalEulerAngles(), {0, 180, 0});
  // The entry gives position and rotation but no scale, so the scale comes from the template, as
  // the tag does.
  ExpectNear(red.Scale(), {1, 2, 1});
  // Copied children come first and the entry's own are added after them.
  ASSERT_EQ(red.ChildCount(), 2);
  EXPECT_EQ(red.Child(0)->Name(), "Body");
  EXPECT_EQ(red.Child(1)->Name(), "Roof");
  ExpectNear(red.Child(0)->LocalPosition(), {0, 1, 0});

  Object& redBody = Get("RedCar/Body");
  auto* redGadget = redBody.GetComponent<Gadget>();
  EXPECT_EQ(redGadget->label, "red");
  EXPECT_EQ(redGadget->count, 2);
  // The override changes only label and count. The target still comes from the template,
  // redirected from "Car" to this copy.
  EXPECT_EQ(redGadget->target.Get(), &red);
  EXPECT_EQ(Get("Car/Body").GetComponent<Gadget>()->label, "blue");
  EXPECT_EQ(Get("Car/Body").GetComponent<Gadget>()->target.Get(), &car);

  auto* redWiring = red.GetComponent<Wiring>();
  // This override has no "object" key, so it applies to the root of the copy.
  EXPECT_FALSE(redWiring->Enabled());
  EXPECT_TRUE(car.GetComponent<Wiring>()->Enabled());
  EXPECT_EQ(redWiring->player.Get(), &Get("Player"));
  EXPECT_EQ(redWiring->gadget.Get(), redGadget);
  ASSERT_EQ(redWiring->route.size(), 1u);
  EXPECT_EQ(redWiring->route[0].Get(), &redBody);
  // The root of the template has no gadget, so the one found is the entry's own addition. The
  // gadget on the body belongs to the child and is not counted here.
  ASSERT_EQ(red.GetComponents<Gadget>().size(), 1u);
  EXPECT_EQ(red.GetComponents<Gadget>()[0]->label, "extra");

  // A copy of a copy takes the copy's overrides and additions and points into itself.
  Object& again = Get("RedCarAgain");
  EXPECT_FALSE(again.ActiveSelf());
  ASSERT_EQ(again.ChildCount(), 2);
  Object& againBody = Get("RedCarAgain/Body");
  EXPECT_EQ(againBody.GetComponent<Gadget>()->label, "red");
  EXPECT_EQ(againBody.GetComponent<Gadget>()->target.Get(), &again);
  EXPECT_EQ(again.GetComponent<Wiring>()->gadget.Get(), againBody.GetComponent<Gadget>());
  EXPECT_EQ(again.GetComponent<Wiring>()->route[0].Get(), &againBody);
  // The path leads to an object that the file never spells out, as it exists only through copying
  // a copy. References must therefore be resolved after the copies are made. That the target is
  // inactive does not matter.
  EXPECT_EQ(Get("Spotter").GetComponent<Wiring>()->gadget.Get(), againBody.GetComponent<Gadget>());
}

TEST_F(SceneFileTest, ValidatesWithoutScene) {
  SceneLoadResult good = ValidateSceneText(kCity, "city.json");
  EXPECT_TRUE(good.ok) << good.error;
  EXPECT_EQ(good.sceneName, "Test");
  EXPECT_EQ(good.objectCount, 8u);
  // Any scene name is fine without a scene to compare with.
  SceneLoadResult other = ValidateSceneText(R"({"scene": "Other", "objects": []})", "o.json");
  EXPECT_TRUE(other.ok) << other.error;
}

// Given the scene's name as third argument, validation also checks the name. The whole messages
// are compared, so the two ways of checking cannot drift apart in wording.
TEST_F(SceneFileTest, ValidatingAsASceneNamesTheSameFaultAsLoading) {
  const char* text = R"({"scene": "Other", "objects": []})";
  SceneLoadResult checked = ValidateSceneText(text, "o.json", scene.Name());
  SceneLoadResult loaded = LoadSceneText(scene, text, "o.json");
  EXPECT_FALSE(checked.ok);
  EXPECT_FALSE(loaded.ok);
  EXPECT_EQ(checked.error, loaded.error);
  EXPECT_NE(checked.error.find("the file is scene \"Other\" but is loaded as scene"),
            std::string::npos)
      << checked.error;
  EXPECT_TRUE(ValidateSceneText(kCity, "city.json", scene.Name()).ok);
}

TEST_F(SceneFileTest, LoadsAndValidatesFiles) {
  test::ScratchDir scratch;
  std::string path = scratch.File("city.json");
  {
    std::ofstream out(path);
    out << kCity;
  }
  SceneLoadResult checked = ValidateSceneFile(path);
  EXPECT_TRUE(checked.ok) << checked.error;
  SceneLoadResult loaded = LoadSceneFile(scene, path);
  EXPECT_TRUE(loaded.ok) << loaded.error;
  EXPECT_EQ(scene.ObjectCount(), 8u);

  std::string missing = scratch.File("missing.json");
  SceneLoadResult none = LoadSceneFile(scene, missing);
  EXPECT_FALSE(none.ok);
  EXPECT_NE(none.error.find(missing), std::string::npos) << none.error;
  EXPECT_FALSE(ValidateSceneFile(missing).ok);
  // The failed load leaves the eight objects of the earlier one in place: it neither clears the
  // scene nor adds to it.
  EXPECT_EQ(scene.ObjectCount(), 8u);
}

}  // namespace
}  // namespace bt
