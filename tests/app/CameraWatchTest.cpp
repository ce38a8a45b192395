#include "app/CameraWatch.h"

#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/store/StoreBackend.h"

namespace bt {
namespace {

// The city as the game starts it, with the player's camera put by hand where a
// frame has left it: the watch looks at it as it stands.
class CameraWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt_.log.SetQuiet(true);
    std::string error;
    ASSERT_TRUE(SetUpGame(rt_, GameConfig(), nullptr, &error)) << error;
    ASSERT_TRUE(rt_.LoadSceneNow("FreeRoam"));
    for (int i = 0; i < 5; ++i) rt_.Frame(Runtime::kHeadlessFrame);
    camera_ = rt_.CurrentScene()->Find("PlayerCamera");
    ASSERT_NE(camera_, nullptr);
  }
  Runtime rt_;
  Object* camera_ = nullptr;
  CameraWatch watch_;
};

TEST_F(CameraWatchTest, CountsTheFramesWithTheCameraInAColliderAndNamesTheFirst) {
  struct Case {
    const char* where;
    Vec3 at;
    bool counts;
  };
  const Case cases[] = {
      {"in the open, where the game put it", camera_->Position(), false},
      {"inside the gun store", {-29, 3, -121}, true},
      {"a hand's breadth from the gun store's front", {-29, 3, -114.8f}, true},
      {"inside the player's own body", {-33, 1.2f, -85}, false},
      {"inside the mission marker's trigger", {-24, 1.5f, -77.5f}, false},
      {"in a tree's trunk", {-32, 1.5f, -93}, true},
  };
  long expected = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    camera_->SetPosition(c.at);
    watch_.Look(rt_);
    if (c.counts) ++expected;
    EXPECT_EQ(watch_.Frames(), expected);
  }
  EXPECT_NE(watch_.Summary().find("in 3 frames (the first: frame "), std::string::npos)
      << watch_.Summary();
  EXPECT_NE(watch_.Summary().find("PlayerCamera in City/Buildings/GunStore)"), std::string::npos)
      << watch_.Summary();
  // A camera that does not draw is not looked at.
  camera_->GetComponent<Camera>()->SetEnabled(false);
  watch_.Look(rt_);
  EXPECT_EQ(watch_.Frames(), expected);
}

}  // namespace
}  // namespace bt
