#include "game/vehicles/HelicopterControls.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneErrors.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/services/AppConfig.h"
#include "game/player/GUIControls.h"

namespace bt {

namespace {

constexpr float kCeilingLift = 0.3f;   // lift factor inside "HelicopterMax"
constexpr float kLevelsBelow = 80;     // degrees from upright; beyond it nothing levels
constexpr float kFireCooldown = 0.3f;  // seconds between a request and the launch, and after it
constexpr float kMissileLife = 5;      // seconds a missile that hits nothing flies
constexpr float kSoundLife = 3;        // seconds a crash or landing sound object lives
constexpr int kControlEntries = 12;

}  // namespace

void HelicopterControls::OnSceneStart() {
  body_ = GetObject().GetComponent<RigidBody>();
  rotorSound_ = GetObject().GetComponent<AudioSource>();
  if (!body_) {
    SwitchOffForScene(*this, "the helicopter has no RigidBody");
    return;
  }
  MobileFlying = true;
  PlayCrashSound = false;
  PlayLandingSound = false;
  NewRotorVelocity = rotor_Velocity;
  CanFireMissile = true;
  FiredMissles = false;
  // Clears held and release entries alike, so until a throttle button is first touched nothing
  // pulls the throttle towards hover.
  ControlBools.assign(kControlEntries, false);
  if (HelicopterFire) {
    Ref<HelicopterControls> self(this);
    HelicopterFire->AddListener([self] {
      if (self) self->OnHelicopterFireClick();
    });
  }
  SetEnabled(true);
}

// Only files a request: OnFrame launches once the cooldown has run out, and the launch starts a
// second one. With 0.3 s each, the next click is accepted about 0.6 s after this one; clicks in
// between are dropped, not queued.
void HelicopterControls::OnHelicopterFireClick() {
  if (!CanFireMissile) return;
  FiredMissles = true;
  CanFireMissile = false;
  StartMissileFireTimer = true;
}

void HelicopterControls::LaunchMissiles() {
  Scene& scene = GetScene();
  const struct {
    const Ref<Object>& missile;
    Vec3 at;
  } launches[] = {{MissileR, MissileRLocationV3}, {MissileL, MissileLLocationV3}};
  for (const auto& launch : launches) {
    if (!launch.missile) continue;
    Object& copy = scene.Copy(*launch.missile, launch.at, Quat::Identity());
    // Without an aim target the copy keeps the identity rotation and is pushed along the world's
    // forward axis, whatever the helicopter's heading.
    if (HelicopterAimTarget) copy.LookAt(HelicopterAimTarget->Position());
    if (!copy.ActiveSelf()) copy.SetActive(true);
    // A continuous force: it pushes during the next physics step only.
    if (auto* missileBody = copy.GetComponent<RigidBody>())
      missileBody->AddForce(copy.Forward() * (10 * MissileSpeed));
    scene.Remove(copy, kMissileLife);
  }
  CanFireMissile = false;
  StartMissileFireTimer = true;
  FiredMissles = false;
}

// The sound gets an object of its own with no parent, so it stays where it began while the
// helicopter moves on.
Ref<Object> HelicopterControls::PlaySoundAtRotor(const char* name, const AudioClip& clip) {
  Object& o = GetScene().CreateObject(name);
  o.SetPosition(MainRotor ? MainRotor->Position() : GetObject().Position());
  auto* source = o.AddComponent<AudioSource>();
  source->minDistance = 10;
  source->volume = 1;
  source->clip = clip;
  source->loop = false;
  source->Play();
  GetScene().Remove(o, kSoundLife);
  return Ref<Object>(&o);
}

void HelicopterControls::ApplyControls(float dt) {
  if (ControlBools.size() < kControlEntries) return;
  const std::vector<bool>& b = ControlBools;
  const bool flying = GUIControls::FlyingHelicopter;
  // The throttle at which lift equals weight: mass 100, gravity 9.81 and a force of 1962 give 0.5.
  // body_ is read unchecked here, relying on the check at scene start, and both rotor forces must
  // be nonzero.
  const float hover = body_->mass * std::abs(Physics::Gravity().y) / max_Rotor_Force;
  const float tailBase = max_Rotor_Force * rotor_Velocity / max_tail_Rotor_Force;

  // Throttle and yaw only while the player flies; the tilt pair always.
  if (b[0] && flying) {
    rotor_Velocity += Lerp(0.01f, 1.0f, dt * 0.2f);
    if (rotorSound_ && !rotorSound_->IsPlaying()) rotorSound_->Play();
  }
  // A release entry stays set after the finger lifts, so this eases on every frame: at 0.02 s it
  // closes a fifth of the gap to hover.
  if (b[1] && flying) rotor_Velocity = Lerp(rotor_Velocity, hover, dt * 10);
  if (b[2] && flying) rotor_Velocity += Lerp(0.0f, -1.0f, dt * 0.2f);
  if (b[3] && flying) rotor_Velocity = Lerp(rotor_Velocity, hover, dt * 10);
  // Set, not accumulated: the yaw and tilt inputs follow the frame time.
  if (b[4] && flying) HorizontalMobileInput = Lerp(0.0f, -1.0f, dt * 10);
  if (b[5] && flying) HorizontalMobileInput = 0;
  if (b[6] && flying) HorizontalMobileInput = Lerp(0.0f, 1.0f, dt * 10);
  if (b[7] && flying) HorizontalMobileInput = 0;
  // At a steady throttle the tailBase part balances the main rotor's torque in the physics step,
  // leaving max_tail_Rotor_Force * HorizontalMobileInput as the turn.
  tail_Rotor_Velocity = tailBase - HorizontalMobileInput;
  // A 0.02 s frame gives a full tilt of 1, a 0.01 s frame 0.5.
  if (b[8]) VerticalMobileInput = Lerp(0.0f, 1.0f, dt * 50);
  if (b[9]) VerticalMobileInput = 0;
  if (b[10]) VerticalMobileInput = Lerp(0.0f, -1.0f, dt * 50);
  if (b[11]) VerticalMobileInput = 0;
}

// Rebuilds each rotor's rotation from the helicopter's, with the spin applied second so that it
// turns about the helicopter's own axes, however it is tilted.
void HelicopterControls::SpinRotors() {
  const Quat heli = GetObject().Rotation();
  if (MainRotor) MainRotor->SetRotation(heli * Quat::AngleAxis(rotor_Rotation, Vec3::Up()));
  if (TailRotor)
    TailRotor->SetRotation(heli * Quat::AngleAxis(tail_Rotor_Rotation, Vec3::Forward()));
}

void HelicopterControls::OnFrame() {
  const float dt = Rt().time.deltaTime;
  // W is a test key (it also pushes the "Vertical" axis): a player's window may have it off.
  if (const Input* in = Rt().FindService<Input>();
      in && TestKeysOn(Rt().FindService<AppConfig>()) && in->GetKeyDown(Key::W))
    OnHelicopterFireClick();

  // Refreshed ahead of the launch below, so missiles leave from this frame's positions.
  if (MissileRLocation) MissileRLocationV3 = MissileRLocation->Position();
  if (MissileLLocation) MissileLLocationV3 = MissileLLocation->Position();

  if (StartMissileFireTimer) MissileFireTimer -= dt;
  if (MissileFireTimer <= 0) {
    CanFireMissile = true;
    MissileFireTimer = kFireCooldown;
    StartMissileFireTimer = false;
  }
  if (FiredMissles && CanFireMissile) LaunchMissiles();

  if (PlayCrashSound) {
    crashSound_ = PlaySoundAtRotor("Crash Sound", CrashSound);
    PlayCrashSound = false;
  }
  if (PlayLandingSound) {
    landingSound_ = PlaySoundAtRotor("Landing Sound", LandingSound);
    PlayLandingSound = false;
  }

  rotor_Rotation += max_Rotor_Velocity * rotor_Velocity * dt;
  // The tail blades also turn with the main throttle; tail_Rotor_Velocity feeds only the torque.
  tail_Rotor_Rotation += max_Tail_Rotor_Velocity * rotor_Velocity * dt;

  if (MobileFlying) ApplyControls(dt);

  // The pitch and this frame's lift take the throttle before its clamp.
  if (rotorSound_) rotorSound_->pitch = rotor_Velocity;
  // Inside the ceiling zone lift is fixed at 0.3 whatever the throttle; rotor_Velocity itself is
  // kept, so pitch, spin and torque still follow it.
  NewRotorVelocity = SlowDownRotor ? kCeilingLift : rotor_Velocity;
  SpinRotors();
  rotor_Velocity = Clamp(rotor_Velocity, 0.0f, 1.0f);
}

void HelicopterControls::OnPhysicsStep() {
  if (!MobileFlying || !body_) return;
  Object& heli = GetObject();
  float vertical = 0;
  if (const Input* in = Rt().FindService<Input>()) vertical = in->GetAxis("Vertical");

  // The helicopter's nose is its local +x, so the keyboard's pitch turns it about
  // local z, the axis the tilt buttons turn it about; about x it would roll.
  const float pitch = vertical * forward_Rotor_Torque_Multiplier +
                      VerticalMobileInput * sideways_Rotor_Torque_Multiplier;
  const Vec3 direction{0, 1, -pitch};
  torqueValue = direction * (max_Rotor_Force * rotor_Velocity);
  body_->AddRelativeForce(Vec3::Up() * (max_Rotor_Force * NewRotorVelocity));

  if (Angle(Vec3::Up(), heli.Up()) < kLevelsBelow) {
    const Quat upright = Quat::Euler(0, heli.EulerAngles().y, 0);
    const float step = Rt().time.DeltaTime();
    heli.SetRotation(Quat::Slerp(heli.Rotation(), upright, step * rotor_Velocity * 2));
  }

  // The tail rotor cancels the main rotor's turning torque, all but the yaw input.
  torqueValue -= Vec3::Up() * (max_tail_Rotor_Force * tail_Rotor_Velocity);
  body_->AddRelativeTorque(torqueValue);
}

void HelicopterControls::OnCollision(const Collision& collision) {
  if (collision.contacts.empty() || !collision.contacts[0].thisCollider) return;
  const std::string& part = collision.contacts[0].thisCollider->GetObject().Name();
  // With no body object the name stays empty, which matches none of the exempt names below, so a
  // "Cube" contact then counts as a crash.
  const std::string other = collision.bodyObject ? collision.bodyObject->Name() : std::string();
  if (part == "Cube" && other != "Cube" && other != "Road" && other != "Terrain")
    PlayCrashSound = true;
  if (part == "LandingCollider") PlayLandingSound = true;
}

void HelicopterControls::OnTriggerEnter(Collider& other) {
  if (other.GetObject().Name() == "HelicopterMax") SlowDownRotor = true;
}

void HelicopterControls::OnTriggerLeave(Collider& other) {
  if (other.GetObject().Name() == "HelicopterMax") SlowDownRotor = false;
}

}  // namespace bt
