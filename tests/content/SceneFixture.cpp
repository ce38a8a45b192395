/*
 * Shared helpers that turn a scene name into file paths, read JSON and load a scene into a runtime
 * of its own.
 */
#include "tests/content/SceneFixture.h"

#include <fstream>

#include "content/registry/Registry.h"

namespace bt {

void RegisterAllEngineComponents() {
  RegisterAllComponents();
}

std::string ScenePath(const std::string& sceneName) {
  return std::string(BT_SOURCE_DIR) + "/content/scenes/" + sceneName + ".json";
}

std::string ContractPath(const std::string& sceneName) {
  return std::string(BT_SOURCE_DIR) + "/content/contract/" + sceneName + ".json";
}

nlohmann::json ReadJsonFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return nlohmann::json();
  // With exceptions off, malformed text gives a discarded value, which callers can detect with
  // is_object().
  return nlohmann::json::parse(in, nullptr, false);
}

LoadedScene LoadScene(const std::string& sceneName) {
  RegisterAllEngineComponents();
  LoadedScene out;
  // The runtime lives on the heap, so the scene pointer stays valid when the result is moved.
  out.runtime = std::make_unique<Runtime>();
  out.scene = &out.runtime->NewEmptyScene(sceneName);
  out.result = LoadSceneFile(*out.scene, ScenePath(sceneName));
  return out;
}

}  // namespace bt
