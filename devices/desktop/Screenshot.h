#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bt {

// The bound framebuffer's pixels, RGBA, rows top to bottom (screen order).
std::vector<uint8_t> ReadPixels(int width, int height);

// Writes an RGBA picture (rows top to bottom) as a PNG; false with a message.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error);

// A new file name for a screenshot in `directory` (created if missing):
// blocktown-YYYYMMDD-HHMMSS.png, with a number added if that exists.
std::string NewScreenshotPath(const std::string& directory);

// Where the player's files live: `dataDir` if given, else $XDG_DATA_HOME/blocktown
// or ~/.local/share/blocktown.
std::string PlayerDataDirectory(const std::string& dataDir);

}  // namespace bt
