// Wheel colliders: a Bullet raycast vehicle on the chassis body.

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"

namespace bt::physics {

namespace {

// Wheels stand on solid geometry of anything but their own car.
struct WheelFilter : RayFilter {
  explicit WheelFilter(const BodyRecord& b) : body(b) {}
  bool Accepts(const btCollisionObject& o, int group) const override {
    if (!(group & (kStaticSolid | kDynamicSolid | kKinematicSolid))) return false;
    return BulletWorld::BodyOf(&o) != &body;
  }
  bool Accepts(const ColliderRecord&) const override { return true; }
  const BodyRecord& body;
};

}  // namespace

BodyRecord::~BodyRecord() = default;

void VehicleRaycaster::Begin(size_t wheels) {
  hits_.assign(wheels, nullptr);
  next_ = 0;
}

ColliderRecord* VehicleRaycaster::HitOf(size_t wheel) const {
  return wheel < hits_.size() ? hits_[wheel] : nullptr;
}

void* VehicleRaycaster::castRay(const btVector3& from, const btVector3& to,
                                btVehicleRaycasterResult& result) {
  RayHit hit;
  bool found = world_.CastRay(from, to, WheelFilter(body_), hit);
  // Bullet casts the wheels in order, one ray each.
  size_t wheel = next_++;
  if (!found) return nullptr;
  if (wheel < hits_.size()) hits_[wheel] = hit.collider;
  result.m_hitPointInWorld = from.lerp(to, hit.fraction);
  result.m_hitNormalInWorld = hit.normal;
  result.m_distFraction = hit.fraction;
  return const_cast<btCollisionObject*>(hit.object);
}

btVector3 BulletWorld::WheelHardPoint(const BodyRecord& b, const WheelRecord& w) const {
  Vec3 top = w.object->TransformPoint(w.wheel->center.IsFinite() ? w.wheel->center : Vec3::Zero());
  return BodyTransformFromObject(b).inverse() * ToBt(top);
}

void BulletWorld::DropVehicle(BodyRecord& b) {
  b.vehicle.reset();
  b.raycaster.reset();
  for (WheelRecord* w : b.wheels) w->vehicleIndex = -1;
}

void BulletWorld::RebuildVehicle(BodyRecord& b) {
  // Keep each wheel's spin across the rebuild so the wheel models do not jump.
  DropVehicle(b);
  if (!b.inWorld || b.kinematic) return;
  std::vector<WheelRecord*> live;
  for (WheelRecord* w : b.wheels) {
    if (w->live) live.push_back(w);
  }
  if (live.empty()) return;
  b.raycaster = std::make_unique<VehicleRaycaster>(*this, b);
  btRaycastVehicle::btVehicleTuning tuning;
  b.vehicle = std::make_unique<btRaycastVehicle>(tuning, b.body.get(), b.raycaster.get());
  b.vehicle->setCoordinateSystem(0, 1, 2);
  Quat inverse = b.object->Rotation().Inverse();
  for (WheelRecord* w : live) {
    WheelCollider& wc = *w->wheel;
    Quat rel = inverse * w->object->Rotation();
    // The wheel hangs along its object's down axis and rolls about its right
    // axis. Bullet wants the axle pointing left (-x) for +z to be forward.
    btVector3 down = ToBt(rel * Vec3{0, -1, 0});
    btVector3 axle = ToBt(rel * Vec3{-1, 0, 0});
    btVector3 hard = WheelHardPoint(b, *w);
    float rest = std::max(0.0f, std::isfinite(wc.suspensionDistance) ? wc.suspensionDistance : 0);
    float radius = std::isfinite(wc.radius) && wc.radius > 0 ? wc.radius : 0.35f;
    btWheelInfo& info = b.vehicle->addWheel(hard, down, axle, rest, radius, tuning, hard.z() > 0);
    info.m_rotation = wc.spinDegrees_ * kDeg2Rad;
    w->vehicleIndex = b.vehicle->getNumWheels() - 1;
    w->poseVersion = w->object->PoseVersion() - b.object->PoseVersion();
  }
  // A sleeping chassis would ignore the throttle.
  b.body->forceActivationState(DISABLE_DEACTIVATION);
}

// The vehicle is not a Bullet action: actions run after the step's
// integration, so the suspension's push would show in the body's velocity as a
// constant g·dt upward on a parked car. Step() updates it just before the step
// instead, where the push and gravity cancel within the step.
void BulletWorld::DriveWheels(BodyRecord& b, float dt) {
  btRaycastVehicle& v = *b.vehicle;
  b.raycaster->Begin(size_t(v.getNumWheels()));
  for (WheelRecord* w : b.wheels) {
    if (w->vehicleIndex < 0) continue;
    WheelCollider& wc = *w->wheel;
    btWheelInfo& info = v.getWheelInfo(w->vehicleIndex);
    auto finite = [&](float value, float fallback) {
      if (std::isfinite(value)) return value;
      Report(w->reported, kBadForce,
             "WheelCollider on \"" + w->object->Path() +
                 "\": a setting is not a finite number; using a safe value");
      return fallback;
    };
    float radius = finite(wc.radius, 0.35f);
    if (radius <= 0) radius = 0.35f;
    float rest = std::max(0.0f, finite(wc.suspensionDistance, 0.2f));
    info.m_wheelsRadius = radius;
    info.m_suspensionRestLength1 = rest;
    info.m_maxSuspensionTravelCm = rest * 100;
    // Bullet's suspension works per unit of chassis mass; the wheel's spring and
    // damper are in newtons.
    float mass = std::max(b.mass, 0.001f);
    info.m_suspensionStiffness = std::max(0.0f, finite(wc.spring, 35000)) / mass;
    float damper = std::max(0.0f, finite(wc.damper, 4500)) / mass;
    info.m_wheelsDampingCompression = damper;
    info.m_wheelsDampingRelaxation = damper;
    info.m_frictionSlip = std::max(0.0f, finite(wc.friction, 1.5f));
    info.m_maxSuspensionForce = 1e9f;
    // Less body roll from cornering forces than a real car: an arcade car on
    // city roads should not tip over at every junction.
    info.m_rollInfluence = 0.1f;
    v.setSteeringValue(finite(wc.steerAngle, 0) * kDeg2Rad, w->vehicleIndex);
    float motor = finite(wc.motorTorque, 0);
    float brake = std::max(0.0f, finite(wc.brakeTorque, 0));
    // Bullet has either a driving force or a brake on a wheel. Its brake is the
    // most rolling-friction impulse per step that the wheel may take.
    if (motor == 0) {
      // Bullet's free wheel rolls without loss; the tyre's rolling resistance
      // is a small brake that grows with the load on it.
      float rolling = std::max(0.0f, finite(wc.rollingResistance, 0.015f)) *
                      std::max(0.0f, float(info.m_wheelsSuspensionForce));
      v.applyEngineForce(0, w->vehicleIndex);
      v.setBrake((brake / radius + rolling) * dt, w->vehicleIndex);
    } else if (brake > 0 && brake >= std::fabs(motor)) {
      v.applyEngineForce(0, w->vehicleIndex);
      v.setBrake(brake / radius * dt, w->vehicleIndex);
    } else {
      float net = motor - std::copysign(brake, motor);
      v.applyEngineForce(net / radius, w->vehicleIndex);
      v.setBrake(0, w->vehicleIndex);
    }
  }
}

void BulletWorld::ReadWheels(BodyRecord& b, float dt) {
  btRaycastVehicle& v = *b.vehicle;
  btRigidBody& chassis = *b.body;
  for (WheelRecord* w : b.wheels) {
    WheelCollider& wc = *w->wheel;
    if (w->vehicleIndex < 0) continue;
    btWheelInfo& info = v.getWheelInfo(w->vehicleIndex);
    // Only the wheel models read the spin; keep it small so it keeps its precision.
    info.m_rotation = std::remainder(info.m_rotation, SIMD_2_PI);
    wc.spinDegrees_ = info.m_rotation * kRad2Deg;
    wc.rpm_ = dt > 0 ? info.m_deltaRotation / dt / SIMD_2_PI * 60 : 0;
    wc.grounded_ = info.m_raycastInfo.m_isInContact;
    wc.suspensionLength_ = info.m_raycastInfo.m_suspensionLength;
    WheelHit hit;
    if (wc.grounded_) {
      const btVector3& p = info.m_raycastInfo.m_contactPointWS;
      btVector3 n = info.m_raycastInfo.m_contactNormalWS;
      hit.point = FromBt(p);
      hit.normal = FromBt(n);
      ColliderRecord* c = b.raycaster->HitOf(size_t(w->vehicleIndex));
      hit.collider = c ? c->collider : nullptr;
      hit.force = info.m_wheelsSuspensionForce;
      btVector3 vel = chassis.getVelocityInLocalPoint(p - chassis.getCenterOfMassPosition());
      btVector3 axle = info.m_worldTransform.getBasis().getColumn(0);
      btVector3 forward = n.cross(axle).normalized();
      if (forward.dot(chassis.getWorldTransform().getBasis().getColumn(2)) < 0) forward = -forward;
      btVector3 side = n.cross(forward);  // to the right
      hit.sidewaysSlip = vel.dot(side);
      // Bullet's wheels roll with the ground, so what shows as forward slip is
      // the part of the driving or braking push the tyre could not hold.
      float lost = 1.0f - std::clamp(float(info.m_skidInfo), 0.0f, 1.0f);
      hit.forwardSlip = lost * vel.dot(forward);
    }
    wc.hit_ = hit;
  }
}

}  // namespace bt::physics
