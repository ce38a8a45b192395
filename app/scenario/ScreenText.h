#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bt {

class Scene;

// The lines a player reads the game's messages in, and the dialogs' questions,
// in the city and on the menu (the money has a line of its own, "CoinsText").
const std::vector<std::string>& MessageLines();

// The text of the label on the object (by name or path) while a player can read
// it: the object shown and its label enabled; nothing otherwise.
std::optional<std::string> ReadableText(const Scene& scene, std::string_view path);

}  // namespace bt
