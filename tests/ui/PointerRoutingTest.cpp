/*
 * Checks which widget receives mouse and touch input, and when a press counts as a click. The
 * tests push input through the fixture, then compare click counters or the lines that PointerLog
 * components record. Those lines are one static list shared by all the logs, so they show the
 * order of events across widgets, and comparing the whole list relies on it being empty when a
 * test starts. Touch phases that depend on each other are pushed in separate frames, so that each
 * is routed before the next arrives.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerRouting.h"
#include "engine/ui/RawImage.h"

namespace bt {
namespace {

using Lines = std::vector<std::string>;

class PointerRouting : public UiFixture, public ::testing::Test {};

TEST_F(PointerRouting, ReleaseOutsideReachesThePressedWidgetWithoutAClick) {
  int clicks = 0;
  Button* fire = AddButton("GunButton", 100, 100, 100, 100, &clicks);
  fire->GetObject().AddComponent<PointerLog>();
  MouseDown({150, 150});
  MouseUp({600, 600});
  // The release still goes to the pressed widget, after its leave, although the pointer is over
  // another place by then.
  EXPECT_EQ(PointerLog::lines,
            (Lines{"enter:GunButton", "down:GunButton", "leave:GunButton", "up:GunButton"}));
  EXPECT_EQ(clicks, 0);

  MouseDown({150, 150});
  // A click needs the release on the same button, not at the same point.
  MouseUp({160, 160});
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRouting, FingerLiftedOutsideStillEndsThePress) {
  Object& fire = Place("GunButton", 100, 100, 100, 100);
  fire.AddComponent<PointerLog>();
  In().PushTouch(1, TouchPhase::Began, {150, 150});
  Frame();
  // The leave comes from this move, while the finger is still down; lifting it then adds just the
  // up.
  In().PushTouch(1, TouchPhase::Moved, {500, 150});
  Frame();
  In().PushTouch(1, TouchPhase::Ended, {500, 150});
  Frame();
  EXPECT_EQ(PointerLog::lines,
            (Lines{"enter:GunButton", "down:GunButton", "leave:GunButton", "up:GunButton"}));
}

TEST_F(PointerRouting, TopmostWidgetWinsAndCanvasSortOrderGoesFirst) {
  int under = 0, over = 0, onTop = 0;
  AddButton("Under", 0, 0, 200, 200, &under);
  AddButton("Over", 50, 50, 200, 200, &over);
  // The point lies in both buttons, which share a canvas and a sort order, so the one placed later
  // wins.
  MouseDown({100, 100});
  MouseUp({100, 100});
  EXPECT_EQ(under, 0);
  EXPECT_EQ(over, 1);

  // A later canvas with a higher sort order draws, and takes the pointer, on top;
  // one made earlier with a lower sort order stays below.
  Object& popup = scene.CreateObject("Popup");
  popup.AddComponent<Canvas>()->sortOrder = 5;
  Object& low = scene.CreateObject("Low");
  low.AddComponent<Canvas>()->sortOrder = -1;
  int lowClicks = 0;
  // Made after the first two buttons and covering the same point, so only its canvas's sort order
  // of -1 keeps it from taking the press.
  AddButton("LowButton", 0, 0, 300, 300, &lowClicks, &low);
  AddButton("Dialog", 90, 90, 20, 20, &onTop, &popup);
  Frame();
  MouseDown({100, 100});
  MouseUp({100, 100});
  EXPECT_EQ(onTop, 1);
  EXPECT_EQ(over, 1);
  EXPECT_EQ(lowClicks, 0);
}

TEST_F(PointerRouting, NonInteractableOrHiddenButtonLetsThePointerThrough) {
  int below = 0, top = 0;
  AddButton("Below", 0, 0, 200, 200, &below);
  Button* upper = AddButton("SwitchCarNewX", 0, 0, 200, 200, &top);
  upper->interactable = false;
  MouseDown({50, 50});
  MouseUp({50, 50});
  EXPECT_EQ(top, 0);
  EXPECT_EQ(below, 1);

  // Interactable again, but its picture is hidden: it is not there to be hit.
  upper->interactable = true;
  auto* look = upper->GetObject().AddComponent<RawImage>();
  // A button with no picture at all can be hit, as the first clicks here show; it is the disabled
  // picture that takes this one out of reach.
  look->SetEnabled(false);
  MouseDown({50, 50});
  MouseUp({50, 50});
  EXPECT_EQ(top, 0);
  EXPECT_EQ(below, 2);

  look->SetEnabled(true);
  MouseDown({50, 50});
  MouseUp({50, 50});
  EXPECT_EQ(top, 1);
  // Clicks need the button usable when the pointer lifts, too.
  MouseDown({50, 50});
  // The press has already gone to the upper button, so switching it off now loses the click and
  // does not pass it to the button below.
  upper->interactable = false;
  MouseUp({50, 50});
  EXPECT_EQ(top, 1);
  EXPECT_EQ(below, 2);
}

TEST_F(PointerRouting, FingerSlidingAcrossButtonsEntersAndLeavesEach) {
  Place("Helicopter1", 0, 0, 100, 100).AddComponent<PointerLog>();
  Place("Helicopter2", 100, 0, 100, 100).AddComponent<PointerLog>();
  In().PushTouch(4, TouchPhase::Began, {50, 50});
  Frame();
  In().PushTouch(4, TouchPhase::Moved, {150, 50});
  Frame();
  In().PushTouch(4, TouchPhase::Ended, {150, 50});
  Frame();
  // Sliding moves enter and leave to the second widget, but the press stays with the first: it
  // gets the up, and the second never gets a down. Lifting the finger also ends its hover, hence
  // the last leave.
  EXPECT_EQ(PointerLog::lines, (Lines{"enter:Helicopter1", "down:Helicopter1", "leave:Helicopter1",
                                      "enter:Helicopter2", "up:Helicopter1", "leave:Helicopter2"}));
}

TEST_F(PointerRouting, MouseHoverEntersAndLeaves) {
  Place("Button", 0, 0, 100, 100).AddComponent<PointerLog>();
  In().PushMouseMove({50, 50});
  Frame();
  // Moving within the same widget adds no second enter.
  In().PushMouseMove({60, 50});
  Frame();
  In().PushMouseMove({300, 50});
  Frame();
  EXPECT_EQ(PointerLog::lines, (Lines{"enter:Button", "leave:Button"}));
}

TEST_F(PointerRouting, PanelCatchesThePointerForItsParentOnly) {
  int behind = 0;
  AddButton("HUDButton", 0, 0, 100, 100, &behind);
  Object& menu = Place("PauseMenu", 0, 0, 400, 400);
  menu.AddComponent<Image>();
  MouseDown({50, 50});
  MouseUp({50, 50});
  EXPECT_EQ(behind, 0);
  // Null here does not mean that nothing is under the point: the panel stops the search, and
  // neither it nor its parents take pointer events.
  EXPECT_EQ(PointerTargetAt(scene, rt.Service<Screen>(), {50, 50}), nullptr);

  // An icon panel on a button passes the press up to the button.
  int resume = 0;
  Button* b = AddButton("PauseResume", 200, 200, 100, 100, &resume);
  // The icon covers 210 to 260 on both axes, so the press at 220 lands on it and not directly on
  // the button.
  Place("Icon", 10, 10, 50, 50, &b->GetObject()).AddComponent<Image>();
  MouseDown({220, 220});
  MouseUp({220, 220});
  EXPECT_EQ(resume, 1);
}

TEST_F(PointerRouting, TwoFingersPressTwoButtonsAtOnce) {
  int left = 0, right = 0;
  AddButton("Left", 0, 0, 100, 100, &left);
  AddButton("Right", 200, 0, 100, 100, &right);
  In().PushTouch(0, TouchPhase::Began, {50, 50});
  In().PushTouch(1, TouchPhase::Began, {250, 50});
  Frame();
  // Each finger keeps its own press by its id, so lifting finger 1 clicks Right while finger 0
  // still holds Left.
  In().PushTouch(1, TouchPhase::Ended, {250, 50});
  Frame();
  EXPECT_EQ(right, 1);
  EXPECT_EQ(left, 0);
  In().PushTouch(0, TouchPhase::Canceled, {50, 50});
  Frame();
  EXPECT_EQ(left, 0);  // a cancelled touch is no click
}

// Removes its own object when pressed.
struct SelfRemover : Component {
  static constexpr const char* kTypeName = "SelfRemover";
  // Runs while the press is being routed, so the pressed object disappears before its release
  // arrives.
  void OnPointerDown(const PointerEvent&) override { GetScene().Remove(GetObject()); }
};

TEST_F(PointerRouting, PressedWidgetRemovedBeforeReleaseIsForgotten) {
  Place("Popup", 0, 0, 100, 100).AddComponent<SelfRemover>();
  MouseDown({50, 50});
  EXPECT_EQ(scene.FindAll("Popup").size(), 0u);
  // Nothing is left to receive the release; the test passes if this and the next frame run without
  // touching the removed object.
  MouseUp({50, 50});
  Frame();
}

TEST_F(PointerRouting, InactiveOrDisabledReceiversHearNothing) {
  Object& a = Place("A", 0, 0, 100, 100);
  auto* log = a.AddComponent<PointerLog>();
  log->SetEnabled(false);
  MouseDown({50, 50});
  MouseUp({50, 50});
  // Switched off before the log is enabled, so at no time are both on; each half of the test has
  // one reason for silence.
  a.SetActive(false);
  log->SetEnabled(true);
  MouseDown({50, 50});
  MouseUp({50, 50});
  EXPECT_TRUE(PointerLog::lines.empty());
}

}  // namespace
}  // namespace bt
