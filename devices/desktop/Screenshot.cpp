/*
 * Reads the bound framebuffer back into memory, writes such pixels out as a PNG and works out
 * where screenshots and the player's files go. The pixel layout ReadPixels returns, four tightly
 * packed bytes a pixel with the top row first, is the one WritePng takes. The GL context must be
 * current for the reading; the rest is plain file work.
 */
#include "devices/desktop/Screenshot.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "devices/desktop/Gl.h"

namespace bt {

std::vector<uint8_t> ReadPixels(int width, int height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL reads bottom-up; screens and PNGs go top-down.
  size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> flipped(pixels.size());
  for (int y = 0; y < height; ++y) {
    // With a height of 3, output row 0 is copied from source row 2.
    std::copy_n(&pixels[static_cast<size_t>(height - 1 - y) * row], row, &flipped[y * row]);
  }
  // Blending can leave any alpha in the framebuffer; 255 keeps the picture from being see-through.
  for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
  return flipped;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error) {
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    if (error) *error = "cannot write the screenshot " + path;
    return false;
  }
  return true;
}

std::string PlayerDataDirectory(const std::string& dataDir) {
  if (!dataDir.empty()) return dataDir;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return std::string(xdg) + "/blocktown";
  }
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.local/share/blocktown";
}

std::string NewScreenshotPath(const std::string& directory) {
  // With an error code nothing throws here; a directory that can't be made shows up when the PNG
  // is written.
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string base = directory + "/blocktown-" + stamp;
  std::string path = base + ".png";
  // The second picture within one second ends in "-2.png", the third in "-3.png".
  for (int n = 2; std::filesystem::exists(path, ec); ++n)
    path = base + "-" + std::to_string(n) + ".png";
  return path;
}

}  // namespace bt
