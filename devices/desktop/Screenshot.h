#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bt {

// The bound framebuffer's pixels, RGBA, rows top to bottom (screen order).
std::vector<uint8_t> ReadPixels(int width, int height);

// Writes `bytes` as the file `path`, whole or not at all: into a new file beside it,
// every write and the close checked, then renamed over it (a device or a pipe is
// written in place). False with the system's reason for the failure.
bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string* reason);

// Writes an RGBA picture (rows top to bottom) as a PNG, as WriteWholeFile does; false
// with a message.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error);

// A new file name for a screenshot in `directory` (created if missing):
// blocktown-YYYYMMDD-HHMMSS.png, with a number added if that exists.
std::string NewScreenshotPath(const std::string& directory);

}  // namespace bt
