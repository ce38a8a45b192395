#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioOutput.h"

#include <AL/alc.h>

namespace bt {

class AudioSystem;
class Log;

// Plays the audio system's voices through OpenAL: each voice is a source, 3D
// voices sit at their world position (the volume follows the voice's own roll-off
// between its min and max distance, so OpenAL only pans), pitch, loop, the
// listener pause and sources that ignore it. Clips become buffers on first use.
class OpenAlOutput : public AudioOutput {
 public:
  // Whether the default sound device opens, asked in a child process (OpenAL
  // picks its drivers once per process, at its first call, so this must come
  // before any other OpenAL call; and before threads are started). The sound
  // library's complaints about a missing card stay out of the terminal.
  static bool ProbeDefaultDevice();
  // Opens the default sound device. Without one (`deviceOpens` false) the game
  // runs silent: it says so once and uses OpenAL's null device, so everything
  // else behaves the same. Null only when OpenAL cannot start at all.
  static std::unique_ptr<OpenAlOutput> Open(const AudioSystem& audio, Log& log, bool deviceOpens);
  ~OpenAlOutput() override;
  OpenAlOutput(const OpenAlOutput&) = delete;
  OpenAlOutput& operator=(const OpenAlOutput&) = delete;

  void Start(const AudioVoice& voice) override;
  void Update(const AudioVoice& voice) override;
  void Stop(const AudioVoice& voice) override;
  void SetListener(const ListenerState& listener) override;

  // Silences everything (the window lost focus) without touching the voices.
  void SetMuted(bool muted);
  // A real device (not the null one).
  bool Audible() const { return audible_; }
  const std::string& DeviceName() const { return deviceName_; }
  int SourceCount() const { return static_cast<int>(sources_.size()); }

 private:
  OpenAlOutput(const AudioSystem& audio, Log& log) : audio_(audio), log_(log) {}
  unsigned BufferFor(const std::string& clip);
  void Apply(unsigned source, const AudioVoice& voice, bool starting);

  const AudioSystem& audio_;
  Log& log_;
  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  bool audible_ = false;
  bool muted_ = false;
  std::string deviceName_;
  struct Source {
    unsigned id = 0;
    int priority = 128;
  };
  std::unordered_map<std::string, unsigned> buffers_;
  std::unordered_map<int, Source> sources_;  // by voice id
  ListenerState listener_;
  bool warnedFull_ = false;
};

}  // namespace bt
