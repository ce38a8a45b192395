#include "engine/kits/vehicle/CarController.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/kits/vehicle/SkidMarks.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"

namespace bt {

namespace {

// Below this speed (m/s) the car counts as stopped: the throttle's sign then
// picks forward or reverse instead of braking.
constexpr float kStopped = 0.5f;
// A released throttle still slows the car a little, as an engine would, and
// holds it still on a slope once it has stopped.
constexpr float kEngineBrake = 0.04f;
constexpr float kHoldBrake = 0.3f;

// The engine note, as a share of the clip's own pitch: 0.8 at idle, 2 at top
// speed. Held throttle loads the engine (the clutch slips as it pulls away), so the
// note rises as soon as the driver asks for power.
constexpr float kIdlePitch = 0.8f;
constexpr float kTopPitch = 2.0f;
constexpr float kLoadRevs = 0.25f;
// Volume with the throttle released, as a share of the scene's volume, and how
// quickly (per second) the volume follows the pedal.
constexpr float kIdleVolume = 0.45f;
constexpr float kVolumeFollow = 6;
// Impacts: closing speeds (m/s) from silent to loudest, and the gap between two
// bangs (a car wedged against a post touches it again and again).
constexpr float kSoftImpact = 1.5f;
constexpr float kHardImpact = 11.5f;
constexpr float kCrashGap = 0.25f;

}  // namespace

void CarController::OnSceneStart() {
  FindWheels();
}

void CarController::FindWheels() {
  wheels_.clear();
  front_.clear();
  body_ = GetObject().GetComponentInParent<RigidBody>();

  for (WheelCollider* w : GetObject().GetComponentsInChildren<WheelCollider>(true)) {
    wheels_.push_back(w);
    Vec3 local = GetObject().InverseTransformPoint(w->GetObject().Position());
    front_.push_back(local.z > 0);
  }
}

float CarController::Speed() const {
  // A parked car's controller, never enabled, has not looked for its body yet.
  RigidBody* body = body_ ? body_.Get() : GetObject().GetComponentInParent<RigidBody>();
  return body ? Dot(body->Velocity(), GetObject().Forward()) : 0;
}

void CarController::ReadInput(float& steering, float& throttle, float& handbrake) {
  steering = throttle = handbrake = 0;
  float padSteer = 0, padThrottle = 0, keySteer = 0, keyThrottle = 0;
  bool padBrake = false, keyBrake = false;
  Controls& c = controls_;
  if (!c.found) {
    c.found = true;
    if (auto* vi = Rt().FindService<VirtualInput>()) {
      c.padSteer = &vi->AxisSlot("Horizontal");
      c.padThrottle = &vi->AxisSlot("Vertical");
      c.padBrake = &vi->ButtonSlot("Handbrake");
    }
    if ((c.keys = Rt().FindService<Input>())) {
      c.keySteer = c.keys->FindAxis("Horizontal");
      c.keyThrottle = c.keys->FindAxis("Vertical");
    }
  }
  if (c.padSteer) {
    padSteer = *c.padSteer;
    padThrottle = *c.padThrottle;
    padBrake = c.padBrake->held;
  }
  if (c.keys) {
    keySteer = c.keys->GetAxis(c.keySteer);
    keyThrottle = c.keys->GetAxis(c.keyThrottle);
    keyBrake = c.keys->GetKey(Key::Space);
  }
  // Switch to whichever the player touched last.
  if (keySteer != 0 || keyThrottle != 0 || keyBrake) useKeyboard = true;
  if (padSteer != 0 || padThrottle != 0 || padBrake) useKeyboard = false;
  steering = useKeyboard ? keySteer : padSteer;
  throttle = useKeyboard ? keyThrottle : padThrottle;
  handbrake = (useKeyboard ? keyBrake : padBrake) ? 1.0f : 0.0f;
}

void CarController::OnPhysicsStep() {
  float steering, throttle, handbrake;
  ReadInput(steering, throttle, handbrake);
  Move(steering, throttle, handbrake);
  FollowSkids();
  FollowEngine();
  crashQuiet_ = std::max(0.0f, crashQuiet_ - Rt().time.DeltaTime());
}

AudioSource* CarController::SoundOf(ChildSound& sound, const std::string& name) {
  // Looked up again when the scene or a script names another child.
  if (name != sound.name) {
    sound.name = name;
    Object* o = name.empty() ? nullptr : GetObject().FindChild(name);
    sound.source = o ? o->GetComponent<AudioSource>() : nullptr;
  }
  return sound.source.Get();
}

void CarController::FollowEngine() {
  // Looked up again when the scene or a script names another clip.
  if (engineClip.name != engineFound_) {
    engineFound_ = engineClip.name;
    engine_ = nullptr;
    for (AudioSource* s : GetObject().GetComponents<AudioSource>()) {
      if (!engineFound_.empty() && s->clip.name == engineFound_) {
        engine_ = s;
        engineVolume_ = s->volume;
        break;
      }
    }
  }
  AudioSource* source = engine_.Get();
  if (!source) return;
  float dt = Rt().time.DeltaTime();
  heardThrottle_ = MoveTowards(heardThrottle_, std::abs(throttle_), kVolumeFollow * dt);
  source->pitch = Lerp(kIdlePitch, kTopPitch, revs_);
  source->volume = engineVolume_ * Lerp(kIdleVolume, 1.0f, heardThrottle_);
}

float CarController::ImpactLoudness(float impactSpeed) {
  return Clamp01((impactSpeed - kSoftImpact) / (kHardImpact - kSoftImpact));
}

void CarController::OnCollision(const Collision& collision) {
  // Contact reports reach a switched-off controller too: only the car being
  // driven bangs, so a car hit by it is not heard twice, and traffic and parked
  // cars placed by the game are never heard settling.
  if (!Enabled()) return;
  float loud = ImpactLoudness(collision.impactSpeed);
  AudioSource* source = SoundOf(crash_, crashSound);
  if (!source || loud <= 0 || crashQuiet_ > 0) return;
  source->PlayOneShot(source->clip, loud);
  crashQuiet_ = kCrashGap;
}

void CarController::FollowSkids() {
  AudioSource* source = SoundOf(skid_, skidSound);
  if (!source) return;
  float loudest = 0;
  for (const Ref<WheelCollider>& w : wheels_) {
    const SkidMarks* marks = w ? w->GetObject().GetComponent<SkidMarks>() : nullptr;
    if (marks && marks->IsActiveAndEnabled()) loudest = std::max(loudest, marks->SkidVolume());
  }
  source->volume = loudest;
  if (loudest > 0 && !source->IsPlaying()) source->Play();
}

void CarController::Move(float steering, float throttle, float handbrake) {
  if (wheels_.empty() || !body_) FindWheels();
  auto valid = [](float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; };
  steering = valid(steering);
  throttle = valid(throttle);
  handbrake = std::clamp(valid(handbrake), 0.0f, 1.0f);
  float dt = Rt().time.DeltaTime();
  float speed = Speed();
  float pace = std::min(std::abs(speed) / std::max(topSpeed, 1.0f), 1.0f);
  revs_ = pace + std::abs(throttle) * kLoadRevs * (1 - pace);
  throttle_ = throttle;

  float motor = 0, brake = 0;
  if (throttle > 0) {
    if (speed < -kStopped) {
      brake = throttle * maxBrakeTorque;
    } else if (speed < topSpeed) {
      // Less pull near the top speed, none past it.
      motor = throttle * maxMotorTorque * std::min(1.0f, 4 * (1 - speed / topSpeed));
    }
  } else if (throttle < 0) {
    if (speed > kStopped) {
      brake = -throttle * maxBrakeTorque;
    } else if (speed > -reverseSpeed) {
      motor = throttle * maxMotorTorque * 0.6f;
    }
  } else {
    brake = maxBrakeTorque * (std::abs(speed) < kStopped ? kHoldBrake : kEngineBrake);
  }
  braking_ = brake > maxBrakeTorque * kEngineBrake * 1.5f;

  // Full lock at walking pace (a tight circle out of a parking spot), a light
  // touch at speed so the car does not spin.
  float slow = speed / std::max(halfLockSpeed, 0.1f);
  float limit = highSpeedSteerAngle + (maxSteerAngle - highSpeedSteerAngle) / (1 + slow * slow);
  steerAngle_ = MoveTowards(steerAngle_, steering * limit, steerSpeed * dt);

  for (size_t i = 0; i < wheels_.size(); ++i) {
    WheelCollider* w = wheels_[i].Get();
    if (!w) continue;
    w->motorTorque = motor;
    w->brakeTorque = brake;
    if (front_[i]) {
      w->steerAngle = steerAngle_;
    } else if (handbrake > 0) {
      w->motorTorque = 0;
      w->brakeTorque = std::max(brake, handbrake * maxBrakeTorque * 2);
    }
  }
}

void CarController::OnEnabledChanged() {
  if (Enabled()) return;
  // A car nobody drives stops pulling.
  for (const Ref<WheelCollider>& w : wheels_) {
    if (w) w->motorTorque = 0;
  }
  throttle_ = 0;
  revs_ = 0;
}

}  // namespace bt
