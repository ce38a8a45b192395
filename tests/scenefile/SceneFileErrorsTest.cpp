/*
 * Feeds the scene loader files that each hold one mistake and checks that it refuses them with a
 * message leading to the mistake. BadFiles holds the table of texts and expected message parts,
 * and two tests run over it: one loads into a scene, which must stay empty, the other validates
 * without a scene. The texts share a known good head, so line numbers in the expected messages
 * depend on how many lines that head has. A separate test fills the layer table, which outlives
 * the Runtime and Scene made for each round, so the order of its rounds matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/scenefile/SceneFile.h"
#include "tests/scenefile/TestComponents.h"

namespace bt {
namespace {

// One row of the table: a complete file text and what its error message has to contain. The
// fragments are searched for one by one, so neither their order in the message nor the words
// between them are checked. That lets a row pin the place and the reason without fixing the full
// wording.
struct BadFile {
  // Shown by SCOPED_TRACE when a check fails. ValidationFindsTheSameProblems also picks out one
  // case by this text, so renaming "scene of another name" here means changing it there as well.
  const char* what;
  // The whole document, not just the faulty entry. Cases about broken JSON or top-level keys write
  // it out themselves, while the others build it with WithEntry or Wiring.
  std::string text;
  std::vector<std::string> fragments;  // each must appear in the message
};

// Objects most cases point at; put before a case's own entry.
const std::string kHead = R"({ "scene": "Test", "objects": [
{ "name": "Player", "components": [ { "type": "TestGadget" } ] },
{ "name": "Route", "children": [ { "name": "WP1" } ] },
{ "name": "Twin" }, { "name": "Twin" },
)";

std::string WithEntry(const std::string& entry) {
  return kHead + entry + "\n] }";
}

// Wiring needs its player; most cases give it and break something else.
std::string Wiring(const std::string& fields) {
  return WithEntry(R"({ "name": "Brain", "components": [
  { "type": "TestWiring", "player": "Player", )" +
                   fields + " } ] }");
}

// Both table tests call this and get the same list. It is built on the first call, when kHead
// already exists, and stays alive until the program ends, so handing out a reference is fine. A
// new row is picked up by loading and validation alike, so its fragments must hold for both.
const std::vector<BadFile>& BadFiles() {
  static const std::vector<BadFile> cases = {
      {"missing comma",
       "{ \"scene\": \"Test\",\n  \"objects\": [\n    { \"name\": \"A\" }\n    { \"name\": \"B\" } "
       "] }",
       {"bad.json:4:5: bad JSON", "expected ',' or ']' after an array element, found '{'"}},
      {"unfinished document",
       "{ \"scene\": \"Test\",\n  \"objects\": [\n",
       {"bad.json:3:1: bad JSON", "ends inside an array"}},
      {"key given twice",
       "{ \"scene\": \"Test\", \"objects\": [\n { \"name\": \"A\",\n   \"name\": \"B\" } ] }",
       {"bad.json:3: bad JSON", "\"name\" is given twice"}},
      {"not an object", "[1, 2]", {"bad.json:1:", "one JSON object"}},
      {"unknown top-level key",
       "{ \"scene\": \"Test\",\n \"object\": [] }",
       {"bad.json:2:", "field \"object\"", "unknown key"}},
      {"missing scene name", "{ \"objects\": [] }", {"missing \"scene\""}},
      {"scene of another name",
       "{ \"scene\": \"Menu\", \"objects\": [] }",
       {"bad.json:1:", "is scene \"Menu\" but is loaded as scene \"Test\""}},
      {"unknown component type",
       WithEntry("{ \"name\": \"A\",\n \"components\": [ { \"type\": \"NoSuch\" } ] }"),
       {"bad.json:6: object \"A\": unknown component type \"NoSuch\""}},
      {"misspelt component type",
       WithEntry("{ \"name\": \"A\", \"components\": [ { \"type\": \"TestGadjet\" } ] }"),
       {"unknown component type \"TestGadjet\"; did you mean \"TestGadget\"?"}},
      {"component without type",
       WithEntry("{ \"name\": \"A\", \"components\": [ { \"flag\": true } ] }"),
       {"bad.json:5:", "object \"A\"", "needs \"type\""}},
      {"unknown field",
       WithEntry(
           "{ \"name\": \"A\", \"components\": [ { \"type\": \"TestGadget\",\n \"sped\": 1 } ] }"),
       {"bad.json:6:", "object \"A\", component TestGadget, field \"sped\"",
        "unknown field; did you mean \"speed\"?"}},
      {"float for an integer",
       WithEntry(
           "{ \"name\": \"A\", \"components\": [ { \"type\": \"TestGadget\", \"count\": 1.5 } ] }"),
       {"bad.json:5:", "field \"count\"", "expected an integer", "1.5"}},
      {"integer too big",
       WithEntry("{ \"name\": \"A\", \"components\": [ { \"type\": \"TestGadget\", \"count\": "
                 "3000000000 } ] }"),
       {"field \"count\"", "fits 32 bits"}},
      {"text for a bool",
       WithEntry("{ \"name\": \"A\", \"components\": [ { \"type\": \"TestGadget\", \"flag\": "
                 "\"yes\" } ] }"),
       {"field \"flag\"", "true or false", "the text \"yes\""}},
      {"number for a text",
       WithEntry(
           "{ \"name\": \"A\", \"components\": [ { \"type\": \"TestGadget\", \"label\": 4 } ] }"),
       {"field \"label\"", "expected a text"}},
      {"short vector",
       WithEntry("{ \"name\": \"A\", \"components\": [ { \"type\": \"TestGadget\", \"size\": [1, "
                 "2] } ] }"),
       {"field \"size\"", "three numbers"}},
      {"colour out of range",
       WithEntry("{ \"name\": \"A\", \"components\": [ { \"type\": \"TestGadget\", \"tint\": [255, "
                 "0, 0] } ] }"),
       {"field \"tint\"", "from 0 to 1"}},
      {"number for a clip",
       WithEntry(
           "{ \"name\": \"A\", \"components\": [ { \"type\": \"TestGadget\", \"clip\": 3 } ] }"),
       {"field \"clip\"", "sound clip name"}},
      {"bad list element",
       WithEntry("{ \"name\": \"A\", \"components\": [ { \"type\": \"TestGadget\",\n \"weights\": "
                 "[1, \"x\"] } ] }"),
       {"bad.json:6:", "field \"weights[1]\"", "expected a number"}},
      {"list given a single value",
       WithEntry("{ \"name\": \"A\", \"components\": [ { \"type\": \"TestGadget\", \"names\": "
                 "\"a\" } ] }"),
       {"field \"names\"", "expected an array, each value a text"}},
      {"reference to a missing object",
       Wiring("\n\"route\": [\"Route/WP1\", \"Nobody\"]"),
       {"bad.json:7:", "object \"Brain\", component TestWiring, field \"route[1]\"",
        "no object is named \"Nobody\""}},
      {"ambiguous reference",
       Wiring("\"gadget\": \"Twin\""),
       {"field \"gadget\"", "2 objects are named \"Twin\""}},
      {"path to a missing child",
       Wiring("\"route\": [\"Route/WP9\"]"),
       {"field \"route[0]\"", "\"Route\" has no child \"WP9\""}},
      {"number for a reference",
       Wiring("\"route\": [7]"),
       {"field \"route[0]\"", "the path of an object"}},
      {"component reference to an object without it",
       Wiring("\"gadget\": \"Route\""),
       {"field \"gadget\"", "\"Route\" has no TestGadget"}},
      {"list of component references",
       Wiring("\"gadgets\": [\"Player\", \"Route/WP1\"]"),
       {"field \"gadgets[1]\"", "\"Route/WP1\" has no TestGadget"}},
      {"missing required reference",
       WithEntry("{ \"name\": \"Brain\", \"components\": [\n  { \"type\": \"TestWiring\" } ] }"),
       {"bad.json:6:", "object \"Brain\", component TestWiring, field \"player\"",
        "must be wired"}},
      {"required reference null",
       WithEntry("{ \"name\": \"Brain\", \"components\": [ { \"type\": \"TestWiring\", \"player\": "
                 "null } ] }"),
       {"field \"player\"", "not null"}},
      {"unknown object key",
       WithEntry("{ \"name\": \"A\",\n \"positon\": [0, 0, 0] }"),
       {"bad.json:6:", "object \"A\", field \"positon\"",
        "unknown key; did you mean \"position\"?"}},
      {"missing name",
       WithEntry(
           "{ \"name\": \"A\", \"children\": [ { \"name\": \"B\" },\n { \"tag\": \"X\" } ] }"),
       {"bad.json:6:", "object \"A/children[1]\"", "missing \"name\""}},
      {"missing name at the top",
       WithEntry("{ \"tag\": \"X\" }"),
       {"object \"objects[4]\"", "missing \"name\""}},
      {"name not a text", WithEntry("{ \"name\": 5 }"), {"field \"name\"", "expected a text"}},
      {"name with a slash", WithEntry("{ \"name\": \"A/B\" }"), {"cannot contain '/'"}},
      {"bad pose",
       WithEntry("{ \"name\": \"A\", \"rotation\": [0, \"90\", 0] }"),
       {"object \"A\", field \"rotation\"", "three numbers", "got [0,\"90\",0]"}},
      {"bad active flag",
       WithEntry("{ \"name\": \"A\", \"active\": 1 }"),
       {"field \"active\"", "true or false"}},
      {"bad layer",
       WithEntry("{ \"name\": \"A\", \"layer\": 3 }"),
       {"field \"layer\"", "layer name"}},
      {"bad enabled flag",
       WithEntry("{ \"name\": \"A\", \"components\": [ { \"type\": \"TestGadget\", \"enabled\": "
                 "\"no\" } ] }"),
       {"component TestGadget, field \"enabled\"", "true or false"}},
      {"copy of a missing object",
       WithEntry("{ \"name\": \"A\",\n \"copyOf\": \"Ghost\" }"),
       {"bad.json:6:", "object \"A\", field \"copyOf\"", "no object is named \"Ghost\" earlier"}},
      {"copy of an object defined later",
       WithEntry("{ \"name\": \"A\", \"copyOf\": \"B\" }, { \"name\": \"B\" }"),
       {"field \"copyOf\"", "no object is named \"B\" earlier"}},
      {"copy of its own parent",
       WithEntry("{ \"name\": \"A\", \"children\": [ { \"name\": \"B\", \"copyOf\": \"A\" } ] }"),
       {"object \"A/B\", field \"copyOf\"", "part of"}},
      {"override of a missing component",
       WithEntry("{ \"name\": \"A\", \"copyOf\": \"Route\",\n \"overrides\": [ { \"object\": "
                 "\"WP1\", \"type\": \"TestGadget\" } ] }"),
       {"bad.json:6:", "object \"A/WP1\": this object has no TestGadget to override"}},
      {"override of a missing child",
       WithEntry("{ \"name\": \"A\", \"copyOf\": \"Route\", \"overrides\": [ { \"object\": "
                 "\"WP2\", \"type\": \"TestGadget\" } ] }"),
       {"object \"A\", field \"object\"", "\"A\" has no child \"WP2\""}},
      {"override with a bad value",
       WithEntry("{ \"name\": \"A\", \"copyOf\": \"Player\", \"overrides\": [ { \"type\": "
                 "\"TestGadget\",\n \"count\": \"many\" } ] }"),
       {"bad.json:6:", "object \"A\", component TestGadget, field \"count\"",
        "expected an integer"}},
      {"overrides without a copy",
       WithEntry("{ \"name\": \"A\", \"overrides\": [] }"),
       {"field \"overrides\"", "belong to a \"copyOf\" entry"}},
      {"name outside its catalogue",
       WithEntry("{ \"name\": \"A\", \"components\": [ { \"type\": \"TestNamed\",\n "
                 "\"colour\": \"Gren\" } ] }"),
       {"bad.json:6: object \"A\", component TestNamed, field \"colour\"",
        "no colour is named \"Gren\"; did you mean \"Green\"?"}},
      {"name outside its catalogue in a list",
       WithEntry("{ \"name\": \"A\", \"components\": [ { \"type\": \"TestNamed\", "
                 "\"colours\": [\"Red\",\n \"Mauve\"] } ] }"),
       {"bad.json:6:", "field \"colours[1]\"", "no colour is named \"Mauve\""}},
      {"name the file declares, misspelt",
       WithEntry(
           "{ \"name\": \"A\", \"components\": [ { \"type\": \"TestNamed\", "
           "\"declares\": \"Teal\" },\n { \"type\": \"TestNamed\", \"colour\": \"Tael\" } ] }"),
       {"bad.json:6:", "no colour is named \"Tael\""}},
      {"reference to its own object",
       WithEntry("{ \"name\": \"Cam\", \"components\": [ { \"type\": \"TestNamed\",\n "
                 "\"follow\": \"Cam\" } ] }"),
       {"bad.json:6: object \"Cam\", component TestNamed, field \"follow\"",
        "\"Cam\" is this component's own object; this reference must lead away from it"}},
      {"reference to a child of its own object",
       WithEntry("{ \"name\": \"Cam\", \"components\": [ { \"type\": \"TestNamed\",\n "
                 "\"follow\": \"Cam/Arm/Lens\" } ],\n \"children\": [ { \"name\": \"Arm\", "
                 "\"children\": [ { \"name\": \"Lens\" } ] } ] }"),
       {"bad.json:6:", "field \"follow\"",
        "\"Cam/Arm/Lens\" is below this component's own object"}},
      {"copy whose reference leads into itself",
       WithEntry("{ \"name\": \"Rig\", \"children\": [ { \"name\": \"Cam\", \"components\": "
                 "[ { \"type\": \"TestNamed\", \"follow\": \"Rig/Target\" } ] }, { \"name\": "
                 "\"Target\" } ] },\n{ \"name\": \"Rig2\", \"copyOf\": \"Rig\", \"overrides\": [\n "
                 "{ \"object\": \"Cam\", \"type\": \"TestNamed\", \"follow\": \"Rig2/Cam\" } ] }"),
       {"bad.json:7: object \"Rig2/Cam\", component TestNamed, field \"follow\"",
        "is this component's own object"}},
  };
  return cases;
}

class SceneFileErrorsTest : public ::testing::Test {
 protected:
  // Runs before each test, so within one process the registration is repeated. The component types
  // have to be known before a text is loaded, or the good entries of the head would fail as
  // unknown types.
  void SetUp() override { test::RegisterTestComponents(); }
};

// Guards the table: if the shared head or the Wiring entry were itself faulty, the cases would be
// refused for that and not for the mistake they are meant to show. When this test fails, look here
// before looking at the single cases.
TEST_F(SceneFileErrorsTest, HeadOfTheCasesIsGood) {
  Runtime rt;
  Scene scene(rt, "Test");
  SceneLoadResult r = LoadSceneText(scene, WithEntry("{ \"name\": \"A\" }"), "good.json");
  EXPECT_TRUE(r.ok) << r.error;
  // Loads into the scene that the first load has already filled. "Player" must still lead to one
  // object, although a load before this one also made a "Player".
  r = LoadSceneText(scene, Wiring("\"gadget\": \"Player\""), "good.json");
  EXPECT_TRUE(r.ok) << r.error;
}

// Every case gets a Runtime and Scene of its own, so that a count of zero at the end speaks for
// that case alone and nothing carries over from the one before.
TEST_F(SceneFileErrorsTest, BadFilesNameTheProblemAndLeaveTheSceneEmpty) {
  for (const BadFile& c : BadFiles()) {
    SCOPED_TRACE(c.what);
    Runtime rt;
    Scene scene(rt, "Test");
    SceneLoadResult r = LoadSceneText(scene, c.text, "bad.json");
    EXPECT_FALSE(r.ok);
    // Searching backwards from position 0 can only match at the very start, so this checks that
    // the message begins with the file name instead of merely containing it.
    EXPECT_EQ(r.error.rfind("bad.json", 0), 0u) << r.error;
    for (const std::string& fragment : c.fragments) {
      EXPECT_NE(r.error.find(fragment), std::string::npos)
          << "missing \"" << fragment << "\" in: " << r.error;
    }
    // Loading is all or nothing. Most texts have good objects ahead of the faulty entry, such as
    // "Player" and "Route", and even those must not be left behind in the scene.
    EXPECT_EQ(scene.ObjectCount(), 0u);
    EXPECT_TRUE(scene.Roots().empty());
  }
}

// Holds validation to the same fragments as loading, so a file can be checked ahead of time and
// give the same place and reason. With no scene involved, only the message is looked at.
TEST_F(SceneFileErrorsTest, ValidationFindsTheSameProblems) {
  for (const BadFile& c : BadFiles()) {
    // Called without a scene name, ValidateSceneText has nothing to compare "Menu" with and
    // accepts the file. The conversion to std::string makes this compare the characters and not
    // two pointers.
    if (std::string(c.what) == "scene of another name") continue;  // needs a scene
    SCOPED_TRACE(c.what);
    SceneLoadResult r = ValidateSceneText(c.text, "bad.json");
    EXPECT_FALSE(r.ok);
    for (const std::string& fragment : c.fragments) {
      EXPECT_NE(r.error.find(fragment), std::string::npos) << r.error;
    }
  }
}

// Exactly as many new layer names as there are free numbers load; one more is refused
// before any name is taken (the refused file goes first: the one that loads fills the table).
TEST_F(SceneFileErrorsTest, NewLayerNamesFitTheFreeNumbersAndNotOneMore) {
  // Counts the free numbers instead of assuming them, since other code in the process may have
  // named layers already. Counting starts at 1 because layer 0 is the default one, and an empty
  // name marks a free number.
  int free = 0;
  for (int i = 1; i < 32; ++i) free += Layers::Name(i).empty() ? 1 : 0;
  ASSERT_GT(free, 0);
  // Makes that many entries, each asking for a layer name of its own: "O0" on "Many0", "O1" on
  // "Many1" and so on. The comma goes before every entry but the first, as WithEntry adds none
  // after the last.
  auto entries = [](int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
      if (i > 0) text += ",\n";
      text += "{ \"name\": \"O" + std::to_string(i) + "\", \"layer\": \"Many" + std::to_string(i) +
              "\" }";
    }
    return text;
  };
  // With 29 free numbers, for example, the counts are 40, 30 and 29. At most 31 numbers can be
  // free, so 40 is too many whatever the table holds. The middle count misses by a single name.
  for (int count : {40, free + 1, free}) {
    SCOPED_TRACE(count);
    Runtime rt;
    Scene scene(rt, "Test");
    SceneLoadResult r = LoadSceneText(scene, WithEntry(entries(count)), "layers.json");
    if (count > free) {
      EXPECT_FALSE(r.ok);
      EXPECT_NE(r.error.find("all 32 layers have names"), std::string::npos) << r.error;
      // "Many0" would have fitted by itself. That it is unknown shows the names were counted
      // before the first was given a number, and the last round relies on this to find all its
      // numbers still free.
      EXPECT_EQ(Layers::Find("Many0"), -1);
      EXPECT_EQ(scene.ObjectCount(), 0u);
      continue;
    }
    ASSERT_TRUE(r.ok) << r.error;
    for (int i = 0; i < count; ++i) {
      const Object* o = scene.Find("O" + std::to_string(i));
      ASSERT_NE(o, nullptr);
      // 0 would mean the object stayed on the default layer. It also rules out -1, the result of
      // Find for an unknown name, so the comparison below cannot pass on two failed lookups.
      EXPECT_GT(o->Layer(), 0) << o->Name();
      EXPECT_EQ(o->Layer(), Layers::Find("Many" + std::to_string(i)));
    }
  }
}

}  // namespace
}  // namespace bt
