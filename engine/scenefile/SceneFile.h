#pragma once

#include <cstddef>
#include <string>

#include "engine/core/Scene.h"

namespace bt {

// Reading scene files (JSON; the format is described in docs/scene-format.md).
//
// A file is checked completely before anything goes into the scene: on any error
// the scene is left exactly as it was. The loader makes the objects and their
// components (classes named through ComponentRegistry) and sets every field; it
// does not start the scene: the runtime runs the creation and scene-start steps.

// What one file may ask for. A file beyond a limit is refused with a message that
// names the limit; the city's files are far inside each (FreeRoam.json: 0.4 MB,
// about 1,500 objects, 5 levels, no copies).
inline constexpr size_t kMaxSceneFileBytes = 16u << 20;
// Objects the file makes, copies and their descendants included.
inline constexpr size_t kMaxSceneObjects = 100000;
// Levels of children, a root object being level 1.
inline constexpr int kMaxSceneDepth = 64;
// A copy of a copy of ...: how many copies deep an object may be.
inline constexpr int kMaxCopyDepth = 8;

struct SceneLoadResult {
  bool ok = false;
  // On failure, one message: "file:line: object "A/B", component C, field "f": problem".
  std::string error;
  // The file's "scene" name, once it was read.
  std::string sceneName;
  // Objects the file made (copies included).
  size_t objectCount = 0;

  explicit operator bool() const { return ok; }
};

// Loads a file into `scene`, whose name must be the one the file declares.
SceneLoadResult LoadSceneFile(Scene& scene, const std::string& path);
SceneLoadResult LoadSceneText(Scene& scene, const std::string& text,
                              const std::string& fileNameForMessages);

// The same checks without a scene (for tools and tests of content). Component
// classes must be registered first, as for loading. With a scene name, the file
// must declare that name, as when it is loaded as that scene; empty: any name.
SceneLoadResult ValidateSceneFile(const std::string& path, const std::string& sceneName = "");
SceneLoadResult ValidateSceneText(const std::string& text, const std::string& fileNameForMessages,
                                  const std::string& sceneName = "");

}  // namespace bt
