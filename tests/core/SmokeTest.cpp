/*
 * Runs two headless frames over one component and expects two OnFrame calls, so a component added
 * before the first frame already runs in it.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"

namespace bt {
namespace {

struct Counter : Component {
  static constexpr const char* kTypeName = "Counter";
  int frames = 0;
  void OnFrame() override { ++frames; }
};

TEST(Smoke, FrameReachesComponent) {
  Runtime rt;
  Scene& scene = rt.NewEmptyScene();
  Object& o = scene.CreateObject("A");
  auto* c = o.AddComponent<Counter>();
  rt.Frame(Runtime::kHeadlessFrame);
  rt.Frame(Runtime::kHeadlessFrame);
  EXPECT_EQ(c->frames, 2);
}

}  // namespace
}  // namespace bt
