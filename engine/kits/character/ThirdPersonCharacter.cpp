#include "engine/kits/character/ThirdPersonCharacter.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"

namespace bt {

namespace {
// The ground ray starts this far above the feet, inside the capsule, so a
// character standing in a dip still finds the ground.
constexpr float kRayStart = 0.1f;
// While rising from a jump the ray is kept short, so the ground it left does
// not catch it again.
constexpr float kRisingCheck = 0.01f;
// Where the rim of the feet is looked under, as a share of the capsule's radius.
constexpr float kFootRim = 0.8f;
// Steps: below this speed (m/s) the feet shuffle without a sound; a walk's
// step is quieter than a run's, and the two feet differ a little in pitch.
constexpr float kSilentPace = 0.4f;
constexpr float kWalkStepVolume = 0.35f;
constexpr float kFootPitch[2] = {0.94f, 1.06f};
// Landings: closing speeds (m/s) from silent (a jump on flat ground lands at
// about 5.5) to loudest (a drop of about five metres).
constexpr float kSoftLanding = 6.0f;
constexpr float kHardLanding = 14.0f;
// Ground below: a contact whose normal points up at least this much.
constexpr float kFloorNormal = 0.6f;

Vec3 OnPlane(Vec3 v, Vec3 normal) {
  return v - normal * Dot(v, normal);
}
}  // namespace

void ThirdPersonCharacter::OnSceneStart() {
  Bind();
}

void ThirdPersonCharacter::Bind() {
  body_ = GetObject().GetComponent<RigidBody>();
  capsule_ = GetObject().GetComponent<CapsuleCollider>();
  if (RigidBody* rb = body_.Get()) rb->freezeRotation = true;
  if (CapsuleCollider* c = capsule_.Get()) {
    standingHeight_ = c->height;
    standingCenter_ = c->center;
  }
  checkDistance_ = groundCheckDistance;
}

AudioSource* ThirdPersonCharacter::ChildSource(const std::string& name) const {
  if (name.empty()) return nullptr;
  Object* o = GetObject().FindChild(name);
  return o ? o->GetComponent<AudioSource>() : nullptr;
}

void ThirdPersonCharacter::Step(float dt) {
  RigidBody* rb = body_.Get();
  Vec3 v = rb ? rb->Velocity() : Vec3();
  float pace = std::sqrt(v.x * v.x + v.z * v.z);
  if (!grounded_ || pace < kSilentPace) {
    // The first step after standing or landing comes at once.
    toNextStep_ = 0;
    return;
  }
  toNextStep_ -= pace * dt;
  if (toNextStep_ > 0) return;
  float run = Clamp01(pace / std::max(moveSpeed, 0.1f));
  // Shorter steps when walking slowly.
  toNextStep_ = stride * Lerp(0.55f, 1.0f, run);
  AudioSource* feet = ChildSource(footstepSound);
  if (!feet) return;
  leftFoot_ = !leftFoot_;
  feet->pitch = kFootPitch[leftFoot_ ? 0 : 1];
  feet->PlayOneShot(feet->clip, Lerp(kWalkStepVolume, 1.0f, run));
}

float ThirdPersonCharacter::LandingLoudness(float impactSpeed) {
  return Clamp01((impactSpeed - kSoftLanding) / (kHardLanding - kSoftLanding));
}

void ThirdPersonCharacter::OnCollision(const Collision& collision) {
  if (collision.contacts.empty() || collision.contacts[0].normal.y < kFloorNormal) return;
  float loud = LandingLoudness(collision.impactSpeed);
  if (loud <= 0) return;
  if (AudioSource* thud = ChildSource(landingSound)) thud->PlayOneShot(thud->clip, loud);
}

void ThirdPersonCharacter::CheckGround() {
  Object& o = GetObject();
  RaycastHit hit;
  auto ray = [&](Vec3 offset) {
    return Physics::Raycast(GetScene(), o.Position() + offset + Vec3::Up() * kRayStart, -Vec3::Up(),
                            kRayStart + checkDistance_, hit, Layers::kAll, false, body_.Get());
  };
  grounded_ = ray({});
  if (!grounded_) {
    // Feet hanging over an edge still stand on it: without this the character
    // rests on the edge, finds no ground under its middle and can never walk
    // off (nor jump).
    // Round the rim, so a corner under one side of the feet counts too.
    float r = capsule_ ? capsule_->radius * kFootRim : 0;
    for (int k = 0; k < 8 && r > 0 && !grounded_; ++k) {
      float a = static_cast<float>(k) * kPi / 4;
      grounded_ = ray({r * std::cos(a), 0, r * std::sin(a)});
    }
  }
  groundNormal_ = grounded_ ? hit.normal : Vec3::Up();
}

void ThirdPersonCharacter::ScaleCapsule(bool crouch) {
  CapsuleCollider* c = capsule_.Get();
  if (!c) return;
  if (crouch && grounded_) {
    if (crouching_) return;
    c->height = standingHeight_ * crouchHeightFactor;
    c->center = standingCenter_ * crouchHeightFactor;
    crouching_ = true;
    return;
  }
  if (!crouching_) return;
  // Stand up only where there is room for the head.
  Object& o = GetObject();
  float low = standingHeight_ * crouchHeightFactor;
  RaycastHit hit;
  if (Physics::Raycast(GetScene(), o.Position() + Vec3::Up() * low, Vec3::Up(),
                       standingHeight_ - low, hit, Layers::kAll, false, body_.Get()))
    return;
  c->height = standingHeight_;
  c->center = standingCenter_;
  crouching_ = false;
}

void ThirdPersonCharacter::Move(Vec3 move, bool crouch, bool jump, Vec3 lookPosition) {
  if (!body_) Bind();
  RigidBody* rb = body_.Get();
  if (!rb) return;
  if (!move.IsFinite()) move = Vec3::Zero();
  if (move.Length() > 1) move = move.Normalized();
  if (lookPosition.IsFinite()) lookPosition_ = lookPosition;
  float dt = Rt().time.DeltaTime();
  Object& o = GetObject();

  CheckGround();
  Step(dt);
  Vec3 walk = OnPlane(move, groundNormal_);
  Vec3 local = o.InverseTransformDirection(walk);
  bool still = std::abs(local.x) < 1e-6f && std::abs(local.z) < 1e-6f;
  turnAmount_ = still ? 0 : std::atan2(local.x, local.z);
  forwardAmount_ = local.z;

  // Turn toward the walk, quicker when already moving, never past it.
  float turnSpeed = Lerp(stationaryTurnSpeed, movingTurnSpeed, forwardAmount_);
  float needed = turnAmount_ * kRad2Deg;
  float turn = std::clamp(turnAmount_ * turnSpeed * dt, -std::abs(needed), std::abs(needed));
  if (turn != 0) o.Rotate(Vec3::Up(), turn, Space::World);

  ScaleCapsule(crouch);
  Vec3 v = rb->Velocity();
  if (grounded_) {
    Vec3 pace = walk * (moveSpeed * (crouching_ ? crouchSpeedFactor : 1.0f));
    v.x = pace.x;
    v.z = pace.z;
    checkDistance_ = groundCheckDistance;
    if (jump && !crouch) {
      v.y = jumpPower;
      grounded_ = false;
      checkDistance_ = kRisingCheck;
    }
  } else {
    // Falls faster than plain gravity; keeps the run-up's speed in the air.
    v += Physics::Gravity() * ((gravityMultiplier - 1) * dt);
    checkDistance_ = v.y < 0 ? groundCheckDistance : kRisingCheck;
  }
  rb->SetVelocity(v);
}

}  // namespace bt
