/*
 * Turns calls on a source and changes in its life into voices held by the AudioSystem. The source
 * itself keeps only two flags, awake and paused; whether it plays is asked of the system. Without
 * an AudioSystem service the calls start no sound.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"

namespace bt {

namespace {

AudioSystem* SystemOf(const Component& c) {
  return c.Rt().FindService<AudioSystem>();
}

}  // namespace

void AudioSource::Play() {
  AudioSystem* audio = SystemOf(*this);
  if (!audio || !IsActiveAndEnabled()) return;
  // Only the main voice is replaced; one-shots of this source play on.
  audio->StopVoices(*this, true);
  // Cleared before StartVoice, which copies the paused flag into the new voice.
  state_.paused = false;
  if (clip.IsSet()) audio->StartVoice(*this, clip, 1, false);
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
  AudioSystem* audio = SystemOf(*this);
  if (!audio || !IsActiveAndEnabled() || !oneShot.IsSet()) return;
  audio->StartVoice(*this, oneShot, volumeScale, true);
}

void AudioSource::Stop() {
  state_.paused = false;
  if (AudioSystem* audio = SystemOf(*this)) audio->StopVoices(*this, false);
}

void AudioSource::Pause() {
  // The voices take this over at their next refresh, in EndFrame. A one-shot started meanwhile
  // begins paused.
  state_.paused = true;
}

void AudioSource::UnPause() {
  state_.paused = false;
}

bool AudioSource::IsPlaying() const {
  AudioSystem* audio = SystemOf(*this);
  return audio && !state_.paused && audio->HasVoices(*this);
}

void AudioSource::OnCreate() {
  state_.awake = true;
  if (playOnAwake && Enabled()) Play();
}

void AudioSource::FollowLife() {
  if (!state_.awake) return;  // not created yet: OnCreate decides
  if (!IsActiveAndEnabled()) {
    Stop();
  } else if (playOnAwake) {
    Play();
  }
}

void AudioSource::OnEnabledChanged() {
  FollowLife();
}

void AudioSource::OnActiveInHierarchyChanged() {
  FollowLife();
}

void AudioSource::OnRemove() {
  // From here on FollowLife returns early, so a late change of state cannot start the clip again.
  state_.awake = false;
  if (AudioSystem* audio = SystemOf(*this)) audio->StopVoices(*this, false);
}

}  // namespace bt
