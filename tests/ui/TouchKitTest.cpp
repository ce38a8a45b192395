/*
 * Plays touches and mouse moves through whole frames of a runtime and checks the axes that come
 * out. Each step pushes input, runs a frame, then reads, since the tests count on a frame to turn
 * pushed events into axis values. A touchpad gives the movement of the last frame, times its
 * controller's sensitivity, through TouchControls; a stick gives a held position through
 * VirtualInput.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/input/VirtualInput.h"
#include "engine/kits/touch/MoveStick.h"
#include "engine/kits/touch/TouchControls.h"
#include "engine/kits/touch/Touchpad.h"

namespace bt {
namespace {

class TouchKit : public UiFixture, public ::testing::Test {
 protected:
  // The UiFixture base is built first, so the runtime and canvas exist here. The pad fills the
  // 1280x720 screen, so a press lands on it unless a later widget covers that point. Its
  // controller name keeps its default, which H() and V() read as "Touchpad".
  TouchKit() {
    InstallTouchKit(rt);
    pad = Place("TouchArea", 0, 0, 1280, 720).AddComponent<Touchpad>();
  }
  float H() const { return rt.Service<TouchControls>().Axis("Touchpad", "Horizontal"); }
  float V() const { return rt.Service<TouchControls>().Axis("Touchpad", "Vertical"); }

  Touchpad* pad = nullptr;
};

TEST_F(TouchKit, DragAxesScaleWithSensitivity) {
  struct Case {
    float sensitivity;
    Vec2 drag;
    float horizontal, vertical;
  };
  // Row two: 10 * 0.3 = 3 across, and -20 * 0.3 with the sign turned = 6 up.
  const Case cases[] = {
      {1, {10, 0}, 10, 0},
      {0.3f, {10, -20}, 3, 6},  // moving up the screen is a positive vertical axis
      {0.75f, {-4, 8}, -3, -6},
      {2, {0, 0}, 0, 0},
  };
  int id = 0;
  for (const Case& c : cases) {
    rt.Service<TouchControls>().SetSensitivity("Touchpad", c.sensitivity);
    Vec2 start{600, 300};
    In().PushTouch(id, TouchPhase::Began, start);
    Frame();
    // A touch that has just begun has no earlier position to measure from.
    EXPECT_FLOAT_EQ(H(), 0);
    In().PushTouch(id, TouchPhase::Moved, start + c.drag);
    Frame();
    EXPECT_NEAR(H(), c.horizontal, 1e-5) << "sensitivity " << c.sensitivity;
    EXPECT_NEAR(V(), c.vertical, 1e-5) << "sensitivity " << c.sensitivity;
    Frame();  // a still finger gives exactly 0
    EXPECT_FLOAT_EQ(H(), 0);
    EXPECT_FLOAT_EQ(V(), 0);
    // Each case lifts its finger and the next takes a new id, so no drag runs on into the
    // following case.
    In().PushTouch(id, TouchPhase::Ended, start + c.drag);
    Frame();
    ++id;
  }
}

TEST_F(TouchKit, OnlyDragsThatStartOnThePadCount) {
  rt.Service<TouchControls>().SetSensitivity("Touchpad", 1);
  int clicks = 0;
  AddButton("PauseButtonNewX", 0, 0, 100, 100, &clicks);
  // This press lands on the button, so the 200 pixels the finger then travels over the pad give
  // nothing.
  In().PushTouch(0, TouchPhase::Began, {50, 50});
  Frame();
  In().PushTouch(0, TouchPhase::Moved, {250, 50});
  Frame();
  EXPECT_FLOAT_EQ(H(), 0);

  // The mouse drags the pad too; the lift frame still counts its last move.
  MouseDown({500, 500});
  In().PushMouseMove({505, 500});
  Frame();
  EXPECT_FLOAT_EQ(H(), 5);
  // MouseUp pushes the move and the release before its single frame: 512 - 505 = 7.
  MouseUp({512, 500});
  EXPECT_FLOAT_EQ(H(), 7);
  In().PushMouseMove({600, 500});
  Frame();
  EXPECT_FLOAT_EQ(H(), 0);
}

// A pad finds its controller once, and again when its name changes: the drag
// then goes to the new controller, and the old one reads 0.
TEST_F(TouchKit, RenamedPadFeedsItsNewController) {
  rt.Service<TouchControls>().SetSensitivity("Touchpad", 1);
  rt.Service<TouchControls>().SetSensitivity("Steering", 0.5f);
  auto drag = [&](int id, float dx) {
    In().PushTouch(id, TouchPhase::Began, {600, 300});
    Frame();
    In().PushTouch(id, TouchPhase::Moved, {600 + dx, 300});
    Frame();
  };
  drag(0, 10);
  EXPECT_FLOAT_EQ(H(), 10);
  pad->controllerName = "Steering";
  // The finger is still down at 610 from the drag above, so this moves it 10 pixels, and 10 * 0.5
  // = 5 goes to "Steering".
  In().PushTouch(0, TouchPhase::Moved, {620, 300});
  Frame();
  EXPECT_FLOAT_EQ(H(), 0);
  EXPECT_FLOAT_EQ(rt.Service<TouchControls>().Axis("Steering", "Horizontal"), 5);
}

// Each runtime reads its own scenes' drags: a second game in the process, with
// its frames in between, neither sees this one's drag nor clears it.
TEST_F(TouchKit, ASecondRuntimeKeepsItsOwnAxes) {
  rt.Service<TouchControls>().SetSensitivity("Touchpad", 1);
  Runtime other;
  other.log.SetQuiet(true);
  InstallTouchKit(other);
  other.NewEmptyScene();
  In().PushTouch(0, TouchPhase::Began, {600, 300});
  Frame();
  In().PushTouch(0, TouchPhase::Moved, {610, 300});
  Frame();
  other.Frame(Runtime::kHeadlessFrame);
  EXPECT_FLOAT_EQ(H(), 10) << "the other runtime's frame leaves this drag alone";
  EXPECT_FLOAT_EQ(other.Service<TouchControls>().Axis("Touchpad", "Horizontal"), 0);
  rt.Service<TouchControls>().SetSensitivity("Touchpad", 0.5f);
  // A controller whose sensitivity was not set in its own runtime reads 1.
  EXPECT_FLOAT_EQ(other.Service<TouchControls>().Sensitivity("Touchpad"), 1)
      << "nor does it take this one's sensitivity";
}

TEST_F(TouchKit, DisabledPadGivesNothing) {
  rt.Service<TouchControls>().SetSensitivity("Touchpad", 1);
  pad->SetEnabled(false);
  In().PushTouch(0, TouchPhase::Began, {50, 50});
  Frame();
  In().PushTouch(0, TouchPhase::Moved, {90, 50});
  Frame();
  EXPECT_FLOAT_EQ(H(), 0);
  // A controller name that no pad feeds reads 0 too.
  EXPECT_FLOAT_EQ(rt.Service<TouchControls>().Axis("Nothing", "Horizontal"), 0);
}

TEST_F(TouchKit, MoveStickFeedsVirtualAxesAndCentresOnRelease) {
  // The stick's middle is (200, 500) and full tilt is 100 pixels away, half its width, so 50
  // pixels right gives 0.5.
  auto* stick = Place("MoveStick", 100, 400, 200, 200).AddComponent<MoveStick>();
  VirtualInput& vi = rt.Service<VirtualInput>();
  In().PushTouch(0, TouchPhase::Began, {200, 500});
  Frame();
  In().PushTouch(0, TouchPhase::Moved, {250, 500});
  Frame();
  // No new event comes before this frame: unlike the pad, the stick keeps its value under a still
  // finger.
  Frame();
  EXPECT_NEAR(stick->Value().x, 0.5f, 1e-5);
  EXPECT_NEAR(vi.GetAxis("Horizontal"), 0.5f, 1e-5);
  // 400 pixels up would be 4, held to 1; x is back at the middle, so the horizontal axis returns
  // to 0.
  In().PushTouch(0, TouchPhase::Moved, {200, 100});  // far above: clamped to the rim
  Frame();
  EXPECT_NEAR(vi.GetAxis("Vertical"), 1, 1e-5);
  EXPECT_NEAR(vi.GetAxis("Horizontal"), 0, 1e-5);
  In().PushTouch(0, TouchPhase::Ended, {200, 100});
  Frame();
  Frame();
  EXPECT_FLOAT_EQ(vi.GetAxis("Vertical"), 0);
  EXPECT_EQ(stick->Value(), (Vec2{0, 0}));
}

}  // namespace
}  // namespace bt
