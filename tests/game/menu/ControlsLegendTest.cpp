// The controls legend of the start screen and the pause menu: the mouse, touch,
// keyboard and controller, as this run binds them (blocktown.conf).

#include <gtest/gtest.h>

#include <string>

#include "engine/input/Bindings.h"
#include "engine/services/AppConfig.h"
#include "tests/game/GameFixture.h"

namespace bt::test {
namespace {

TEST_F(GameFixture, TheStartScreenAndThePauseMenuShowTheControls) {
  LoadScene("StartScreen");
  const std::string legend = ControlsLegend(DefaultBindings());
  EXPECT_EQ(Text("ControlsText"), legend);
  for (const char* line : {"Mouse or touch:", "\nKeys:", "\nController:"})
    EXPECT_NE(legend.find(line), std::string::npos) << line;
  LoadScene("FreeRoam");
  EXPECT_EQ(Text("KeysText"), legend);
}

TEST_F(GameFixture, TheLegendSaysTheBindingsAsConfigured) {
  InputBindings& bindings = Rt().Service<AppConfig>().bindings;
  bindings.Find("pause")->keys = {Key::F1};
  bindings.Find("jump")->pad = {PadInput::RightStick};
  LoadScene("FreeRoam");
  const std::string text = Text("KeysText");
  EXPECT_NE(text.find("F1 pause"), std::string::npos) << text;
  EXPECT_EQ(text.find("P/Esc"), std::string::npos) << text;
  EXPECT_NE(text.find("RS click jump/yes"), std::string::npos) << text;
}

}  // namespace
}  // namespace bt::test
