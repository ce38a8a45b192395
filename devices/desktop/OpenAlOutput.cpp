/*
 * Plays voices as OpenAL sources. Start makes a source for a voice, taking the clip's samples from
 * BufferFor, Update passes changes on, and Stop deletes the source; Start and Update both set
 * gain, pitch, place and play state through Apply. Sources are kept by voice id and buffers by
 * clip name, so voices of one clip share its samples. SetListener keeps the listener, from which
 * Apply measures distance.
 */
#include "devices/desktop/OpenAlOutput.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <thread>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace bt {

namespace {

constexpr size_t kMaxSources = 64;

// Our world is left-handed (z forward); OpenAL's is right-handed.
void ToAl(Vec3 v, float out[3]) {
  // Flipping z alone changes the handedness, for points and directions alike: (1, 2, 3) becomes
  // (1, 2, -3).
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

}  // namespace

bool OpenAlOutput::ProbeDefaultDevice() {
  // When a real device does not open here, the null driver can still be chosen
  // for this process. The child's stderr (ALSA's screenful) goes nowhere.
  pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    int devNull = open("/dev/null", O_WRONLY);
    if (devNull >= 0) {
      dup2(devNull, STDOUT_FILENO);
      dup2(devNull, STDERR_FILENO);
    }
    ALCdevice* device = alcOpenDevice(nullptr);
    // The answer travels as the exit status. _exit skips the exit handlers and buffered output the
    // child copied from its parent.
    _exit(device ? 0 : 1);
  }
  // A driver that hangs counts as no device after five seconds.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // Reaps the killed child, which would otherwise stay a zombie.
      waitpid(pid, &status, 0);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // A child that crashed in the driver fails WIFEXITED and counts as no device.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::unique_ptr<OpenAlOutput> OpenAlOutput::Open(const AudioSystem& audio, Log& log,
                                                 bool deviceOpens) {
  std::unique_ptr<OpenAlOutput> out(new OpenAlOutput(audio, log));
  bool real = deviceOpens;
  if (!real) {
    log.Warning("no sound device: Blocktown runs silent");
    // Set before alcOpenDevice, since the library reads it when it picks its drivers.
    setenv("ALSOFT_DRIVERS", "null", 1);
  }
  out->device_ = alcOpenDevice(nullptr);
  if (!out->device_) {
    if (real) log.Warning("no sound device: Blocktown runs silent");
    return nullptr;
  }
  out->context_ = alcCreateContext(out->device_, nullptr);
  if (!out->context_ || !alcMakeContextCurrent(out->context_)) {
    log.Warning("sound device could not start: Blocktown runs silent");
    return nullptr;
  }
  const ALCchar* name = alcGetString(out->device_, ALC_DEVICE_SPECIFIER);
  out->deviceName_ = name ? name : "";
  out->audible_ = real;
  // Each voice's gain already includes its roll-off; OpenAL only places it.
  alDistanceModel(AL_NONE);
  return out;
}

OpenAlOutput::~OpenAlOutput() {
  if (context_) {
    // Sources go first: OpenAL refuses to delete a buffer still attached to one.
    for (auto& [voice, s] : sources_) {
      alSourceStop(s.id);
      alDeleteSources(1, &s.id);
    }
    for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b);
    // The context has to be released before it is destroyed, and destroyed before its device
    // closes.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
  }
  if (device_) alcCloseDevice(device_);
}

unsigned OpenAlOutput::BufferFor(const std::string& clip) {
  auto it = buffers_.find(clip);
  if (it != buffers_.end()) return it->second;
  const AudioClipData* data = audio_.FindClip(clip);
  // 0 stands for no buffer. Nothing is stored for such a clip, so the next voice asks again.
  if (!data || data->SampleCount() == 0 || data->SampleRate() <= 0) return 0;
  // The clip is made here, the first time it is heard, if it was not yet.
  const std::vector<float>& samples = data->Samples();
  std::vector<int16_t> pcm(samples.size());
  for (size_t i = 0; i < pcm.size(); ++i) {
    // Clamping first makes loud samples saturate instead of wrapping: 1.5 gives 32767, 0.5 gives
    // 16384.
    pcm[i] = static_cast<int16_t>(std::lround(Clamp(samples[i], -1, 1) * 32767));
  }
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  // OpenAL copies the samples, so pcm can go; the size is in bytes, two a sample.
  alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * 2),
               data->SampleRate());
  buffers_.emplace(clip, buffer);
  return buffer;
}

void OpenAlOutput::Apply(unsigned source, const AudioVoice& voice, bool starting) {
  float distance = 0;
  if (voice.spatialBlend > 0) distance = Distance(voice.position, listener_.position);
  float gain = std::max(0.0f, voice.volume) * voice.DistanceGain(distance);
  alSourcef(source, AL_GAIN, gain);
  // OpenAL takes positive pitches only: -1 plays forwards at 1, and 0 becomes 0.05.
  alSourcef(source, AL_PITCH, Clamp(std::fabs(voice.pitch), 0.05f, 8.0f));
  alSourcei(source, AL_LOOPING, voice.loop ? AL_TRUE : AL_FALSE);
  if (voice.spatialBlend >= 0.5f) {
    float p[3];
    ToAl(voice.position, p);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
    alSourcefv(source, AL_POSITION, p);
  } else {
    // Zero relative to the listener means no panning, though a blend of 0.3 still has its gain
    // worked out from distance.
    const float zero[3] = {0, 0, 0};
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcefv(source, AL_POSITION, zero);
  }
  ALint state = 0;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  // A voice started paused stays AL_INITIAL until an unpaused Update plays it. AL_STOPPED is left
  // alone, so a finished sound does not start over.
  if (voice.paused) {
    if (state == AL_PLAYING) alSourcePause(source);
  } else if (starting || state == AL_PAUSED || state == AL_INITIAL) {
    alSourcePlay(source);
  }
}

void OpenAlOutput::Start(const AudioVoice& voice) {
  if (!context_) return;
  ALuint buffer = BufferFor(voice.clip.name);
  if (!buffer) return;
  if (sources_.size() >= kMaxSources) {
    // Full: the least important voice makes way, if it is less important than this one.
    auto worst = std::max_element(
        sources_.begin(), sources_.end(),
        [](const auto& a, const auto& b) { return a.second.priority < b.second.priority; });
    // A larger number is less important. A tie is refused: a new 128 does not displace an old 128.
    if (worst == sources_.end() || worst->second.priority <= voice.priority) {
      if (!warnedFull_) log_.Warning("too many sounds at once: the least important ones wait");
      warnedFull_ = true;
      return;
    }
    alSourceStop(worst->second.id);
    alDeleteSources(1, &worst->second.id);
    sources_.erase(worst);
  }
  ALuint source = 0;
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) return;
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  // The offset wraps at the clip's length: 7.5 s into a 3 s clip starts at 1.5 s.
  if (voice.time > 0) {
    const AudioClipData* data = audio_.FindClip(voice.clip.name);
    float length = data ? data->Length() : 0;
    if (length > 0)
      alSourcef(source, AL_SEC_OFFSET, static_cast<float>(std::fmod(voice.time, length)));
  }
  sources_[voice.id] = {source, voice.priority};
  Apply(source, voice, true);
}

void OpenAlOutput::Update(const AudioVoice& voice) {
  auto it = sources_.find(voice.id);
  // A voice that was refused or displaced has no source and is skipped.
  if (it == sources_.end()) return;
  it->second.priority = voice.priority;
  Apply(it->second.id, voice, false);
}

void OpenAlOutput::Stop(const AudioVoice& voice) {
  auto it = sources_.find(voice.id);
  if (it == sources_.end()) return;
  alSourceStop(it->second.id);
  alDeleteSources(1, &it->second.id);
  sources_.erase(it);
}

void OpenAlOutput::SetListener(const ListenerState& listener) {
  listener_ = listener;
  if (!context_) return;
  float p[3];
  ToAl(listener.position, p);
  alListenerfv(AL_POSITION, p);
  float orientation[6];
  ToAl(listener.rotation * Vec3::Forward(), orientation);
  ToAl(listener.rotation * Vec3::Up(), orientation + 3);
  alListenerfv(AL_ORIENTATION, orientation);
  alListenerf(AL_GAIN, muted_ ? 0.0f : 1.0f);
}

void OpenAlOutput::SetMuted(bool muted) {
  muted_ = muted;
  if (context_) alListenerf(AL_GAIN, muted ? 0.0f : 1.0f);
}

}  // namespace bt
