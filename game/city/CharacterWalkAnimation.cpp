/*
 * Runs a pedestrian through two states, walking and down, with StartHitTimer as the switch. While
 * it walks, each frame moves it forward and the trigger markers turn it. A hit, from a callback or
 * from the shared PedestrianHit request, goes through FallDown, and some hits add Throw. Nothing
 * here sets it walking again: once it is down, the frame step skips the walk and tests for
 * removal.
 */
#include "game/city/CharacterWalkAnimation.h"

#include <string>

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneErrors.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"

namespace bt {

namespace {

constexpr float kRemoveDistance = 15;  // metres from the player
constexpr float kRecheck = 5;          // seconds between removal tests while the player is near
constexpr float kBlast = 1000;         // newtons at the centre of the knock-down blast
constexpr float kBlastRadius = 10;     // metres

}  // namespace

void CharacterWalkAnimation::OnSceneStart() {
  Object& self = GetObject();
  const char* problem = nullptr;
  if (!self.GetComponent<RigidBody>()) {
    problem = "no RigidBody";
  } else if (!self.GetComponent<ClipPlayer>()) {
    problem = "no ClipPlayer with the walk clip \"Animation\"";
  } else if (!GetScene().Find("PlayerTransform")) {
    problem = "no active object named \"PlayerTransform\"";
  }
  if (problem) {
    SwitchOffForScene(*this, problem);
    return;
  }
  Player = GetScene().Find("PlayerTransform");
  // Set only after the checks above have passed; the trigger and collision callbacks do nothing
  // while it is empty.
  Character = &self;
  CharacterMoveAnimation = self.GetComponent<ClipPlayer>();
  CharacterMoveAnimation->SetSpeed("Animation", AnimationSpeed);
}

void CharacterWalkAnimation::OnFrame() {
  // The request is shared by all pedestrians and KnockDown clears it, so the first one whose frame
  // step sees it takes it.
  if (PedestrianHit) KnockDown(5, 10);

  const float dt = Rt().time.deltaTime;
  if (StartHitTimer) {
    // HitTimer is 0 by default, so the first test comes as soon as the countdown begins; with the
    // player 12 m away it is set to 5, and the next test follows about 5 seconds later.
    HitTimer -= dt;
    if (HitTimer < 0) {
      const Object* player = Player.Get();
      if (!player || Distance(GetObject().Position(), player->Position()) > kRemoveDistance) {
        GetScene().Remove(GetObject());
      } else {
        HitTimer = kRecheck;
      }
    }
    return;
  }
  GetObject().Translate(Vec3::Forward() * (MovingForce * dt));
}

void CharacterWalkAnimation::OnTriggerEnter(Collider& other) {
  if (!Character) return;
  const std::string& name = other.GetObject().Name();
  if (name == "TurnRight") {
    GetObject().Rotate(Vec3::Up(), 90);
  } else if (name == "TurnLeft") {
    GetObject().Rotate(Vec3::Up(), -90);
  } else if (name == "Missile R(Clone)" || name == "Missile L(Clone)") {
    KnockDown(5, 10);
  }
}

void CharacterWalkAnimation::OnCollision(const Collision& collision) {
  if (!Character) return;
  const Object& other = *collision.colliderObject;
  const int building = Layers::Find("Building");
  // A car or a building adds no throw; the fall is left to the physics.
  if (other.CompareTag("PlayerCar") || other.CompareTag("AICars") ||
      (building >= 0 && other.Layer() == building)) {
    FallDown();
    StartHitTimer = true;
  }
  if (other.CompareTag("Bullet")) {
    // A bullet throws much harder than a missile.
    FallDown();
    Throw(30, 50);
    PedestrianHit = false;
    StartHitTimer = true;
  }
}

void CharacterWalkAnimation::KnockDown(float push, float height) {
  FallDown();
  Throw(push, height);
  StartHitTimer = true;
  PedestrianHit = false;
}

void CharacterWalkAnimation::FallDown() {
  Object& character = *Character;
  character.GetComponent<RigidBody>()->freezeRotation = false;
  if (ClipPlayer* walk = character.GetComponent<ClipPlayer>()) walk->SetEnabled(false);
  MovingForce = 0;
  AnimationSpeed = 0;
}

void CharacterWalkAnimation::Throw(float push, float height) {
  Object& character = *Character;
  RigidBody& body = *character.GetComponent<RigidBody>();
  const Vec3 feet = character.Position();
  body.AddExplosionForce(kBlast, feet, kBlastRadius);
  // Applied above the feet, the push also turns the body: 5 N at 10 m gives 50 N m about the feet,
  // a bullet's 30 N at 50 m gives 1500.
  body.AddForceAtPosition(Vec3{0, 0, push}, feet + Vec3::Up() * height);
}

}  // namespace bt
