// The window's keys and controllers turned into widget presses and axes, by the
// bindings, without a window: what the window does with SDL's events once it has
// named them.

#include "devices/desktop/WindowControls.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace bt {
namespace {

// The window's widgets, as far as the controls can tell: which are shown, and
// which are held down under which touch.
struct FakeWindow {
  std::set<std::string> shown;
  std::vector<std::string> presses;        // in order, "name@touch"
  std::map<int, std::string> heldTouches;  // touch → widget

  WindowControls::PressWidget Press() {
    return [this](const std::string& widget, int touch, bool down) {
      if (!down) {
        heldTouches.erase(touch);
        return false;
      }
      if (!shown.count(widget) || heldTouches.count(touch)) return false;
      heldTouches[touch] = widget;
      presses.push_back(widget);
      return true;
    };
  }
  WindowControls::WidgetCentre Centre() {
    return [this](const std::string& widget, Vec2* centre) {
      if (!shown.count(widget)) return false;
      *centre = {1000, 500};
      return true;
    };
  }
  bool Held(const std::string& widget) const {
    for (const auto& [touch, name] : heldTouches) {
      if (name == widget) return true;
    }
    return false;
  }
};

class Controls : public testing::Test {
 protected:
  Controls() : controls_(input_, DefaultBindings(), window_.Press(), window_.Centre()) {}
  // The queued events folded in, as a frame begins.
  void Fold() { input_.BeginFrame(); }

  Input input_;
  FakeWindow window_;
  WindowControls controls_;
};

TEST_F(Controls, AKeyOrAButtonHoldsTheFirstShownWidgetOfItsControl) {
  window_.shown = {"PauseButtonNewX"};
  controls_.Key(Key::P, true);
  EXPECT_TRUE(window_.Held("PauseButtonNewX"));
  controls_.Key(Key::P, false);
  EXPECT_FALSE(window_.Held("PauseButtonNewX"));

  // The menu's Resume comes before the pause button in the control's list.
  window_.shown = {"PauseButtonNewX", "PauseResume"};
  controls_.PadButton(PadInput::Start, true);
  controls_.PadButton(PadInput::Start, false);
  EXPECT_EQ(window_.presses, (std::vector<std::string>{"PauseButtonNewX", "PauseResume"}));

  // A dialog's Yes before the jump button; nothing shown, nothing pressed.
  window_.shown = {"JumpButton", "SaveGameYes"};
  controls_.PadButton(PadInput::A, true);
  EXPECT_TRUE(window_.Held("SaveGameYes"));
  EXPECT_FALSE(window_.Held("JumpButton"));
  controls_.PadButton(PadInput::A, false);
  window_.shown.clear();
  controls_.Key(Key::Return, true);
  controls_.Key(Key::Return, false);
  controls_.Key(Key::Q, true);  // a test key: no control
  EXPECT_EQ(window_.presses.size(), 3u);
  EXPECT_TRUE(window_.heldTouches.empty());
}

TEST_F(Controls, AControlHeldByTwoInputsLiftsWithTheLast) {
  window_.shown = {"GunButton"};
  controls_.PadButton(PadInput::RightShoulder, true);
  controls_.PadAxisMoved(PadAxis::RightTrigger, 1.0f);
  controls_.PadButton(PadInput::RightShoulder, false);
  EXPECT_TRUE(window_.Held("GunButton")) << "the trigger still holds it";
  controls_.Key(Key::LeftControl, true);
  controls_.PadAxisMoved(PadAxis::RightTrigger, 0.2f);
  EXPECT_TRUE(window_.Held("GunButton")) << "the key still holds it";
  controls_.Key(Key::LeftControl, false);
  EXPECT_FALSE(window_.Held("GunButton"));
  EXPECT_EQ(window_.presses.size(), 1u) << "one press for the whole hold";
}

// A trigger or a stick direction is a button once pushed past half way.
TEST_F(Controls, TriggersAndStickPushesPressPastHalfWay) {
  window_.shown = {"Helicopter2", "Helicopter3", "Helicopter5"};
  struct Case {
    PadAxis axis;
    float value;
    const char* widget;
    bool held;
  } cases[] = {
      {PadAxis::LeftTrigger, 0.4f, "Helicopter2", false},
      {PadAxis::LeftTrigger, 0.6f, "Helicopter2", true},
      {PadAxis::LeftX, -0.6f, "Helicopter3", true},
      {PadAxis::LeftX, 0.6f, "Helicopter3", false},
      {PadAxis::LeftY, -0.9f, "Helicopter5", true},  // pushed up: forward
      {PadAxis::LeftY, -0.3f, "Helicopter5", false},
  };
  for (const Case& c : cases) {
    controls_.PadAxisMoved(c.axis, c.value);
    EXPECT_EQ(window_.Held(c.widget), c.held) << c.widget << " at " << c.value;
  }
}

TEST_F(Controls, TheMoveStickAndTheDpadSetTheAxes) {
  struct Case {
    float leftX, leftY;
    PadInput dpad;  // held, None for none
    float horizontal, vertical;
  } cases[] = {
      {0.0f, -1.0f, PadInput::None, 0, 1},  // up is forward
      {0.1f, 0.15f, PadInput::None, 0, 0},  // inside the dead zone
      {0.5f, 0.0f, PadInput::None, 0.5f, 0},
      {0.0f, 0.0f, PadInput::DpadLeft, -1, 0},
      {0.0f, 0.0f, PadInput::DpadDown, 0, -1},
      {0.8f, 0.0f, PadInput::DpadRight, 1, 0},  // together, within the axis
  };
  for (const Case& c : cases) {
    controls_.PadAxisMoved(PadAxis::LeftX, c.leftX);
    controls_.PadAxisMoved(PadAxis::LeftY, c.leftY);
    if (c.dpad != PadInput::None) controls_.PadButton(c.dpad, true);
    Fold();
    EXPECT_FLOAT_EQ(input_.GetAxis("Horizontal"), c.horizontal) << c.leftX << " " << c.leftY;
    EXPECT_FLOAT_EQ(input_.GetAxis("Vertical"), c.vertical) << c.leftX << " " << c.leftY;
    if (c.dpad != PadInput::None) controls_.PadButton(c.dpad, false);
  }
  controls_.PadAxisMoved(PadAxis::LeftX, 1);
  controls_.ReleasePads();
  Fold();
  EXPECT_EQ(input_.GetAxis("Horizontal"), 0) << "let go";
}

// The look stick drags a finger across the look pad, as a thumb on the screen would.
TEST_F(Controls, TheLookStickDragsAFingerOnTheLookPad) {
  controls_.PadAxisMoved(PadAxis::RightX, 1);
  controls_.Frame(0.1f);
  Fold();
  EXPECT_EQ(input_.TouchCount(), 0) << "no look pad shown";

  window_.shown = {"Touchpad"};
  controls_.Frame(0.1f);
  Fold();
  ASSERT_EQ(input_.TouchCount(), 1);
  EXPECT_EQ(input_.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input_.GetTouch(0).position, (Vec2{1000, 500}));
  controls_.Frame(0.1f);
  Fold();
  EXPECT_EQ(input_.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(input_.GetTouch(0).deltaPosition.x, 90) << "900 pixels a second";

  // Held long enough, the finger starts again from the centre: never far off the pad.
  for (int i = 0; i < 10; ++i) {
    controls_.Frame(0.1f);
    Fold();
    for (const Touch& t : input_.Touches()) EXPECT_LE(t.position.x, 1000 + 300 + 90);
  }
  controls_.PadAxisMoved(PadAxis::RightX, 0);
  controls_.Frame(0.1f);
  Fold();
  Fold();
  EXPECT_EQ(input_.TouchCount(), 0) << "the finger lifts with the stick";
}

}  // namespace
}  // namespace bt
