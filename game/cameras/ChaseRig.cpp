/*
 * Turns a vehicle's velocity into a camera tilt and field of view, and poses a camera behind it;
 * no state is kept here, so callers store the tilt and pass it back in.
 */
#include "game/cameras/ChaseRig.h"

#include "engine/core/Object.h"
#include "engine/physics/RigidBody.h"

namespace bt::chase {

namespace {

constexpr float kTiltLimit = 35;     // degrees
constexpr float kTiltPerSpeed = 2;   // degrees per m/s sideways
constexpr float kTiltRate = 2;       // per second
constexpr float kFullFovSpeed = 50;  // m/s

}  // namespace

float EaseTilt(float tiltAngle, const Object& vehicle, const RigidBody& body, float dt) {
  const float sideways = vehicle.InverseTransformDirection(body.Velocity()).x;
  // Sliding at 10 m/s aims for 20 degrees; a 0.1 s step covers a fifth of the gap, so 0 becomes 4.
  return Lerp(tiltAngle, Clamp(sideways * kTiltPerSpeed, -kTiltLimit, kTiltLimit), kTiltRate * dt);
}

float SpeedFieldOfView(float minimumFOV, float maximumFOV, const RigidBody& body) {
  return Lerp(minimumFOV, maximumFOV, body.Velocity().Length() / kFullFovSpeed);
}

void Place(Object& camera, const Object& vehicle, float heading, float height, float distance,
           float heightOffset, float roll) {
  Vec3 position = vehicle.Position() - Quat::Euler(0, heading, 0) * Vec3::Forward() * distance;
  position.y = height;
  camera.SetPosition(position);
  camera.LookAt(vehicle.Position() + Vec3::Up() * heightOffset);
  // LookAt sets the whole rotation, so the roll has to go in afterwards.
  const Vec3 angles = camera.EulerAngles();
  camera.SetEulerAngles({angles.x, angles.y, roll});
}

}  // namespace bt::chase
