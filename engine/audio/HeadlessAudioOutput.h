#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace bt {

// The output of a headless run: plays nothing and keeps a record of what it was
// told, for tests.
class HeadlessAudioOutput : public AudioOutput {
 public:
  struct Event {
    enum class Kind { Start, Stop };
    Kind kind;
    int voice;
    std::string clip;
  };

  void Start(const AudioVoice& voice) override;
  void Update(const AudioVoice& voice) override;
  void Stop(const AudioVoice& voice) override;
  void SetListener(const ListenerState& listener) override { listener_ = listener; }

  const std::vector<Event>& Events() const { return events_; }
  const ListenerState& Listener() const { return listener_; }
  // The latest settings of a voice still playing (nullptr once stopped).
  const AudioVoice* LastSeen(int voiceId) const;

 private:
  std::vector<Event> events_;
  std::vector<AudioVoice> seen_;
  ListenerState listener_;
};

}  // namespace bt
