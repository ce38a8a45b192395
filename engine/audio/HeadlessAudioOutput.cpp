#include "engine/audio/HeadlessAudioOutput.h"

#include <algorithm>
#include <utility>

namespace bt {

void HeadlessAudioOutput::Record(Event event) {
  events_.push_back(std::move(event));
  if (events_.size() > kKeptEvents) events_.pop_front();
}

void HeadlessAudioOutput::Start(const AudioVoice& voice) {
  Record({Event::Kind::Start, voice.id, voice.clip.name});
  seen_.push_back(voice);
}

void HeadlessAudioOutput::Update(const AudioVoice& voice) {
  for (AudioVoice& v : seen_) {
    if (v.id == voice.id) v = voice;
  }
}

void HeadlessAudioOutput::Stop(const AudioVoice& voice) {
  Record({Event::Kind::Stop, voice.id, voice.clip.name});
  seen_.erase(std::remove_if(seen_.begin(), seen_.end(),
                             [&](const AudioVoice& v) { return v.id == voice.id; }),
              seen_.end());
}

const AudioVoice* HeadlessAudioOutput::LastSeen(int voiceId) const {
  for (const AudioVoice& v : seen_) {
    if (v.id == voiceId) return &v;
  }
  return nullptr;
}

}  // namespace bt
