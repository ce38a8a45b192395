/*
 * Feeds Input and VirtualInput by hand, advances a headless Runtime frame by frame and checks what
 * a game would read. Touch, mouse and key events queue until a frame begins, and a press and
 * release queued together are spread over two frames so that neither is missed. Axis overrides and
 * controller axes are values that stay until changed. In VirtualInput the held state and the axes
 * read back at once, while the down and up edges show in the next frame. A listener hears events
 * as they are fed, before any of this folding.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"

namespace bt {
namespace {

// The test framework builds a new fixture for each test, so a test starts with its own Runtime and
// no input left from another. rt is declared last but is constructed before the constructor's body
// runs, which is why the body can install the input and make the scene.
class InputTest : public ::testing::Test {
 protected:
  InputTest() {
    InstallInput(rt);
    rt.NewEmptyScene();
  }
  void Frame() { rt.Frame(Runtime::kHeadlessFrame); }
  Input& In() { return rt.Service<Input>(); }

  Runtime rt;
};

TEST_F(InputTest, TouchGoesThroughItsPhasesOneFrameEach) {
  In().PushTouch(3, TouchPhase::Began, {100, 200});
  Frame();
  ASSERT_EQ(In().TouchCount(), 1);
  EXPECT_EQ(In().GetTouch(0).id, 3);
  EXPECT_EQ(In().GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(In().PointerWentDown());

  // No event arrives for the finger in this frame, so the touch goes from Began to Stationary by
  // itself: still held, but no longer just down.
  Frame();
  EXPECT_EQ(In().GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_FALSE(In().PointerWentDown());
  EXPECT_TRUE(In().PointerHeld());

  In().PushTouch(3, TouchPhase::Moved, {110, 195});
  In().PushTouch(3, TouchPhase::Moved, {130, 190});
  Frame();
  EXPECT_EQ(In().GetTouch(0).phase, TouchPhase::Moved);
  // The two moves fold into one. The delta runs from the last frame's position (100, 200) to the
  // newest (130, 190), which is (30, -10), and not the last move's own (20, -5).
  EXPECT_EQ(In().GetTouch(0).deltaPosition, (Vec2{30, -10}));
  EXPECT_EQ(In().PointerPosition(), (Vec2{130, 190}));

  Frame();
  EXPECT_EQ(In().GetTouch(0).deltaPosition, (Vec2{0, 0}));

  In().PushTouch(3, TouchPhase::Ended, {130, 190});
  Frame();
  // A lifted touch stays in the list for the one frame that reports Ended, so that a reader can
  // see the phase before the entry goes.
  ASSERT_EQ(In().TouchCount(), 1);
  EXPECT_EQ(In().GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(In().PointerWentUp());

  Frame();
  EXPECT_EQ(In().TouchCount(), 0);
  EXPECT_FALSE(In().PointerHeld());
}

TEST_F(InputTest, TapQueuedWithinOneFrameIsSeenOverTwoFrames) {
  In().PushTouch(0, TouchPhase::Began, {5, 5});
  In().PushTouch(0, TouchPhase::Ended, {5, 5});
  In().PushMouseButton(true, {7, 7});
  In().PushMouseButton(false, {7, 7});
  // Folding the release into the same frame would hide the press, so the release waits. The finger
  // and the mouse button each do this, and both finish in the second frame.
  Frame();
  ASSERT_EQ(In().TouchCount(), 1);
  EXPECT_EQ(In().GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(In().MouseWentDown());
  EXPECT_FALSE(In().MouseWentUp());
  Frame();
  EXPECT_EQ(In().GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(In().MouseWentUp());
  EXPECT_FALSE(In().MouseWentDown());
  Frame();
  EXPECT_EQ(In().TouchCount(), 0);
  EXPECT_FALSE(In().MouseWentUp());
}

TEST_F(InputTest, TwoFingersKeepTheirOrderAndTheFirstIsThePointer) {
  In().PushTouch(7, TouchPhase::Began, {1, 1});
  Frame();
  In().PushTouch(2, TouchPhase::Began, {9, 9});
  Frame();
  ASSERT_EQ(In().TouchCount(), 2);
  // The ids fall, 7 and then 2, so a list sorted by id would fail here: the order is that of
  // arrival.
  EXPECT_EQ(In().GetTouch(0).id, 7);
  EXPECT_EQ(In().GetTouch(1).id, 2);
  // The second finger is not the primary pointer.
  EXPECT_FALSE(In().PointerWentDown());
  EXPECT_EQ(In().PointerPosition(), (Vec2{1, 1}));
}

TEST_F(InputTest, KeyWentDownAndUpForExactlyOneFrame) {
  In().PushKey(Key::T, true);
  Frame();
  EXPECT_TRUE(In().GetKey(Key::T));
  EXPECT_TRUE(In().GetKeyDown(Key::T));
  Frame();
  EXPECT_TRUE(In().GetKey(Key::T));
  EXPECT_FALSE(In().GetKeyDown(Key::T));
  In().PushKey(Key::T, true);  // key repeat changes nothing
  Frame();
  EXPECT_FALSE(In().GetKeyDown(Key::T));
  In().PushKey(Key::T, false);
  Frame();
  EXPECT_FALSE(In().GetKey(Key::T));
  EXPECT_TRUE(In().GetKeyUp(Key::T));
  Frame();
  EXPECT_FALSE(In().GetKeyUp(Key::T));
}

TEST_F(InputTest, QuickKeyPressIsNotLost) {
  In().PushKey(Key::Space, true);
  In().PushKey(Key::Space, false);
  Frame();
  EXPECT_TRUE(In().GetKeyDown(Key::Space));
  // The release is held back, so the key counts as pressed for this frame. In the next one
  // GetKeyUp turns true and GetKey is already false.
  EXPECT_FALSE(In().GetKeyUp(Key::Space));
  Frame();
  EXPECT_TRUE(In().GetKeyUp(Key::Space));
  EXPECT_FALSE(In().GetKey(Key::Space));
}

TEST_F(InputTest, EventsWaitUntilTheFrameBegins) {
  Frame();
  In().PushKey(Key::G, true);
  // The push only queues the event. State that changed in the middle of a frame could read
  // differently to two components in that frame.
  EXPECT_FALSE(In().GetKey(Key::G));
  Frame();
  EXPECT_TRUE(In().GetKeyDown(Key::G));
}

struct AxisCase {
  std::vector<Key> held;
  // override is an ordinary name here; C++ gives it a special meaning only after a member
  // function's declarator. The test gives both axes this one value, and likewise the controller
  // value.
  float override;
  float controller;
  float horizontal;
  float vertical;
};

TEST_F(InputTest, AxesFromKeysOverrideAndController) {
  const AxisCase cases[] = {
      {{}, 0, 0, 0, 0},
      {{Key::Right}, 0, 0, 1, 0},
      {{Key::A}, 0, 0, -1, 0},
      {{Key::Left, Key::D}, 0, 0, 0, 0},
      {{Key::Up}, 0, 0, 0, 1},
      {{Key::S}, 0, 0, 0, -1},
      {{Key::W, Key::Up}, 0, 0, 0, 1},  // two keys of one direction do not add up
      {{}, 0.5f, 0, 0.5f, 0.5f},
      {{Key::D, Key::W}, 0.5f, 0, 1, 1},  // clamped
      {{}, 0, -0.25f, -0.25f, -0.25f},
  };
  for (const AxisCase& c : cases) {
    // Each case has its own Runtime, because held keys and overrides last until changed and would
    // leak into the next case.
    Runtime run;
    InstallInput(run);
    run.NewEmptyScene();
    Input& in = run.Service<Input>();
    // Handles looked up before anything is set read the same as the names.
    Input::AxisHandle horizontal = in.FindAxis("Horizontal");
    Input::AxisHandle vertical = in.FindAxis("Vertical");
    // An axis no key is bound to: it must stay at 0 even in the cases that hold keys.
    Input::AxisHandle other = in.FindAxis("Throttle");
    for (Key k : c.held) in.PushKey(k, true);
    in.SetAxisOverride("Horizontal", c.override);
    in.SetAxisOverride("Vertical", c.override);
    in.SetControllerAxis("Horizontal", c.controller);
    in.SetControllerAxis("Vertical", c.controller);
    run.Frame(Runtime::kHeadlessFrame);
    // c refers to an element of the array, so the address difference is the index of the failing
    // case. In the clamped case a key gives 1 and the override 0.5, and the axis still reads 1.
    EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), c.horizontal) << "case " << (&c - cases);
    EXPECT_FLOAT_EQ(in.GetAxis("Vertical"), c.vertical) << "case " << (&c - cases);
    EXPECT_FLOAT_EQ(in.GetAxis(horizontal), c.horizontal) << "case " << (&c - cases);
    EXPECT_FLOAT_EQ(in.GetAxis(vertical), c.vertical) << "case " << (&c - cases);
    EXPECT_FLOAT_EQ(in.GetAxis(other), 0) << "keys move only the standard axes";
    // The handle was taken before this axis had any value, so agreement with the name shows that
    // an early handle follows later changes.
    in.SetControllerAxis("Throttle", c.controller);
    run.Frame(Runtime::kHeadlessFrame);
    EXPECT_FLOAT_EQ(in.GetAxis(other), in.GetAxis("Throttle"));
  }
}

TEST_F(InputTest, AxisOverrideHoldsUntilChanged) {
  In().SetAxisOverride("Vertical", 1);
  // Nothing is fed during these frames: an override is a lasting value, unlike a down edge, which
  // is gone after one frame.
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_FLOAT_EQ(In().GetAxis("Vertical"), 1);
  In().SetAxisOverride("Vertical", 0);
  Frame();
  EXPECT_FLOAT_EQ(In().GetAxis("Vertical"), 0);
}

TEST_F(InputTest, MousePointerAndSample) {
  // No mouse is reported until the first mouse event arrives.
  EXPECT_FALSE(In().MousePresent());
  In().PushMouseMove({10, 10});
  // The button event carries its own position and comes after the move, so the pointer ends the
  // frame at (20, 30) and not at (10, 10).
  In().PushMouseButton(true, {20, 30});
  Frame();
  EXPECT_TRUE(In().PointerWentDown());
  EXPECT_EQ(In().PointerPosition(), (Vec2{20, 30}));
  EXPECT_TRUE(In().FindPointer(kMousePointerId).present);
  In().PushMouseButton(false, {25, 30});
  Frame();
  PointerSample s = In().FindPointer(kMousePointerId);
  // In the release frame the pointer is still present and marked as ending, so whoever tracks it
  // can finish; in the frame after, it is absent.
  EXPECT_TRUE(s.present && s.ending);
  EXPECT_TRUE(In().PointerWentUp());
  Frame();
  EXPECT_FALSE(In().FindPointer(kMousePointerId).present);
}

TEST(KeyNames, ScriptNamesAndRoundTrip) {
  struct Case {
    const char* name;
    Key key;
  };
  // Several spellings may lead to one key, and an unknown or empty name gives Key::None.
  const Case cases[] = {
      {"T", Key::T},        {"t", Key::T},           {"Up", Key::Up},
      {"UpArrow", Key::Up}, {"Left", Key::Left},     {"Space", Key::Space},
      {"7", Key::Digit7},   {"Alpha3", Key::Digit3}, {"F12", Key::F12},
      {"Esc", Key::Escape}, {"Return", Key::Return}, {"Backquote", Key::Backquote},
      {"Bogus", Key::None}, {"", Key::None}};
  for (const Case& c : cases) EXPECT_EQ(KeyFromName(c.name), c.key) << c.name;
  // Walks the enumerators by number from A up to Count, so a key added in that range needs a name
  // that reads back as the same key.
  for (int k = static_cast<int>(Key::A); k < static_cast<int>(Key::Count); ++k) {
    Key key = static_cast<Key>(k);
    EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
  }
}

// --- Virtual input ---

struct Presser : Component {
  static constexpr const char* kTypeName = "Presser";
  // A one-shot set by the test: the next OnFrame presses once and clears it, which places the
  // press in the middle of a frame.
  bool pressNow = false;
  void OnFrame() override {
    if (pressNow) Rt().Service<VirtualInput>().Press("Jump");
    pressNow = false;
  }
};

struct EarlyReader : Component {
  static constexpr const char* kTypeName = "EarlyReader";
  // Runs this reader before Presser, while the positive priority of LateReader runs that one after
  // it, so the two stand on either side of the press.
  static constexpr int kPriority = -10;
  std::vector<long> downFrames;
  void OnFrame() override {
    if (Rt().Service<VirtualInput>().GetButtonDown("Jump"))
      downFrames.push_back(Rt().time.frameCount);
  }
};

struct LateReader : Component {
  static constexpr const char* kTypeName = "LateReader";
  static constexpr int kPriority = 10;
  std::vector<long> downFrames;
  void OnFrame() override {
    if (Rt().Service<VirtualInput>().GetButtonDown("Jump"))
      downFrames.push_back(Rt().time.frameCount);
  }
};

TEST_F(InputTest, VirtualButtonWentDownForOneFrameWhicheverRunsFirst) {
  Object& o = rt.CurrentSceneRef().CreateObject("Controls");
  auto* presser = o.AddComponent<Presser>();
  auto* early = o.AddComponent<EarlyReader>();
  auto* late = o.AddComponent<LateReader>();
  Frame();  // frame 1
  presser->pressNow = true;
  Frame();  // frame 2: pressed between the readers
  // The held state is set at once by the press, though the down edge is not out yet.
  EXPECT_TRUE(rt.Service<VirtualInput>().GetButton("Jump"));
  Frame();  // frame 3
  Frame();  // frame 4
  // LateReader runs after the press in frame 2 and could have seen it there. Putting the edge off
  // to frame 3 gives both readers the same single frame; shown at once, it would reach the early
  // reader late or not at all.
  EXPECT_EQ(early->downFrames, std::vector<long>{3});
  EXPECT_EQ(late->downFrames, std::vector<long>{3});
}

TEST_F(InputTest, VirtualButtonReleaseAndCounts) {
  VirtualInput& vi = rt.Service<VirtualInput>();
  vi.Press("Jump");
  vi.Press("Jump");
  Frame();
  EXPECT_TRUE(vi.GetButtonDown("Jump"));
  // Two presses before one frame make a single down edge, but the count keeps both.
  EXPECT_EQ(vi.PressCount("Jump"), 2);
  // One release ends the hold even after two presses, so presses do not nest. The held state drops
  // at once and the up edge follows in the next frame.
  vi.Release("Jump");
  EXPECT_FALSE(vi.GetButton("Jump"));
  Frame();
  EXPECT_TRUE(vi.GetButtonUp("Jump"));
  EXPECT_FALSE(vi.GetButtonDown("Jump"));
  Frame();
  EXPECT_FALSE(vi.GetButtonUp("Jump"));
  // A button that was not pressed reads as up, and an axis that was not set reads as 0.
  EXPECT_FALSE(vi.GetButton("Crouch"));
  vi.SetAxis("Horizontal", -0.5f);
  EXPECT_FLOAT_EQ(vi.GetAxis("Horizontal"), -0.5f);
  EXPECT_FLOAT_EQ(vi.GetAxis("Vertical"), 0);
}

// What the kits hold: slots looked up once read what the names say, also for
// a button or an axis nothing had touched when the slot was taken.
TEST_F(InputTest, VirtualSlotsReadAsTheirNames) {
  VirtualInput& vi = rt.Service<VirtualInput>();
  // Both slots are references into VirtualInput, so they must follow later changes without a new
  // lookup. The button's is const here, while the axis slot can also be written.
  const VirtualInput::Button& brake = vi.ButtonSlot("Handbrake");
  float& steer = vi.AxisSlot("Horizontal");
  EXPECT_FALSE(brake.held || brake.down || brake.up);
  EXPECT_FLOAT_EQ(steer, 0);
  vi.Press("Handbrake");
  vi.SetAxis("Horizontal", 0.75f);
  EXPECT_TRUE(brake.held);
  EXPECT_FLOAT_EQ(steer, 0.75f);
  Frame();
  EXPECT_EQ(brake.down, vi.GetButtonDown("Handbrake"));
  EXPECT_TRUE(brake.down);
  // A write through the slot is a write to the axis itself and is read back by name without a
  // frame in between.
  steer = -1;  // what the move stick does
  EXPECT_FLOAT_EQ(vi.GetAxis("Horizontal"), -1);
  vi.Release("Handbrake");
  Frame();
  EXPECT_TRUE(brake.up);
  EXPECT_FALSE(brake.held);
  EXPECT_FALSE(vi.GetButton("Handbrake"));
}

}  // namespace
}  // namespace bt

namespace bt {
namespace {

// A recording hears what was fed, in order, when it was fed: before the frame
// that folds it in, and also what has to wait a frame.
TEST_F(InputTest, TheListenerHearsEveryEventAsItIsFed) {
  std::vector<std::string> heard;
  // The listener captures heard by reference, so events may be fed only while that vector lives;
  // the feeding here stays within the test body.
  In().SetListener([&](const Input::Event& e) {
    std::string what;
    switch (e.kind) {
      case Input::EventKind::Touch:
        // The phase is written as its number, so the expected texts depend on the order of
        // TouchPhase: Began is 0 and Ended is 3.
        what = "touch " + std::to_string(e.id) + " " + std::to_string(static_cast<int>(e.phase)) +
               " " + std::to_string(static_cast<int>(e.position.x));
        break;
      case Input::EventKind::MouseButton:
        what = std::string("mouse ") + (e.down ? "down" : "up");
        break;
      case Input::EventKind::MouseMove:
        what = "mouse move";
        break;
      case Input::EventKind::Key:
        what = std::string(KeyName(e.key)) + (e.down ? " down" : " up");
        break;
      case Input::EventKind::AxisOverride:
        // std::to_string writes a float with six decimals, which is why 0.5 is expected as
        // "0.500000".
        what = "axis " + e.name + " " + std::to_string(e.value);
        break;
      case Input::EventKind::ControllerAxis:
        what = "controller " + e.name + " " + std::to_string(e.value);
        break;
    }
    heard.push_back(what);
  });
  In().PushTouch(4, TouchPhase::Began, {10, 20});
  In().PushTouch(4, TouchPhase::Ended, {30, 20});
  In().PushKey(Key::T, true);
  EXPECT_EQ(heard.size(), 3u) << "heard at once, before any frame";
  Frame();
  In().PushMouseButton(true, {1, 2});
  In().PushMouseMove({3, 4});
  In().SetAxisOverride("Vertical", 0.5f);
  In().SetControllerAxis("Horizontal", -1);
  Frame();
  // The first frame folds in the touch's start and the next one its delayed lift. This further
  // frame leaves room for a repeated report, which would make heard longer than expected.
  Frame();
  const std::vector<std::string> expected = {"touch 4 0 10",
                                             "touch 4 3 30",
                                             "T down",
                                             "mouse down",
                                             "mouse move",
                                             "axis Vertical 0.500000",
                                             "controller Horizontal -1.000000"};
  EXPECT_EQ(heard, expected) << "the touch's lift, waiting a frame, is not heard twice";
}

}  // namespace
}  // namespace bt
