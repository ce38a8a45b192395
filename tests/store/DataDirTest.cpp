#include "devices/store/DataDir.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace bt {
namespace {

// The saved game and the screenshots both go where this says.
TEST(PlayerDataDirTest, FollowsTheChoiceElseAnAbsoluteXdgDataHomeElseHome) {
  struct Case {
    const char* chosen;
    const char* xdg;   // nullptr: unset
    const char* home;  // nullptr: unset
    std::string expected;
  };
  const passwd* pw = getpwuid(getuid());
  const std::string fromPasswd = std::string(pw ? pw->pw_dir : "") + "/.local/share/blocktown";
  const Case cases[] = {
      {"", "/srv/xdg", "/home/player", "/srv/xdg/blocktown"},
      {"", nullptr, "/home/player", "/home/player/.local/share/blocktown"},
      {"", "", "/home/player", "/home/player/.local/share/blocktown"},
      // Relative: not a valid XDG folder, ignored (it would move with the working folder).
      {"", "relative/xdg", "/home/player", "/home/player/.local/share/blocktown"},
      {"", nullptr, "", fromPasswd},
      {"", nullptr, nullptr, fromPasswd},
      {"chosen/dir", "/srv/xdg", "/home/player", "chosen/dir"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("xdg ") + (c.xdg ? c.xdg : "(unset)") + ", home " +
                 (c.home ? c.home : "(unset)"));
    if (c.xdg) {
      setenv("XDG_DATA_HOME", c.xdg, 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
    if (c.home) {
      setenv("HOME", c.home, 1);
    } else {
      unsetenv("HOME");
    }
    EXPECT_EQ(PlayerDataDir(c.chosen), c.expected);
  }
}

}  // namespace
}  // namespace bt
