/*
 * Holds the clip library and the list of playing voices, and keeps an AudioOutput in step with
 * them. StartVoice adds a voice, copies its source's settings into it and starts it on the output;
 * EndFrame copies the settings again, moves time on, ends what is finished and passes on the rest.
 * Voices point straight into the clip and history maps, which works because unordered_map elements
 * keep their address when others are added. Loops that may call Stop run from the back, since it
 * erases from the list.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/HeadlessAudioOutput.h"
#include "engine/core/Runtime.h"

namespace bt {

// With minDistance 1 and distance 4 the logarithmic gain is 1 / 4 = 0.25, and a spatialBlend of
// 0.5 makes that 0.625. Linear from 1 to 5 gives 0.5 at distance 3.
float AudioVoice::DistanceGain(float distance) const {
  // A floor above zero keeps lo / d from dividing by zero, and hi is never below lo, as Clamp
  // needs.
  float lo = std::max(minDistance, 0.0001f);
  float hi = std::max(maxDistance, lo);
  float d = Clamp(distance, lo, hi);
  float gain3d =
      rolloff == AudioRolloff::Linear ? (hi > lo ? 1 - (d - lo) / (hi - lo) : 1) : lo / d;
  return Lerp(1.0f, gain3d, spatialBlend);
}

// Starting with the headless output lets voices be started before any device is set.
AudioSystem::AudioSystem(Log& log) : log_(&log), output_(std::make_unique<HeadlessAudioOutput>()) {}

AudioSystem::~AudioSystem() = default;

// --- Clip library ---

AudioClipData::AudioClipData(std::vector<float> samples, int sampleRate)
    : sampleCount_(samples.size()), sampleRate_(sampleRate), samples_(std::move(samples)) {}

AudioClipData::AudioClipData(size_t sampleCount, int sampleRate,
                             std::function<std::vector<float>()> make)
    : sampleCount_(sampleCount), sampleRate_(sampleRate), make_(std::move(make)) {}

const std::vector<float>& AudioClipData::Samples() const {
  // The maker runs once: it is dropped after the first call, and its samples are kept for later
  // ones.
  if (make_) {
    samples_ = make_();
    make_ = nullptr;
    assert(samples_.size() == sampleCount_ && "a clip's maker gave another length than it said");
  }
  return samples_;
}

void AudioSystem::AddClip(std::string name, std::vector<float> monoSamples, int sampleRate) {
  AddClip(std::move(name), AudioClipData(std::move(monoSamples), sampleRate));
}

void AudioSystem::AddClip(std::string name, size_t sampleCount, int sampleRate,
                          std::function<std::vector<float>()> make) {
  AddClip(std::move(name), AudioClipData(sampleCount, sampleRate, std::move(make)));
}

void AudioSystem::AddClip(std::string name, AudioClipData clip) {
  // Replacing a clip assigns into the same map element, so voices already pointing at it stay
  // valid and see the new data.
  AudioClipData& data = clips_[name];
  data = std::move(clip);
  // Voices of a clip that was missing when they started know it from now on.
  for (Playing& p : playing_) {
    if (p.voice.clip.name == name) p.data = &data;
  }
}

const AudioClipData* AudioSystem::FindClip(const std::string& name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : &it->second;
}

float AudioSystem::Length(const AudioClip& clip) {
  if (const AudioClipData* data = FindClip(clip.name)) return data->Length();
  // insert reports true only for a name not yet in the set, which limits the warning to one per
  // name.
  if (warned_.insert(clip.name).second)
    log_->Warning("audio clip \"" + clip.name +
                  "\" is not in the clip library; it plays as silence");
  return 0;
}

void AudioSystem::SetOutput(std::unique_ptr<AudioOutput> output) {
  // Running voices move over with their ids and current times: the old device stops them before it
  // is destroyed, then the new one starts them. The output must not be null, as it is called
  // without a check.
  for (Playing& p : playing_) output_->Stop(p.voice);
  output_ = std::move(output);
  for (Playing& p : playing_) output_->Start(p.voice);
}

// --- Records ---

std::vector<AudioVoice> AudioSystem::Voices() const {
  std::vector<AudioVoice> out;
  for (const Playing& p : playing_) out.push_back(p.voice);
  return out;
}

int AudioSystem::PlayCount(const std::string& clipName) const {
  auto it = history_.find(clipName);
  return it == history_.end() ? 0 : it->second.plays;
}

std::map<std::string, int> AudioSystem::PlayCounts() const {
  std::map<std::string, int> counts;
  for (const auto& [name, history] : history_) {
    if (history.plays > 0) counts[name] = history.plays;
  }
  return counts;
}

bool AudioSystem::IsPlaying(const std::string& clipName) const {
  return std::any_of(playing_.begin(), playing_.end(), [&](const Playing& p) {
    return p.voice.clip.name == clipName && !p.voice.paused;
  });
}

double AudioSystem::SecondsPlayed(const std::string& clipName) const {
  auto it = history_.find(clipName);
  return it == history_.end() ? 0 : it->second.seconds;
}

// --- Voices ---

void AudioSystem::Refresh(Playing& p) const {
  AudioSource* s = p.source.Get();
  // With its source gone, a voice keeps the settings last copied.
  if (!s) return;
  AudioVoice& v = p.voice;
  // A one-shot ignores the source's loop flag, so it still ends at its length.
  if (!v.oneShot) v.loop = s->loop;
  v.volume = s->mute ? 0 : s->volume * p.volumeScale;
  v.pitch = s->pitch;
  v.spatialBlend = s->spatialBlend;
  v.minDistance = s->minDistance;
  v.maxDistance = s->maxDistance;
  v.rolloff = s->rolloff;
  v.priority = s->priority;
  v.position = s->GetObject().Position();
  v.paused = s->IsPaused() || (listenerPaused_ && !s->ignoreListenerPause);
}

void AudioSystem::StartVoice(AudioSource& source, const AudioClip& clip, float volumeScale,
                             bool oneShot) {
  // Called for its warning alone; an unknown clip still gets a voice and a play count.
  Length(clip);  // says once if the clip is unknown
  Playing p;
  p.source = Ref<AudioSource>(&source);
  p.volumeScale = volumeScale;
  p.voice.id = nextVoiceId_++;
  p.voice.clip = clip;
  p.voice.oneShot = oneShot;
  p.data = FindClip(clip.name);
  p.history = &history_[clip.name];
  // Has to come before Start so that the output's first sight of the voice has the source's real
  // volume, position and pause.
  Refresh(p);
  ++p.history->plays;
  playing_.push_back(p);
  output_->Start(p.voice);
}

void AudioSystem::Stop(size_t index) {
  // Taken out of the list first, because the output still needs the voice after the erase.
  Playing p = std::move(playing_[index]);
  playing_.erase(playing_.begin() + static_cast<std::ptrdiff_t>(index));
  output_->Stop(p.voice);
}

void AudioSystem::StopVoices(const AudioSource& source, bool mainOnly) {
  for (size_t i = playing_.size(); i-- > 0;) {
    const Playing& p = playing_[i];
    if (p.source.Get() == &source && (!mainOnly || !p.voice.oneShot)) Stop(i);
  }
}

bool AudioSystem::HasVoices(const AudioSource& source) const {
  return std::any_of(playing_.begin(), playing_.end(),
                     [&](const Playing& p) { return p.source.Get() == &source; });
}

void AudioSystem::AddListener(AudioListener& listener) {
  if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end())
    listeners_.push_back(&listener);
}

void AudioSystem::DropListener(AudioListener& listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &listener), listeners_.end());
}

void AudioSystem::EndFrame(float unscaledSeconds) {
  for (size_t i = playing_.size(); i-- > 0;) {
    Playing& p = playing_[i];
    // The source no longer exists, so nothing could stop this voice later.
    if (!p.source) {
      Stop(i);
      continue;
    }
    Refresh(p);
    AudioVoice& v = p.voice;
    // A paused voice is still sent to the output, which learns of the pause this way, but its time
    // and record stand still.
    if (v.paused) {
      output_->Update(v);
      continue;
    }
    // A clip missing from the library counts as length 0: a voice that does not loop ends at its
    // first unpaused frame, while a looping one stays and picks up the data if AddClip supplies
    // it.
    float length = p.data ? p.data->Length() : 0;
    // At pitch 2 a frame of 0.1 s moves the clip on by 0.2 s but adds 0.1 s to the record. The
    // absolute value keeps time from running backwards at a negative pitch.
    v.time += static_cast<double>(unscaledSeconds) * std::fabs(v.pitch);
    p.history->seconds += unscaledSeconds;
    if (v.loop && length > 0) {
      // The remainder is kept, not reset to 0: in a 2 s loop, 2.1 becomes 0.1.
      v.time = std::fmod(v.time, static_cast<double>(length));
    } else if (!v.loop && v.time >= length) {
      Stop(i);
      continue;
    }
    output_->Update(v);
  }

  ListenerState listener;
  listener.paused = listenerPaused_;
  // Listeners are listed in the order they were added, and the first usable one wins. If there is
  // none, present stays false and the output is told so.
  for (AudioListener* l : listeners_) {
    if (!l->IsActiveAndEnabled()) continue;
    listener.present = true;
    listener.position = l->GetObject().Position();
    listener.rotation = l->GetObject().Rotation();
    break;
  }
  output_->SetListener(listener);
}

// --- Set-up ---

void InstallAudio(Runtime& rt) {
  // A second call must not add another hook, or each frame would advance the voices twice.
  if (rt.FindService<AudioSystem>()) return;
  rt.Provide(std::make_unique<AudioSystem>(rt.log));
  rt.AddHook(Phase::EndFrame,
             [](Runtime& r) { r.Service<AudioSystem>().EndFrame(r.time.unscaledDeltaTime); });
}

void RegisterAudioComponents() {
  auto& r = ComponentRegistry::Instance();
  r.Register<AudioSource>(
      {Field("clip", &AudioSource::clip), Field("playOnAwake", &AudioSource::playOnAwake),
       Field("loop", &AudioSource::loop), Field("volume", &AudioSource::volume),
       Field("pitch", &AudioSource::pitch), Field("spatialBlend", &AudioSource::spatialBlend),
       Field("minDistance", &AudioSource::minDistance),
       Field("maxDistance", &AudioSource::maxDistance), Field("rolloff", &AudioSource::rolloff),
       Field("priority", &AudioSource::priority),
       Field("ignoreListenerPause", &AudioSource::ignoreListenerPause),
       Field("mute", &AudioSource::mute)});
  r.Register<AudioListener>();
}

}  // namespace bt
