#pragma once

#include <string>

namespace bt {

// The folder of the player's files (the saved game, the configuration, screenshots):
// `chosen` when given (--data-dir), else $XDG_DATA_HOME/blocktown when that is an
// absolute path (a relative one is not valid and is ignored), else
// $HOME/.local/share/blocktown, the home taken from the password database when HOME
// is unset or empty; with no home at all, blocktown-data where the game was started.
std::string PlayerDataDir(const std::string& chosen = "");

}  // namespace bt
