/*
 * Checks each listed scene file twice: first through the loader's validation alone, then by
 * loading it into a real scene and comparing the result with what the loader reported.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scenefile/SceneFile.h"
#include "tests/content/SceneFixture.h"

namespace bt {
namespace {

class SceneFiles : public testing::TestWithParam<const char*> {};

// The loader's own checks (types, fields, values, references) pass on the
// committed scene files.
TEST_P(SceneFiles, PassTheLoadersValidation) {
  RegisterAllEngineComponents();
  SceneLoadResult r = ValidateSceneFile(ScenePath(GetParam()));
  EXPECT_TRUE(r.ok) << r.error;
  // The name written inside the file must equal the file's own name, from which ScenePath builds
  // the path.
  EXPECT_EQ(r.sceneName, GetParam());
}

TEST_P(SceneFiles, LoadIntoTheSceneOfTheirName) {
  LoadedScene loaded = LoadScene(GetParam());
  ASSERT_TRUE(loaded.result.ok) << loaded.result.error;
  EXPECT_EQ(loaded.scene->ObjectCount(), loaded.result.objectCount);
  EXPECT_GT(loaded.scene->Roots().size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Content, SceneFiles, testing::Values("StartScreen", "FreeRoam"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace bt
