#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace bt {

// Plays named clips (a walk cycle and the like); the renderer poses the model
// from the playing clip's time. Each clip has its own playback speed; a
// disabled player holds its pose.
class ClipPlayer : public Component {
 public:
  static constexpr const char* kTypeName = "ClipPlayer";

  struct ClipState {
    std::string name;
    float speed = 1;
    double time = 0;  // seconds into the clip, at its speed
  };

  // The clips it has; the first plays on its own when the scene starts if
  // playAutomatically is set.
  std::vector<std::string> clips;
  bool playAutomatically = true;

  // nullptr for a clip it does not have.
  ClipState* State(std::string_view clipName);
  const ClipState* State(std::string_view clipName) const;
  // A clip it does not have is a scene mistake: said once per name; nothing changes.
  void SetSpeed(std::string_view clipName, float speed);
  float Speed(std::string_view clipName) const;

  // Starts a clip from its beginning; false for a clip it does not have.
  bool Play(std::string_view clipName);
  void Stop() { playing_.clear(); }
  bool IsPlaying(std::string_view clipName) const {
    return !playing_.empty() && playing_ == clipName;
  }
  bool IsPlaying() const { return !playing_.empty(); }
  const std::string& PlayingClip() const { return playing_; }

  void OnSceneStart() override;
  void OnFrame() override;

 private:
  void Prepare();
  void SayMissing(std::string_view clipName);

  std::vector<ClipState> states_;
  std::vector<std::string> warned_;
  std::string playing_;
};

}  // namespace bt
