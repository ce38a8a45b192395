#pragma once

#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Math.h"

namespace bt {

// How a source's distance to the listener lowers its volume.
struct AudioRolloff {
  static constexpr int Logarithmic = 0;  // minDistance / distance
  static constexpr int Linear = 1;       // full at minDistance, silent at maxDistance
};

// One playing sound: a Play (the source's own clip) or a PlayOneShot.
struct AudioVoice {
  int id = 0;
  AudioClip clip;
  bool oneShot = false;
  bool loop = false;
  float volume = 1;  // source volume × one-shot scale; 0 while muted
  float pitch = 1;
  float spatialBlend = 0;  // 0: 2D, 1: fully 3D
  float minDistance = 1;
  float maxDistance = 500;
  int rolloff = AudioRolloff::Logarithmic;
  int priority = 128;   // 0 most important .. 256 least
  Vec3 position;        // the source's world position
  double time = 0;      // seconds into the clip
  bool paused = false;  // by its source or by the listener pause

  // Volume factor at a distance from the listener, the 2D/3D blend included.
  float DistanceGain(float distance) const;
};

// Where and how the sounds are heard.
struct ListenerState {
  bool present = false;  // an enabled AudioListener on an active object
  Vec3 position;
  Quat rotation;
  bool paused = false;  // the global listener pause
};

// A sound device (OpenAL on the desktop, a recorder when headless). All calls
// come from the game thread: Start and Stop when a voice begins or ends, Update
// for every voice and SetListener once per frame at the end of the frame.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual void Start(const AudioVoice& voice) = 0;
  virtual void Update(const AudioVoice& voice) = 0;
  virtual void Stop(const AudioVoice& voice) = 0;
  virtual void SetListener(const ListenerState& listener) = 0;
};

}  // namespace bt
