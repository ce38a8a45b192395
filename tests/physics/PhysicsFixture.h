/*
 * Builds small physics scenes for the tests and steps them in fixed headless frames. A scene is
 * filled with boxes through the helpers, then Frames or Seconds moves it on, so a test decides
 * when its changes reach the simulation. PhysicsScene needs no test framework base, so a test can
 * also make several in a loop.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/physics/Recorder.h"

namespace bt {

// A headless runtime with physics and an empty scene.
struct PhysicsScene {
  Runtime rt;
  Scene* scene = nullptr;

  PhysicsScene() {
    rt.log.SetQuiet(true);
    InstallPhysics(rt);
    scene = &rt.NewEmptyScene();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Frame(Runtime::kHeadlessFrame);
  }
  // Rounds to the nearest whole frame: plain truncation would lose one when the division lands
  // just below a whole number.
  void Seconds(float s) { Frames(int(s / Runtime::kHeadlessFrame + 0.5f)); }

  // A static box (no body), e.g. the ground or a wall.
  Object& StaticBox(const std::string& name, Vec3 position, Vec3 size, bool trigger = false) {
    Object& o = scene->CreateObject(name);
    o.SetPosition(position);
    auto* box = o.AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return o;
  }
  // One unit thick and centred at y = -0.5, so its top face lies at y = 0.
  Object& Ground() { return StaticBox("Ground", {0, -0.5f, 0}, {200, 1, 200}); }

  Object& BodyBox(const std::string& name, Vec3 position, Vec3 size = Vec3::One(), float mass = 1) {
    Object& o = StaticBox(name, position, size);
    o.AddComponent<RigidBody>()->mass = mass;
    return o;
  }

  PhysicsWorld& World() { return scene->Extension<PhysicsWorld>(); }
};

struct PhysicsFixture : ::testing::Test, PhysicsScene {};

}  // namespace bt
