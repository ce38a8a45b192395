#pragma once

// Private to engine/physics: wheel colliders and the Bullet raycast vehicle
// their body becomes.

#include <memory>
#include <vector>

#include "engine/physics/Records.h"

namespace bt {

class WheelCollider;

namespace physics {

class BulletWorld;

// Bullet's own vehicle raycaster stops at the first thing the ray meets: the
// car's own body, or a trigger volume over the road, and then the wheel hangs in
// the air. This one looks only at solid geometry of other bodies, and notes which
// collider each wheel stands on. The car's wheel rays are cast together: one
// broadphase query round all of them when Bullet asks for the first, then each
// ray against what it found.
class VehicleRaycaster : public btVehicleRaycaster {
 public:
  VehicleRaycaster(BulletWorld& world, BodyRecord& body) : world_(world), body_(body) {}
  // Before the vehicle's update: its wheel rays are cast afresh.
  void Begin(size_t wheels);
  ColliderRecord* HitOf(size_t wheel) const;
  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override;

 private:
  // The box round every wheel's ray as the vehicle placed them, and what the
  // broadphase has in it.
  void Gather(const btRaycastVehicle& vehicle);

  BulletWorld& world_;
  BodyRecord& body_;
  std::vector<ColliderRecord*> hits_;
  size_t next_ = 0;
  std::vector<btBroadphaseProxy*> candidates_;
  btVector3 lo_{0, 0, 0}, hi_{0, 0, 0};
};

// The wheels below one body and the raycast vehicle built from the live ones.
struct VehicleRecord {
  BodyRecord* body = nullptr;
  std::vector<WheelRecord*> wheels;
  std::unique_ptr<VehicleRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  uint8_t queued = 0;  // the work lists it is on (Queue)
  size_t index = 0;    // in VehicleSync's list of vehicles
};

class VehicleSync {
 public:
  explicit VehicleSync(BulletWorld& world) : world_(world) {}
  ~VehicleSync();
  VehicleSync(const VehicleSync&) = delete;
  VehicleSync& operator=(const VehicleSync&) = delete;

  // --- Life of the components ---
  void AddWheel(WheelCollider& w);
  void WheelLiveChanged(WheelCollider& w);
  void RemoveWheel(WheelCollider& w);
  // The world is going: no wheel points here any more.
  void Leave();

  // --- Structure ---
  bool HasDirtyWheels() const { return !dirtyWheels_.Empty(); }
  bool HasDirtyVehicles() const { return !dirtyVehicles_.Empty(); }
  void ResolveDirtyWheels();
  void RebuildDirtyVehicles();
  void MarkDirty(WheelCollider& w);
  void MarkVehicleDirty(BodyRecord& b);
  bool HasVehicle(const BodyRecord& b) const;
  void DropVehicle(BodyRecord& b);
  // The body is leaving: its wheels look for a new one at the next sync...
  void DetachWheels(BodyRecord& b);
  // ...and its vehicle goes.
  void ForgetBody(BodyRecord& b);

  // --- The step ---
  // Wheels moved by game code relative to their body since the last step, of
  // those whose objects moved.
  void SyncPoses(std::vector<WheelRecord*>& moved);
  // The wheels' settings and torques into the vehicles, before the step.
  void DriveWheels(float dt);
  void UpdateVehicles(float dt);
  // Spin, suspension and ground contact back into the wheels, after it.
  void ReadWheels(float dt);

 private:
  void MarkDirty(WheelRecord& w);
  void WatchWhileLive(WheelRecord& w);
  void ResolveWheel(WheelRecord& w);
  void ReleaseWheel(WheelRecord& w);
  VehicleRecord& RecordOf(BodyRecord& b);
  void RebuildVehicle(BodyRecord& b);
  void Drive(VehicleRecord& v, float dt);
  void Read(VehicleRecord& v, float dt);
  btVector3 WheelHardPoint(const BodyRecord& b, const WheelRecord& w) const;

  BulletWorld& world_;
  std::vector<std::unique_ptr<WheelRecord>> wheels_;
  std::vector<std::unique_ptr<VehicleRecord>> vehicles_;
  WorkList<WheelRecord> dirtyWheels_{kRebuild};
  WorkList<VehicleRecord> dirtyVehicles_{kRebuild};
};

}  // namespace physics
}  // namespace bt
