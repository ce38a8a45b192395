#include "game/weapons/Bullet.h"

#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collision.h"
#include "game/vehicles/CarScript.h"

namespace bt {

namespace {

// The names cars carry in the city: traffic, its copies, a car's body box, parked cars.
constexpr std::string_view kCarNames[] = {"Car", "Car(Clone)", "CarCollider", "Cars"};
constexpr float kHitSoundLife = 3.0f;      // seconds
constexpr float kHitSoundMinDistance = 5;  // metres at full volume

bool IsCarName(std::string_view name) {
  for (std::string_view car : kCarNames) {
    if (name == car) return true;
  }
  return false;
}

}  // namespace

void Bullet::OnCollision(const Collision& collision) {
  if (spent_) return;
  // What was hit is the collider's object: for a car, its body box "CarCollider".
  const Object& other = *collision.colliderObject;

  if (IsCarName(other.Name())) {
    CarScript* car = other.GetComponentInParent<CarScript>();
    if (car && car->CarTotals > 0) car->CarTotals -= GunDamge;
  }

  // A layer nobody named yet cannot be the other object's layer.
  const int traffic = Layers::Find("AIVehicle");
  if (traffic < 0 || other.Layer() != traffic) {
    Object& sound = GetScene().CreateObject("BulletSound");
    sound.SetPosition(GetObject().Position());
    AudioSource& source = *sound.AddComponent<AudioSource>();
    source.minDistance = kHitSoundMinDistance;
    source.volume = 1;
    source.clip = BulletSound;
    source.loop = false;
    source.Play();
    GetScene().Remove(sound, kHitSoundLife);
    hitSound_ = &sound;
  }

  if (GetObject().Name() != "RealBullet") {
    spent_ = true;
    GetScene().Remove(GetObject());
  }
}

}  // namespace bt
