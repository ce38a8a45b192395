#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/core/Assets.h"
#include "engine/core/Handle.h"

namespace bt {

class AudioListener;
class AudioSource;
class Log;
class Runtime;

// Samples of a named clip (mono floats in [−1, 1]). A clip may be made when it
// is first heard: its length is known from the start (a headless run needs no
// more), its samples only once a sound device asks for them.
class AudioClipData {
 public:
  AudioClipData() = default;
  AudioClipData(std::vector<float> samples, int sampleRate);
  // `make` gives exactly `sampleCount` samples.
  AudioClipData(size_t sampleCount, int sampleRate, std::function<std::vector<float>()> make);

  const std::vector<float>& Samples() const;
  size_t SampleCount() const { return sampleCount_; }
  int SampleRate() const { return sampleRate_; }
  float Length() const {
    return sampleRate_ > 0 ? static_cast<float>(sampleCount_) / static_cast<float>(sampleRate_) : 0;
  }

 private:
  size_t sampleCount_ = 0;
  int sampleRate_ = 44100;
  mutable std::function<std::vector<float>()> make_;
  mutable std::vector<float> samples_;
};

// The sound module: the clip library, the voices that play, the listener pause,
// and a record of what played (what a test or a script asks: "the click
// sounded once"). Voices are handed to an AudioOutput; at the end of every frame
// they advance by the unscaled frame time × |pitch|, and a clip that does not
// loop ends at its length.
class AudioSystem {
 public:
  explicit AudioSystem(Log& log);
  ~AudioSystem();

  // --- Clip library ---
  void AddClip(std::string name, std::vector<float> monoSamples, int sampleRate);
  // A clip made on first use of its samples (see AudioClipData).
  void AddClip(std::string name, size_t sampleCount, int sampleRate,
               std::function<std::vector<float>()> make);
  const AudioClipData* FindClip(const std::string& name) const;
  // Seconds; 0 for a clip the library does not have (said once per name).
  float Length(const AudioClip& clip);

  // --- Device ---
  void SetOutput(std::unique_ptr<AudioOutput> output);
  AudioOutput& Output() { return *output_; }

  // --- The global listener pause (dialogs and the pause menu) ---
  void SetListenerPaused(bool paused) { listenerPaused_ = paused; }
  bool ListenerPaused() const { return listenerPaused_; }

  // --- What sounds and what sounded ---
  std::vector<AudioVoice> Voices() const;
  // Play and PlayOneShot calls that started this clip since the program began.
  int PlayCount(const std::string& clipName) const;
  // PlayCount of every clip that has started, by clip name.
  std::map<std::string, int> PlayCounts() const;
  // A voice of this clip is sounding now (not paused).
  bool IsPlaying(const std::string& clipName) const;
  // Seconds of unscaled time the clip has sounded, all voices together.
  double SecondsPlayed(const std::string& clipName) const;

  // --- For AudioSource and AudioListener ---
  void StartVoice(AudioSource& source, const AudioClip& clip, float volumeScale, bool oneShot);
  // Main: the source's own clip only; otherwise its one-shots too.
  void StopVoices(const AudioSource& source, bool mainOnly);
  bool HasVoices(const AudioSource& source) const;
  void AddListener(AudioListener& listener);
  void DropListener(AudioListener& listener);

  // Advances the voices, ends finished ones and tells the output (EndFrame).
  void EndFrame(float unscaledSeconds);

 private:
  struct History {
    int plays = 0;
    double seconds = 0;
  };
  struct Playing {
    AudioVoice voice;
    Ref<AudioSource> source;
    float volumeScale = 1;
    // The clip's samples (nullptr while the library lacks it) and its record,
    // found when it starts: a frame looks up no names.
    const AudioClipData* data = nullptr;
    History* history = nullptr;
  };
  void AddClip(std::string name, AudioClipData clip);
  void Refresh(Playing& p) const;
  void Stop(size_t index);

  Log* log_;
  std::unique_ptr<AudioOutput> output_;
  std::unordered_map<std::string, AudioClipData> clips_;
  std::unordered_set<std::string> warned_;
  std::vector<Playing> playing_;
  std::unordered_map<std::string, History> history_;
  std::vector<AudioListener*> listeners_;
  bool listenerPaused_ = false;
  int nextVoiceId_ = 1;
};

// Provides the AudioSystem with the headless output; the desktop swaps in its
// device with SetOutput.
void InstallAudio(Runtime& rt);

// AudioSource and AudioListener, with the fields scene files may set.
void RegisterAudioComponents();

}  // namespace bt
