#include "game/weapons/GunFire.h"

#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/SceneErrors.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/services/AppConfig.h"

namespace bt {

namespace {
constexpr float kBulletLife = 3.0f;  // seconds a test bullet that hits nothing lives
}  // namespace

void GunFire::OnSceneStart() {
  const char* missing = !Bullet ? "no Bullet" : !BulletsLocation ? "no BulletsLocation" : nullptr;
  if (missing) SwitchOffForScene(*this, missing);
}

void GunFire::OnFrame() {
  BulletLocation = BulletsLocation->Position();
  // A test key: off in a player's window unless asked for.
  if (!TestKeysOn(Rt().FindService<AppConfig>())) return;
  if (!Rt().Service<Input>().GetKeyDown(Key::T)) return;

  Object& shot = GetScene().Copy(*Bullet, BulletLocation, Quat::Identity());
  if (RigidBody* body = shot.GetComponent<RigidBody>()) {
    body->SetVelocity(GetObject().Forward() * BulletSpeed);
  }
  GetScene().Remove(shot, kBulletLife);
}

}  // namespace bt
