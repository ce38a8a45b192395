#pragma once

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/AppConfig.h"

namespace bt {

// The game's configuration file, blocktown.conf in the data directory, next to the
// saved game. One "key = value" a line; "#" starts a comment line; blank lines are
// skipped. The keys:
//   ads_game_id          the advertising service's game identifier
//   privacy_policy_url   the privacy-policy page the start screen opens (http or https)
//   ads                  on (the default) or off: no adverts at all
//   key.<control>, pad.<control>, pad.move, pad.look
//                        the window's keys and controller (app/BindingsConfig.h)
// A first run writes the file with the defaults, so the player finds it to edit.
inline constexpr char kConfigFileName[] = "blocktown.conf";

// The file's text for these values, with a comment on each key.
std::string ConfigFileText(const AppConfig& values);

// Takes the values of `text` into `config`; lines may end in LF, CRLF or CR. A line
// that is not "key = value", an unknown key, an empty value, a privacy address that
// is not a web page or a binding that names no key is left out and told in the
// result, one problem a line naming `fileName` and the line: the first ten, then how
// many more there were, and after an unknown key the list of known keys, once.
// Control bytes of the file (ESC, CR, NUL) are written as \xHH.
std::vector<std::string> ReadConfigText(const std::string& text, const std::string& fileName,
                                        AppConfig& config);

// The configuration of the game whose data directory is `dataDir`: the defaults,
// then what <dataDir>/blocktown.conf says. A missing file is written with the
// defaults (the directory is made when missing). Problems with the file are logged
// as warnings and never stop the game: the defaults stand in.
AppConfig LoadConfigFile(const std::string& dataDir, Log& log);

}  // namespace bt
