#include "game/vehicles/MissileScript.h"

#include <string_view>

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/city/CharacterWalkAnimation.h"
#include "game/vehicles/CarScript.h"

namespace bt {

namespace {

constexpr float kCarDamage = 300;
constexpr float kExplosionLife = 3;  // seconds the explosion effect stays

}  // namespace

void MissileScript::OnCreate() {
  Missile = &GetObject();
}

void MissileScript::OnTriggerEnter(Collider& other) {
  const std::string_view name = other.GetObject().Name();
  // Unlike a bullet, a missile does not know the parked cars' name "Cars".
  if (name == "Car" || name == "Car(Clone)" || name == "CarCollider") {
    auto* car = other.GetObject().GetComponentInParent<CarScript>();
    // The total may end below zero: a car at 100 goes to -200, and the test then skips it on later
    // hits.
    if (car && car->CarTotals > 0) car->CarTotals -= kCarDamage;
  }
  if (name == "Audience") CharacterWalkAnimation::PedestrianHit = true;
}

void MissileScript::OnCollision(const Collision& collision) {
  if (Exploded) return;
  // The pair of one launch converges on one aim point: meeting there, they
  // would blow each other up and never reach anything farther away.
  if (collision.bodyObject && collision.bodyObject->GetComponent<MissileScript>()) return;
  Scene& scene = GetScene();
  if (Explosion) {
    const Vec3 at =
        collision.contacts.empty() ? GetObject().Position() : collision.contacts[0].point;
    Object& effect = scene.Copy(*Explosion, at, Quat::Identity());
    if (!effect.ActiveSelf()) effect.SetActive(true);
    scene.Remove(effect, kExplosionLife);
  }
  if (Missile) scene.Remove(*Missile);
  Exploded = true;
}

}  // namespace bt
