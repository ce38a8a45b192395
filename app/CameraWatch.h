#pragma once

#include <string>

namespace bt {

class Runtime;

// Watches a run frame by frame for a camera in the world: counts the frames in
// which a drawing camera's near plane reaches into a solid collider (the sphere
// round the camera that holds the near plane, so a near miss counts too). The
// player's own body and the vehicle the player is in do not count.
class CameraWatch {
 public:
  // After each frame.
  void Look(Runtime& rt);
  long Frames() const { return frames_; }
  // "the camera's near plane was inside a collider in N frames", with the first.
  std::string Summary() const;

 private:
  long frames_ = 0;
  std::string first_;
};

}  // namespace bt
