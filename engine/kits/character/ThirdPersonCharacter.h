#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace bt {

class AudioSource;
class CapsuleCollider;
struct Collision;
class RigidBody;

// The third-person motor: on an object with a rigid body and a capsule collider
// whose bottom is at the object's origin (the feet). Move() walks the character
// along the given direction, turns it toward where it walks, keeps it on the
// ground and jumps. The body's rotation is frozen: only the motor turns it.
//
// It is heard too: the audio source on the child named `footstepSound` plays
// its clip once a stride while the character walks on the ground (louder when
// running), and the one on the child named `landingSound` thuds when it lands
// hard, as loud as the landing was (from the contact reports).
class ThirdPersonCharacter : public Component {
 public:
  static constexpr const char* kTypeName = "ThirdPersonCharacter";

  float moveSpeed = 4.5f;  // m/s for a full-length move
  float crouchSpeedFactor = 0.5f;
  float movingTurnSpeed = 360;  // degrees per second per radian of turn needed
  float stationaryTurnSpeed = 180;
  float jumpPower = 5.5f;             // m/s upward
  float gravityMultiplier = 2;        // falls faster than it rises, as people seem to
  float groundCheckDistance = 0.15f;  // below the feet
  float crouchHeightFactor = 0.6f;
  std::string footstepSound;  // child whose audio source plays a step; empty: none
  std::string landingSound;   // child whose audio source plays a hard landing; empty: none
  float stride = 1.4f;        // metres walked between two steps at full speed

  // `move` is in world axes, usually camera-relative input; longer than 1 counts
  // as 1. `lookPosition` is where the character looks (the head's aim).
  void Move(Vec3 move, bool crouch, bool jump, Vec3 lookPosition);

  bool IsGrounded() const { return grounded_; }
  bool IsCrouching() const { return crouching_; }
  // For the walking animation: how much of the move is forward and how much
  // turn it still needs (radians, positive to the right).
  float ForwardAmount() const { return forwardAmount_; }
  float TurnAmount() const { return turnAmount_; }
  Vec3 LookPosition() const { return lookPosition_; }

  void OnSceneStart() override;
  void OnCollision(const Collision& collision) override;

  // How loud a landing closing at this speed (m/s) sounds, 0..1: stepping off
  // a kerb or landing a jump on flat ground is only a step.
  static float LandingLoudness(float impactSpeed);

 private:
  void Bind();
  // Counts the ground walked over `dt` seconds; a step sounds each stride.
  void Step(float dt);
  AudioSource* ChildSource(const std::string& name) const;
  void CheckGround();
  void ScaleCapsule(bool crouch);

  Ref<RigidBody> body_;
  Ref<CapsuleCollider> capsule_;
  float standingHeight_ = 0;
  Vec3 standingCenter_;
  bool grounded_ = false;
  bool crouching_ = false;
  Vec3 groundNormal_ = Vec3::Up();
  float checkDistance_ = 0;
  float forwardAmount_ = 0;
  float turnAmount_ = 0;
  Vec3 lookPosition_;
  float toNextStep_ = 0;  // metres
  bool leftFoot_ = false;
};

}  // namespace bt
