#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace bt {

// The output of a headless run: plays nothing and keeps a record of what it was
// told, for tests. The record keeps the last kKeptEvents, as the log keeps its last
// lines: a headless game played for hours (the soak test) must not grow with it.
class HeadlessAudioOutput : public AudioOutput {
 public:
  static constexpr size_t kKeptEvents = 1000;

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

  // The last kKeptEvents starts and stops, oldest first.
  const std::deque<Event>& Events() const { return events_; }
  const ListenerState& Listener() const { return listener_; }
  // The latest settings of a voice still playing (nullptr once stopped).
  const AudioVoice* LastSeen(int voiceId) const;

 private:
  void Record(Event event);
  std::vector<AudioVoice>::iterator Seen(int voiceId);

  std::deque<Event> events_;
  std::vector<AudioVoice> seen_;
  ListenerState listener_;
};

}  // namespace bt
