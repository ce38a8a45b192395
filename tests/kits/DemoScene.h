#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "tests/physics/Recorder.h"

namespace bt {

// The demo ground: a flat road a kilometre square, a ramp rising toward +x beside the
// start, and the helpers to run it headless with input and physics.
struct DemoScene : ::testing::Test {
  Runtime rt;
  Scene* scene = nullptr;

  DemoScene() {
    rt.log.SetQuiet(true);
    InstallInput(rt);
    InstallPhysics(rt);
    scene = &rt.NewEmptyScene("Demo");
    Box("Ground", {0, -0.5f, 0}, {1000, 1, 1000});
  }

  Object& Box(const std::string& name, Vec3 at, Vec3 size, bool trigger = false) {
    Object& o = scene->CreateObject(name);
    o.SetPosition(at);
    auto* box = o.AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return o;
  }
  // A 10 m ramp up to 2 m, its foot at `foot`, climbing toward +z.
  Object& Ramp(Vec3 foot) {
    float angle = std::atan2(2.0f, 10.0f) * kRad2Deg;
    Object& o = Box("Ramp", foot + Vec3{0, 1, 5}, {4, 0.2f, std::sqrt(104.0f)});
    o.SetRotation(Quat::Euler(-angle, 0, 0));
    return o;
  }
  Object& Trigger(const std::string& name, Vec3 at, Vec3 size) {
    Object& o = Box(name, at, size, true);
    o.AddComponent<Recorder>();
    return o;
  }

  Input& In() { return rt.Service<Input>(); }
  VirtualInput& Virtual() { return rt.Service<VirtualInput>(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Frame(Runtime::kHeadlessFrame);
  }
  void Seconds(float s) { Frames(int(s / Runtime::kHeadlessFrame + 0.5f)); }
};

}  // namespace bt
