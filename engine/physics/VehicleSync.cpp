// Wheel colliders: a Bullet raycast vehicle on the chassis body.

#include "engine/physics/VehicleSync.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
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
    return BodyOf(&o) != &body;
  }
  bool Accepts(const ColliderRecord&) const override { return true; }
  const BodyRecord& body;
};

}  // namespace

// --- The raycaster ---

void VehicleRaycaster::Begin(size_t wheels) {
  hits_.assign(wheels, nullptr);
  next_ = 0;
}

ColliderRecord* VehicleRaycaster::HitOf(size_t wheel) const {
  return wheel < hits_.size() ? hits_[wheel] : nullptr;
}

void VehicleRaycaster::Gather(const btRaycastVehicle& vehicle) {
  // Bullet places every wheel (updateWheelTransform) before it casts the first
  // ray, from the hard point along the wheel's down axis by rest length and radius.
  lo_ = btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
  hi_ = -lo_;
  for (int i = 0; i < vehicle.getNumWheels(); ++i) {
    const btWheelInfo& w = vehicle.getWheelInfo(i);
    btVector3 from = w.m_raycastInfo.m_hardPointWS;
    btVector3 to = from + w.m_raycastInfo.m_wheelDirectionWS *
                              (w.getSuspensionRestLength() + w.m_wheelsRadius);
    lo_.setMin(from);
    lo_.setMin(to);
    hi_.setMax(from);
    hi_.setMax(to);
  }
  const btVector3 pad(0.01f, 0.01f, 0.01f);
  lo_ -= pad;
  hi_ += pad;
  world_.Rays().Overlapping(lo_, hi_, candidates_);
}

void* VehicleRaycaster::castRay(const btVector3& from, const btVector3& to,
                                btVehicleRaycasterResult& result) {
  // Bullet casts the wheels in order, one ray each.
  size_t wheel = next_++;
  const btRaycastVehicle* vehicle = body_.vehicle ? body_.vehicle->vehicle.get() : nullptr;
  if (wheel == 0 && vehicle) Gather(*vehicle);
  RayHit hit;
  auto inside = [&](const btVector3& p) {
    return p.x() >= lo_.x() && p.y() >= lo_.y() && p.z() >= lo_.z() && p.x() <= hi_.x() &&
           p.y() <= hi_.y() && p.z() <= hi_.z();
  };
  // A ray outside the box gathered (nothing Bullet does today) is cast on its own.
  bool found = vehicle && inside(from) && inside(to)
                   ? world_.Rays().CastRayAmong(candidates_, from, to, WheelFilter(body_), hit)
                   : world_.Rays().CastRay(from, to, WheelFilter(body_), hit);
  if (!found) return nullptr;
  if (wheel < hits_.size()) hits_[wheel] = hit.collider;
  result.m_hitPointInWorld = from.lerp(to, hit.fraction);
  result.m_hitNormalInWorld = hit.normal;
  result.m_distFraction = hit.fraction;
  return const_cast<btCollisionObject*>(hit.object);
}

// --- Life of the components ---

VehicleSync::~VehicleSync() = default;

void VehicleSync::Leave() {
  for (auto& w : wheels_) {
    if (w->wheel) w->wheel->link_.record = nullptr;
  }
}

void VehicleSync::AddWheel(WheelCollider& w) {
  if (w.link_.record) return;
  auto rec = std::make_unique<WheelRecord>();
  rec->wheel = &w;
  rec->object = &w.GetObject();
  rec->live = w.IsActiveAndEnabled();
  rec->index = wheels_.size();
  w.link_.record = rec.get();
  wheels_.push_back(std::move(rec));
  WatchWhileLive(*wheels_.back());
  MarkDirty(*wheels_.back());
}

void VehicleSync::WatchWhileLive(WheelRecord& w) {
  if (w.live == w.watched) return;
  w.watched = w.live;
  if (w.live) {
    world_.Notes().Watch(w);
  } else {
    world_.Notes().Unwatch(w);
  }
}

void VehicleSync::WheelLiveChanged(WheelCollider& w) {
  WheelRecord* rec = w.link_.record;
  if (!rec) return;
  bool now = w.IsActiveAndEnabled();
  if (now == rec->live) return;
  rec->live = now;
  WatchWhileLive(*rec);
  MarkDirty(*rec);
}

void VehicleSync::RemoveWheel(WheelCollider& w) {
  WheelRecord* rec = w.link_.record;
  if (!rec) return;
  if (rec->body) {
    EraseValue(RecordOf(*rec->body).wheels, rec);
    MarkVehicleDirty(*rec->body);
    // The vehicle still counts this wheel until it is rebuilt; rebuild now so it
    // never reads a wheel that is gone.
    RebuildVehicle(*rec->body);
  }
  ReleaseWheel(*rec);
  w.link_.record = nullptr;
}

void VehicleSync::ReleaseWheel(WheelRecord& w) {
  if (w.watched) world_.Notes().Unwatch(w);
  w.watched = false;
  dirtyWheels_.Forget(w);
  SwapRemove(wheels_, w);
}

// --- Structure ---

void VehicleSync::MarkDirty(WheelRecord& w) {
  dirtyWheels_.Add(w);
}

void VehicleSync::MarkDirty(WheelCollider& w) {
  if (w.link_.record) MarkDirty(*w.link_.record);
}

VehicleRecord& VehicleSync::RecordOf(BodyRecord& b) {
  if (!b.vehicle) {
    auto rec = std::make_unique<VehicleRecord>();
    rec->body = &b;
    rec->index = vehicles_.size();
    b.vehicle = rec.get();
    vehicles_.push_back(std::move(rec));
  }
  return *b.vehicle;
}

// A body without wheels has nothing to rebuild.
void VehicleSync::MarkVehicleDirty(BodyRecord& b) {
  VehicleRecord* v = b.vehicle;
  if (v) dirtyVehicles_.Add(*v);
}

bool VehicleSync::HasVehicle(const BodyRecord& b) const {
  return b.vehicle && b.vehicle->vehicle;
}

void VehicleSync::DetachWheels(BodyRecord& b) {
  if (!b.vehicle) return;
  for (WheelRecord* w : b.vehicle->wheels) {
    w->body = nullptr;
    w->vehicleIndex = -1;
    world_.Notes().StructureChanged();
    if (w->live) MarkDirty(*w);
  }
  b.vehicle->wheels.clear();
}

void VehicleSync::ForgetBody(BodyRecord& b) {
  VehicleRecord* v = b.vehicle;
  if (!v) return;
  DropVehicle(b);
  dirtyVehicles_.Forget(*v);
  b.vehicle = nullptr;
  SwapRemove(vehicles_, *v);
}

void VehicleSync::ResolveDirtyWheels() {
  dirtyWheels_.Drain([this](WheelRecord& w) { ResolveWheel(w); });
}

void VehicleSync::RebuildDirtyVehicles() {
  dirtyVehicles_.Drain([this](VehicleRecord& v) { RebuildVehicle(*v.body); });
}

void VehicleSync::ResolveWheel(WheelRecord& w) {
  BodyRecord* body = w.live && w.object->Parent() ? world_.Bodies().FindBody(*w.object) : nullptr;
  if (body != w.body) {
    if (w.body) {
      EraseValue(RecordOf(*w.body).wheels, &w);
      MarkVehicleDirty(*w.body);
    }
    w.body = body;
    world_.Notes().StructureChanged();
    if (body) RecordOf(*body).wheels.push_back(&w);
  }
  w.vehicleIndex = -1;
  if (body) {
    w.pose.Take(*w.object, body->object);
    MarkVehicleDirty(*body);
  }
}

btVector3 VehicleSync::WheelHardPoint(const BodyRecord& b, const WheelRecord& w) const {
  Vec3 top = w.object->TransformPoint(FiniteOrZero(w.wheel->center));
  return world_.Bodies().BodyTransformFromObject(b).inverse() * ToBt(top);
}

void VehicleSync::DropVehicle(BodyRecord& b) {
  VehicleRecord* v = b.vehicle;
  if (!v) return;
  v->vehicle.reset();
  v->raycaster.reset();
  for (WheelRecord* w : v->wheels) w->vehicleIndex = -1;
}

void VehicleSync::RebuildVehicle(BodyRecord& b) {
  // Keep each wheel's spin across the rebuild so the wheel models do not jump.
  DropVehicle(b);
  if (!b.inWorld || b.kinematic || !b.vehicle) return;
  VehicleRecord& v = *b.vehicle;
  std::vector<WheelRecord*> live;
  for (WheelRecord* w : v.wheels) {
    if (w->live) live.push_back(w);
  }
  if (live.empty()) return;
  v.raycaster = std::make_unique<VehicleRaycaster>(world_, b);
  btRaycastVehicle::btVehicleTuning tuning;
  v.vehicle = std::make_unique<btRaycastVehicle>(tuning, b.body.get(), v.raycaster.get());
  v.vehicle->setCoordinateSystem(0, 1, 2);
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
    btWheelInfo& info = v.vehicle->addWheel(hard, down, axle, rest, radius, tuning, hard.z() > 0);
    info.m_rotation = wc.spinDegrees_ * kDeg2Rad;
    w->vehicleIndex = v.vehicle->getNumWheels() - 1;
    w->pose.Take(*w->object, b.object);
  }
  // A sleeping chassis would ignore the throttle.
  b.body->forceActivationState(DISABLE_DEACTIVATION);
}

// --- The step ---

void VehicleSync::SyncPoses(std::vector<WheelRecord*>& moved) {
  std::sort(moved.begin(), moved.end(),
            [](const WheelRecord* a, const WheelRecord* b) { return a->index < b->index; });
  for (WheelRecord* moving : moved) {
    WheelRecord& w = *moving;
    if (!w.body || !w.live || dirtyWheels_.Has(w)) continue;
    if (!w.pose.TakeNew(*w.object, w.body->object)) continue;
    if (world_.Bodies().FindBody(*w.object) != w.body)
      MarkDirty(w);
    else
      MarkVehicleDirty(*w.body);
  }
}

void VehicleSync::DriveWheels(float dt) {
  for (auto& v : vehicles_) {
    if (v->vehicle) Drive(*v, dt);
  }
}

void VehicleSync::UpdateVehicles(float dt) {
  for (auto& v : vehicles_) {
    if (v->vehicle) v->vehicle->updateVehicle(dt);
  }
}

void VehicleSync::ReadWheels(float dt) {
  for (auto& v : vehicles_) {
    if (v->vehicle) Read(*v, dt);
  }
}

// The vehicle is not a Bullet action: actions run after the step's
// integration, so the suspension's push would show in the body's velocity as a
// constant g·dt upward on a parked car. BulletWorld::Step updates it just before the step
// instead, where the push and gravity cancel within the step.
void VehicleSync::Drive(VehicleRecord& rec, float dt) {
  BodyRecord& b = *rec.body;
  btRaycastVehicle& v = *rec.vehicle;
  rec.raycaster->Begin(size_t(v.getNumWheels()));
  for (WheelRecord* w : rec.wheels) {
    if (w->vehicleIndex < 0) continue;
    WheelCollider& wc = *w->wheel;
    btWheelInfo& info = v.getWheelInfo(w->vehicleIndex);
    auto finite = [&](float value, float fallback) {
      if (std::isfinite(value)) return value;
      world_.Report(w->reported, kBadForce,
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

void VehicleSync::Read(VehicleRecord& rec, float dt) {
  BodyRecord& b = *rec.body;
  btRaycastVehicle& v = *rec.vehicle;
  btRigidBody& chassis = *b.body;
  for (WheelRecord* w : rec.wheels) {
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
      ColliderRecord* c = rec.raycaster->HitOf(size_t(w->vehicleIndex));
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
