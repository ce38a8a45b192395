#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace bt {

class CapsuleCollider;
class RigidBody;

// The third-person motor: on an object with a rigid body and a capsule collider
// whose bottom is at the object's origin (the feet). Move() walks the character
// along the given direction, turns it toward where it walks, keeps it on the
// ground and jumps. The body's rotation is frozen: only the motor turns it.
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

 private:
  void Bind();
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
};

}  // namespace bt
