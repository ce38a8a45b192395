#pragma once

#include "engine/audio/AudioOutput.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"

namespace bt {

// A sound emitter on a scene object. Sound runs on unscaled time, so it goes on
// while the time scale is 0; the global listener pause holds every source that
// does not ignore it. A disabled source, or one on an inactive object, is
// silent: disabling stops it, Play does nothing, and enabling it again plays
// its clip if playOnAwake is set (as does its creation).
class AudioSource : public Component {
 public:
  static constexpr const char* kTypeName = "AudioSource";

  AudioClip clip;
  bool playOnAwake = true;
  bool loop = false;
  float volume = 1;
  float pitch = 1;
  float spatialBlend = 0;  // 0: 2D, 1: fully 3D
  float minDistance = 1;
  float maxDistance = 500;
  int rolloff = AudioRolloff::Logarithmic;
  int priority = 128;  // 0..256, lower is more important
  bool ignoreListenerPause = false;
  bool mute = false;

  // Plays `clip` from its start (restarting it if it was playing).
  void Play();
  // Plays another clip over whatever the source plays, once, at volume × scale.
  void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1);
  // Stops the clip and the one-shots.
  void Stop();
  void Pause();
  void UnPause();
  // Something of this source sounds (not paused by Pause).
  bool IsPlaying() const;
  bool IsPaused() const { return state_.paused; }

  void OnCreate() override;

 protected:
  void OnEnabledChanged() override;
  void OnActiveInHierarchyChanged() override;
  void OnRemove() override;

 private:
  // Play state belongs to this instance: a copy starts fresh.
  struct State {
    State() = default;
    State(const State&) {}
    State& operator=(const State&) { return *this; }
    bool awake = false;
    bool paused = false;
  };
  void FollowLife();
  State state_;
};

}  // namespace bt
