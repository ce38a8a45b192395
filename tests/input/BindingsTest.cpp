// The window's key and controller bindings: the pad's names, the game's defaults
// and the controls legend made from them.

#include "engine/input/Bindings.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

namespace bt {
namespace {

TEST(PadNames, EveryInputHasANameThatReadsBackInAnyCase) {
  for (int i = 1; i < static_cast<int>(PadInput::Count); ++i) {
    const PadInput input = static_cast<PadInput>(i);
    std::string name(PadInputName(input));
    EXPECT_EQ(PadInputFromName(name), input) << name;
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(PadInputFromName(name), input) << name;
    EXPECT_NE(PadInputLabel(input), "none");
  }
  EXPECT_EQ(PadInputFromName("leftstick.up"), PadInput::LeftStickUp);
  EXPECT_EQ(PadInputFromName("trigger"), PadInput::None);
  EXPECT_EQ(PadInputFromName(""), PadInput::None);
  EXPECT_EQ(PadStickFromName("DPad"), PadStick::Dpad);
  EXPECT_EQ(PadStickFromName("leftstick.up"), PadStick::None);
}

// Each key and pad input of the defaults presses one control; none is a key the
// game keeps (a test key pressed with --test-keys would do two things at once).
TEST(DefaultBindings, EachInputHasOneControlAndNoneIsTheGamesOwn) {
  const InputBindings b = DefaultBindings();
  std::set<Key> keys;
  std::set<PadInput> pads;
  std::set<std::string> names;
  for (const ControlBinding& c : b.controls) {
    EXPECT_TRUE(names.insert(c.name).second) << c.name;
    EXPECT_FALSE(c.widgets.empty()) << c.name;
    EXPECT_FALSE(c.keys.empty() && c.pad.empty()) << c.name;
    for (Key k : c.keys) {
      EXPECT_TRUE(keys.insert(k).second) << KeyName(k) << " twice";
      EXPECT_FALSE(IsReservedKey(k)) << KeyName(k);
      EXPECT_EQ(b.ForKey(k), &c);
    }
    for (PadInput p : c.pad) {
      EXPECT_TRUE(pads.insert(p).second) << PadInputName(p) << " twice";
      EXPECT_EQ(b.ForPad(p), &c);
    }
  }
  EXPECT_EQ(b.ForKey(Key::T), nullptr);
  EXPECT_EQ(b.ForPad(PadInput::Guide), nullptr);
  EXPECT_EQ(b.move, (std::vector<PadStick>{PadStick::Left, PadStick::Dpad}));
  EXPECT_EQ(b.look, std::vector<PadStick>{PadStick::Right});
}

TEST(ControlsLegend, SaysEachControlWithItsInputsLineByLine) {
  InputBindings b = DefaultBindings();
  std::string legend = ControlsLegend(b);
  for (const char* part :
       {"Mouse or touch:", "\nKeys: WASD/arrows walk", "Enter get in/out", "P/Esc pause",
        "Left Ctrl fire", "\nHelicopter keys: I up", "\nController: LS/d-pad walk", "RS look",
        "RB/RT fire", "Start pause", "\nController in the helicopter: LB up", "LS left turn left"})
    EXPECT_NE(legend.find(part), std::string::npos) << part << " in\n" << legend;

  // As bound: a control without keys leaves the keys' line, no look stick, no "look".
  b.Find("pause")->keys = {Key::F1};
  b.Find("bomb")->keys.clear();
  b.look.clear();
  legend = ControlsLegend(b);
  EXPECT_NE(legend.find("F1 pause"), std::string::npos) << legend;
  EXPECT_EQ(legend.find("M bomb"), std::string::npos) << legend;
  EXPECT_NE(legend.find("Back bomb"), std::string::npos) << legend;
  EXPECT_EQ(legend.find("RS look"), std::string::npos) << legend;
}

}  // namespace
}  // namespace bt
