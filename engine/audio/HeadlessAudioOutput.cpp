#include "engine/audio/HeadlessAudioOutput.h"

#include <algorithm>
#include <utility>

namespace bt {

void HeadlessAudioOutput::Record(Event event) {
  events_.push_back(std::move(event));
  if (events_.size() > kKeptEvents) events_.pop_front();
}

// The voices playing, in the order of their ids: every voice is updated every
// frame, so a scan of the list per update would cost the square of the voices
// (a thousand traffic cars, each with its engine and skid sounds).
std::vector<AudioVoice>::iterator HeadlessAudioOutput::Seen(int voiceId) {
  return std::lower_bound(seen_.begin(), seen_.end(), voiceId,
                          [](const AudioVoice& v, int id) { return v.id < id; });
}

void HeadlessAudioOutput::Start(const AudioVoice& voice) {
  Record({Event::Kind::Start, voice.id, voice.clip.name});
  auto at = Seen(voice.id);
  if (at != seen_.end() && at->id == voice.id) {
    *at = voice;
  } else {
    seen_.insert(at, voice);
  }
}

void HeadlessAudioOutput::Update(const AudioVoice& voice) {
  auto at = Seen(voice.id);
  if (at != seen_.end() && at->id == voice.id) *at = voice;
}

void HeadlessAudioOutput::Stop(const AudioVoice& voice) {
  Record({Event::Kind::Stop, voice.id, voice.clip.name});
  auto at = Seen(voice.id);
  if (at != seen_.end() && at->id == voice.id) seen_.erase(at);
}

const AudioVoice* HeadlessAudioOutput::LastSeen(int voiceId) const {
  auto at = const_cast<HeadlessAudioOutput*>(this)->Seen(voiceId);
  return at != seen_.end() && at->id == voiceId ? &*at : nullptr;
}

}  // namespace bt
