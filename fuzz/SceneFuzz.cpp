// Fuzzes the scene loader: any bytes as a scene file are checked, and a file that
// passes is built into a scene of its name, as the game loads it. Seeded with the
// game's own scene files (content/scenes).

#include <cstddef>
#include <cstdint>
#include <string>

#include "content/registry/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/scenefile/SceneFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = [] {
    bt::RegisterAllComponents();
    return true;
  }();
  (void)registered;
  const std::string text(reinterpret_cast<const char*>(data), size);
  bt::SceneLoadResult checked = bt::ValidateSceneText(text, "fuzz.json");
  if (!checked.ok) return 0;
  bt::Runtime rt;
  rt.log.SetQuiet(true);
  bt::Scene& scene = rt.NewEmptyScene(checked.sceneName);
  bt::SceneLoadResult loaded = bt::LoadSceneText(scene, text, "fuzz.json");
  // Loading applies exactly the checks validation did.
  if (!loaded.ok || loaded.objectCount != scene.ObjectCount()) __builtin_trap();
  return 0;
}
