#include <gtest/gtest.h>

#include <string>

#include "engine/scenefile/SceneFile.h"
#include "tests/content/SceneFixture.h"

namespace bt {
namespace {

// One object "A" with the given component, under a camera rig; line 4 holds the
// component's value.
std::string WithComponent(const std::string& component) {
  return "{ \"scene\": \"Test\", \"objects\": [\n"
         "{ \"name\": \"Rig\", \"children\": [ { \"name\": \"Arm\" } ] },\n"
         "{ \"name\": \"A\", \"components\": [\n" +
         component + " ] }\n] }";
}

// The names a scene field takes from the engine's modules (materials, sound clips,
// pictures, particle kinds, text alignments) are checked when the file is, each
// an error with its line and the closest known name; so is a chase camera aimed
// at itself or its own child, which would drift away for ever.
TEST(SceneNames, UnknownNamesAndSelfAimedCamerasAreErrorsWithTheirLine) {
  RegisterAllEngineComponents();
  struct Case {
    std::string component;
    std::string message;  // empty: the file is good
  } const cases[] = {
      {R"({ "type": "MeshRenderer", "material": "Roadd" })",
       "scene.json:4: object \"A\", component MeshRenderer, field \"material\": no material is "
       "named \"Roadd\"; did you mean \"Road\"?"},
      {R"({ "type": "MeshRenderer", "material": "Road" })", ""},
      // A material the file declares itself.
      {R"({ "type": "Material", "name": "ShopSign" }, { "type": "MeshRenderer", "material": "ShopSign" })",
       ""},
      {R"({ "type": "AudioSource", "clip": "EngineHm" })",
       "scene.json:4: object \"A\", component AudioSource, field \"clip\": no sound clip is named "
       "\"EngineHm\"; did you mean \"EngineHum\"?"},
      {R"({ "type": "AudioSource", "clip": null })", ""},
      {R"({ "type": "CarController", "engineClip": "Rotorr" })",
       "field \"engineClip\": no sound clip is named \"Rotorr\"; did you mean \"Rotor\"?"},
      {R"({ "type": "Image", "texture": "Pannel" })",
       "scene.json:4: object \"A\", component Image, field \"texture\": no picture is named "
       "\"Pannel\"; did you mean \"Panel\"?"},
      {R"({ "type": "RawImage", "texture": "Coin" })", ""},
      {R"({ "type": "ParticleEmitter", "kind": "Smok" })",
       "scene.json:4: object \"A\", component ParticleEmitter, field \"kind\": no particle kind is "
       "named \"Smok\"; did you mean \"Smoke\"?"},
      {R"({ "type": "Label", "alignment": "MiddleCentre" })",
       "scene.json:4: object \"A\", component Label, field \"alignment\": no text alignment is "
       "named \"MiddleCentre\"; did you mean \"MiddleCenter\"?"},
      {R"({ "type": "Label", "alignment": "LowerRight" })", ""},
      {R"({ "type": "ChaseCamera", "target": "A" })",
       "scene.json:4: object \"A\", component ChaseCamera, field \"target\": \"A\" is this "
       "component's own object; this reference must lead away from it"},
      {R"({ "type": "ChaseCamera", "target": "Rig/Arm" })", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    SceneLoadResult r = ValidateSceneText(WithComponent(c.component), "scene.json");
    if (c.message.empty()) {
      EXPECT_TRUE(r.ok) << r.error;
    } else {
      EXPECT_FALSE(r.ok);
      EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
    }
  }
  // A camera under its own target's rig, aimed at the rig's child: its own child.
  SceneLoadResult child = ValidateSceneText(
      "{ \"scene\": \"Test\", \"objects\": [\n{ \"name\": \"Cam\", \"components\": [\n"
      "{ \"type\": \"ChaseCamera\", \"target\": \"Cam/Lens\" } ],\n"
      "\"children\": [ { \"name\": \"Lens\" } ] } ] }",
      "scene.json");
  EXPECT_NE(child.error.find("scene.json:3: object \"Cam\", component ChaseCamera, field "
                             "\"target\": \"Cam/Lens\" is below this component's own object"),
            std::string::npos)
      << child.error;
}

}  // namespace
}  // namespace bt
