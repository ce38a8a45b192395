/*
 * Makes the character components available by name with their tunable fields, and assembles a
 * ready-made walker in code from a capsule, a rigid body, the motor and its user control.
 */
#include "engine/kits/character/CharacterKit.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Scene.h"
#include "engine/kits/character/ThirdPersonCharacter.h"
#include "engine/kits/character/ThirdPersonUserControl.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"

namespace bt {

void RegisterCharacterComponents() {
  auto& reg = ComponentRegistry::Instance();
  reg.Register<ThirdPersonCharacter>({
      Field("moveSpeed", &ThirdPersonCharacter::moveSpeed),
      Field("crouchSpeedFactor", &ThirdPersonCharacter::crouchSpeedFactor),
      Field("movingTurnSpeed", &ThirdPersonCharacter::movingTurnSpeed),
      Field("stationaryTurnSpeed", &ThirdPersonCharacter::stationaryTurnSpeed),
      Field("jumpPower", &ThirdPersonCharacter::jumpPower),
      Field("gravityMultiplier", &ThirdPersonCharacter::gravityMultiplier),
      Field("groundCheckDistance", &ThirdPersonCharacter::groundCheckDistance),
      Field("crouchHeightFactor", &ThirdPersonCharacter::crouchHeightFactor),
      Field("footstepSound", &ThirdPersonCharacter::footstepSound),
      Field("landingSound", &ThirdPersonCharacter::landingSound),
      Field("stride", &ThirdPersonCharacter::stride),
  });
  reg.Register<ThirdPersonUserControl>({
      Field("camera", &ThirdPersonUserControl::camera),
      Field("walkFactor", &ThirdPersonUserControl::walkFactor),
  });
}

Object& BuildCharacter(Scene& scene, const std::string& name, Vec3 feet) {
  Object& o = scene.CreateObject(name);
  o.SetPosition(feet);
  auto* capsule = o.AddComponent<CapsuleCollider>();
  capsule->radius = 0.3f;
  capsule->height = 1.8f;
  // Half the height, so the capsule's bottom sits at the object's origin (0.9 - 1.8 / 2 = 0): the
  // motor casts its ground rays from just above that origin, and crouching scales height and
  // centre alike to keep the feet there.
  capsule->center = {0, 0.9f, 0};
  // Walking by setting the speed each step: no friction to fight it.
  capsule->friction = 0;
  auto* body = o.AddComponent<RigidBody>();
  body->mass = 70;
  // Contacts must not tip the capsule over; the motor turns the object itself in Move.
  body->freezeRotation = true;
  // The motor's Bind records the capsule's height and centre as the standing size, so they are set
  // before it can run.
  o.AddComponent<ThirdPersonCharacter>();
  o.AddComponent<ThirdPersonUserControl>();
  return o;
}

}  // namespace bt
