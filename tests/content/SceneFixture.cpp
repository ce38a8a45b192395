#include "tests/content/SceneFixture.h"

#include <fstream>

#include "engine/anim/Anim.h"
#include "engine/audio/AudioSystem.h"
#include "engine/kits/character/CharacterKit.h"
#include "engine/kits/touch/TouchControls.h"
#include "engine/kits/vehicle/VehicleKit.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Ui.h"

namespace bt {

void RegisterAllEngineComponents() {
  static const bool once = [] {
    RegisterPhysicsComponents();
    RegisterVehicleComponents();
    RegisterCharacterComponents();
    RegisterRenderComponents();
    RegisterUiComponents();
    RegisterAudioComponents();
    RegisterAnimComponents();
    RegisterTouchComponents();
    return true;
  }();
  (void)once;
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
  return nlohmann::json::parse(in, nullptr, false);
}

LoadedScene LoadScene(const std::string& sceneName) {
  RegisterAllEngineComponents();
  LoadedScene out;
  out.runtime = std::make_unique<Runtime>();
  out.scene = &out.runtime->NewEmptyScene(sceneName);
  out.result = LoadSceneFile(*out.scene, ScenePath(sceneName));
  return out;
}

}  // namespace bt
