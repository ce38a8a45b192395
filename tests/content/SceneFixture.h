#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/scenefile/SceneFile.h"

namespace bt {

// Every engine module's components, registered once, as the game registers
// them: the scene files name classes of all of them.
void RegisterAllEngineComponents();

std::string ScenePath(const std::string& sceneName);
std::string ContractPath(const std::string& sceneName);
nlohmann::json ReadJsonFile(const std::string& path);

// A scene file loaded into a runtime's scene (not started: nothing runs).
struct LoadedScene {
  std::unique_ptr<Runtime> runtime;
  Scene* scene = nullptr;
  SceneLoadResult result;
};
LoadedScene LoadScene(const std::string& sceneName);

}  // namespace bt
