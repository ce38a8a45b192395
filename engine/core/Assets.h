#pragma once

#include <string>

namespace bt {

// Sounds and pictures are named; the audio and drawing modules own what a name
// stands for (clips are synthesised at start, textures drawn procedurally).
struct AudioClip {
  std::string name;
  bool IsSet() const { return !name.empty(); }
  friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

struct Texture {
  std::string name;
  bool IsSet() const { return !name.empty(); }
  friend bool operator==(const Texture&, const Texture&) = default;
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace bt
