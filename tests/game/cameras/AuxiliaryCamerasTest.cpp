// The auxiliary rigs that follow with drags: CameraRotate, CameraScript and
// SmoothCamera.

#include <cmath>

#include "engine/core/Runtime.h"
#include "game/cameras/CameraRotate.h"
#include "game/cameras/CameraScript.h"
#include "game/cameras/SmoothCamera.h"
#include "tests/game/cameras/CameraWorld.h"

namespace bt::test {
namespace {

using Rigs = CameraWorld;

TEST_F(Rigs, CameraRotateTurnsItsTargetAndStaysBehindIt) {
  Object& tank = CreateObject("Tank");
  tank.SetPosition({0, 0, 10});
  Object& camera = MakeCamera("CameraRotateRig", {0, 3, 2});
  Add<CameraRotate>(camera).target = &tank;
  Frames(1);
  ExpectNear(camera.Position(), {0, 3, 2});
  Drag(2, 0);
  Frames(3);
  EXPECT_NEAR(tank.EulerAngles().y, 30, 1e-3f) << "5 degrees per unit, each frame";
  const Vec3 offset{0, -3, 8};  // the tank seen from the camera at the start
  ExpectNear(camera.Position(), tank.Position() - Quat::Euler(0, 30, 0) * offset);
  const Vec3 look = (tank.Position() - camera.Position()).Normalized();
  EXPECT_GT(Dot(camera.Forward(), look), 0.9999f);
}

// Counts the physics steps.
struct StepCounter : Component {
  static constexpr const char* kTypeName = "StepCounter";
  int steps = 0;
  void OnPhysicsStep() override { ++steps; }
};

// A fixed angle each physics step about the drag's direction, through the
// player: how far the finger moves does not matter, only which way.
TEST_F(Rigs, CameraScriptTurnsByAFixedAngleAboutTheDragAxis) {
  Object& player = CreateObject("PlayerTransform");
  player.SetPosition({5, 0, 5});
  Object& camera = MakeCamera("CameraScriptRig", {5, 2, -5});
  auto& script = Add<CameraScript>(camera);
  script.Player = &player;
  script.MainCamera = &camera;
  auto& counter = Add<StepCounter>(CreateObject("Clock"));
  Frames(2);
  EXPECT_EQ(script.PlayerPosX, 5);
  EXPECT_EQ(script.PlayerPosY, 0);
  EXPECT_EQ(script.PlayerPosZ, 5);
  Seconds(1);
  // No drag, nothing turns.
  ExpectNear(camera.Position(), {5, 2, -5});

  for (float drag : {0.01f, 0.3f}) {
    SCOPED_TRACE(drag);
    camera.SetPositionAndRotation({5, 2, -5}, Quat::Identity());
    Drag(drag, 0);
    counter.steps = 0;
    Frames(6);
    Drag(0, 0);
    const Vec3 around = camera.Position() - player.Position();
    EXPECT_NEAR(around.Length(), std::sqrt(4.0f + 100.0f), 1e-3f) << "orbits the player";
    EXPECT_NEAR(around.y, 2, 1e-3f) << "about the vertical: a horizontal drag";
    const float turned = Angle(Vec3{0, 0, -10}, Vec3{around.x, 0, around.z});
    ASSERT_GT(counter.steps, 0);
    EXPECT_NEAR(turned, 5.0f * static_cast<float>(counter.steps), 0.01f);
  }
}

TEST_F(Rigs, SmoothCameraStuckToItsTargetCopiesItsPoseAndIgnoresDrags) {
  Object& target = CreateObject("PlayerTransform");
  target.SetPositionAndRotation({1, 2, 3}, Quat::Euler(0, 40, 0));
  Object& camera = MakeCamera("SmoothCameraRig", {});
  auto& smooth = Add<SmoothCamera>(camera);
  smooth.target = &target;
  smooth.stickToTarget = true;
  Drag(0.5f, 0.5f);
  Frames(3);
  ExpectNear(camera.Position(), target.Position());
  EXPECT_LT(Angle(camera.Rotation(), target.Rotation()), 0.01f);
}

// Behind (or in front of) the target at its height; each frame a drag turns it
// by RotateSpeed about (−v, h, 0) through (0, target's local x, 0), twice when
// smoothRotation is set.
TEST_F(Rigs, SmoothCameraHoldsItsPointAndTurnsOnceOrTwice) {
  Object& target = CreateObject("PlayerTransform");
  target.SetPositionAndRotation({2, 0, 4}, Quat::Euler(0, 90, 0));
  struct Case {
    bool behind, twice;
  };
  for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(std::string(c.behind ? "behind" : "in front") + (c.twice ? ", twice" : ", once"));
    Object& camera = MakeCamera("SmoothCameraRig", {});
    auto& smooth = Add<SmoothCamera>(camera);
    smooth.target = &target;
    smooth.followBehind = c.behind;
    smooth.smoothRotation = c.twice;
    Drag(0, 0);
    Frames(1);
    const Vec3 wanted = target.TransformPoint({0, 3, c.behind ? -3.0f : 3.0f});
    ExpectNear(camera.Position(), wanted);

    Drag(0.4f, 0);
    Frames(1);
    const Quat turn = Quat::AngleAxis(c.twice ? 10.0f : 5.0f, Vec3{0, 0.4f, 0});
    const Vec3 pivot{0, 2, 0};
    ExpectNear(camera.Position(), pivot + turn * (wanted - pivot));
    Drag(0, 0);
    smooth.SetEnabled(false);
  }
}

}  // namespace
}  // namespace bt::test
