#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/scenefile/SceneFile.h"

namespace bt {

class Runtime;
class StoreBackend;

struct GameConfig {
  std::string dataDir;     // empty: the player's data directory
  std::string contentDir;  // empty: the content folder this build was made from
  uint64_t seed = 1;
  int screenWidth = 1920;
  int screenHeight = 1080;
  // Given on the command line; empty: the configuration file's value (or its
  // default), see app/ConfigFile.h.
  std::string adsGameId;
  std::string privacyPolicyUrl;
  bool noAds = false;  // adverts off, whatever the file says
};

struct Options;

// The set-up a command line (or the page's address) asks for; the content folder
// is left to the caller.
GameConfig ConfigFor(const Options& o);

// Puts every engine module into the runtime with its headless devices (the window
// replaces some of them later), registers every component class for scene files
// and sets the scene list and loader. The configuration values come from the
// configuration file in the data directory (written with the defaults on a first
// run), then from `config`. False with a message when something the game cannot
// start without is missing.
bool SetUpGame(Runtime& rt, const GameConfig& config, std::string* error);
// The same with the saved game kept by `store` instead of the SQLite file in
// config.dataDir (the game tests keep it in memory); null keeps it in memory only.
// No configuration file is read: the defaults, then `config`.
bool SetUpGame(Runtime& rt, const GameConfig& config, std::unique_ptr<StoreBackend> store,
               std::string* error);

// The scene files of the game, in build order (index = scene index).
const char* const* SceneNames(int* count);
std::string SceneFilePath(const std::string& contentDir, const std::string& sceneName);
// Checks a scene's file exactly as loading it does (--validate).
SceneLoadResult CheckSceneFile(const std::string& contentDir, const std::string& sceneName);
std::string DefaultContentDir();

}  // namespace bt
