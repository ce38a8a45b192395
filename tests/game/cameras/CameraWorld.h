#pragma once

// The camera tests' small worlds, built in code: a camera, what it follows,
// and a finger on the touch area played as the touch kit's per-frame axes.

#include "engine/kits/touch/TouchControls.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "tests/game/GameFixture.h"

namespace bt::test {

// Holds the touch area's axes "Horizontal" and "Vertical" at `drag` (per-frame
// amounts), for the physics steps and the frame, before any camera reads them.
struct DragFeeder : Component {
  static constexpr const char* kTypeName = "DragFeeder";
  static constexpr int kPriority = -1000;
  Vec2 drag;  // horizontal, vertical
  void OnPhysicsStep() override { Feed(); }
  void OnFrame() override { Feed(); }
  void Feed() const {
    TouchControls& touch = Rt().Service<TouchControls>();
    touch.ClearAxes();
    touch.AddAxes("Touchpad", drag);
  }
};

class CameraWorld : public GameFixture {
 protected:
  CameraWorld() {
    NewScene();
    feeder = &Add<DragFeeder>(CreateObject("Finger"));
  }

  void Drag(float horizontal, float vertical) { feeder->drag = {horizontal, vertical}; }

  Object& MakeCamera(const std::string& name, Vec3 at, Vec3 euler = {}) {
    Object& o = CreateObject(name);
    o.SetPositionAndRotation(at, Quat::Euler(euler));
    Add<Camera>(o);
    return o;
  }

  // A body to follow, without gravity: it keeps the velocity a test gives it.
  Object& MakeVehicle(const std::string& name, Vec3 at, float heading = 0) {
    Object& o = CreateObject(name);
    o.SetPositionAndRotation(at, Quat::Euler(0, heading, 0));
    auto& body = Add<RigidBody>(o);
    body.useGravity = false;
    body.mass = 1000;
    return o;
  }

  static void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
  }

  DragFeeder* feeder = nullptr;
};

}  // namespace bt::test
