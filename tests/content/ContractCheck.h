#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bt {

class Scene;

// Checks a loaded scene against its contract (content/contract/<scene>.json):
// every object a game component needs, with its name, tag, layer, components,
// colliders and placement. Returns one line per problem, each naming the entry
// and saying who needs it, so a scene author sees everything at once.
std::vector<std::string> CheckContract(Scene& scene, const nlohmann::json& contract);

}  // namespace bt
