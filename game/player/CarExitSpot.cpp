#include "game/player/CarExitSpot.h"

#include <algorithm>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"

namespace bt {
namespace {

constexpr float kPlayerRadius = 0.35f;  // metres, the player's capsule
// Heights over the feet that the capsule must find clear, metres: above a
// kerb, and head height.
constexpr float kProbeHeights[] = {0.5f, 1.5f};
constexpr float kClearance = 1.0f;       // metres from the car's body, as its door spot
constexpr float kReach = 10.0f;          // metres out a ray starts to find the car's side
constexpr float kDropFrom = 2.5f;        // metres above a spot its ground is looked for from
constexpr float kOverTheGround = 0.05f;  // metres, the feet over the ground, as at the door

Vec3 Flat(Vec3 v) {
  return Vec3{v.x, 0, v.z};
}

// The car's body as a ray from `from` toward `to` meets it first; false when
// something else (or nothing) is met first.
bool MeetsCarFirst(Scene& scene, const RigidBody& body, Vec3 from, Vec3 to, RaycastHit& hit) {
  const Vec3 way = to - from;
  return Physics::Raycast(scene, from, way.Normalized(), way.Length(), hit) &&
         hit.rigidBody == &body;
}

// The spot brought down (or up) onto the ground under it; as it is over none.
Vec3 OnTheGround(Scene& scene, const RigidBody& body, Vec3 spot) {
  RaycastHit hit;
  const Vec3 above = spot + Vec3::Up() * kDropFrom;
  if (!Physics::Raycast(scene, above, -Vec3::Up(), 2 * kDropFrom, hit, Layers::kAll, false, &body))
    return spot;
  return hit.point + Vec3::Up() * kOverTheGround;
}

bool Free(Scene& scene, const RigidBody& body, Vec3 centre, Vec3 spot) {
  bool besideTheCar = false;
  for (float h : kProbeHeights) {
    const Vec3 at = spot + Vec3::Up() * h;
    const Vec3 middle{centre.x, at.y, centre.z};
    const Vec3 out = at - middle;
    RaycastHit hit;
    // Nothing solid between the car and the capsule, nor in the capsule.
    if (Physics::Raycast(scene, middle, out.Normalized(), out.Length() + kPlayerRadius, hit,
                         Layers::kAll, false, &body))
      return false;
    // Looking back at the car from the capsule: its body at least a radius away.
    // A ray that starts inside the body does not meet it.
    if (MeetsCarFirst(scene, body, at, middle - out, hit)) {
      if (hit.distance < kPlayerRadius) return false;
      besideTheCar = true;
    }
  }
  return besideTheCar;
}

}  // namespace

Vec3 CarExitSpot(Scene& scene, const Object& car, Vec3 door) {
  const RigidBody* body = car.GetComponent<RigidBody>();
  if (!body) return door;
  const Vec3 centre = car.Position();
  if (Free(scene, *body, centre, door)) return door;

  // A metre out from the body's face on each side, found by a ray from outside.
  const Vec3 side = Flat(door - centre).SqrLength() > 1e-6f ? Flat(door - centre).Normalized()
                                                            : Flat(-car.Right()).Normalized();
  const Vec3 ahead = Flat(car.Forward()).Normalized();
  std::vector<Vec3> spots;
  for (Vec3 dir : {-side, ahead, -ahead, side}) {
    const Vec3 from = centre + dir * kReach + Vec3::Up() * kProbeHeights[0];
    RaycastHit hit;
    if (!MeetsCarFirst(scene, *body, from, centre + Vec3::Up() * kProbeHeights[0], hit)) continue;
    const Vec3 spot = hit.point + dir * kClearance;
    spots.push_back(OnTheGround(scene, *body, {spot.x, centre.y, spot.z}));
  }
  std::stable_sort(spots.begin(), spots.end(), [door](Vec3 a, Vec3 b) {
    return (a - door).SqrLength() < (b - door).SqrLength();
  });
  for (Vec3 spot : spots) {
    if (Free(scene, *body, centre, spot)) return spot;
  }
  return door;
}

}  // namespace bt
