// The two helicopter cameras: the field of view that widens with speed, the
// tilt, the damped chase (turning round while the helicopter reverses, for the
// first rig only), the orbit on vertical drags and the first rig's two log lines.

#include <string>

#include "engine/core/Runtime.h"
#include "game/cameras/HelicopterCamera.h"
#include "game/cameras/HelicopterCameraNew.h"
#include "tests/game/cameras/CameraWorld.h"

namespace bt::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Helicopter : CameraWorld {
  Object* heli = nullptr;
  Helicopter() { heli = &MakeVehicle("Helicopter", {0, 20, 0}); }
  RigidBody& Body() { return *heli->GetComponent<RigidBody>(); }
  HelicopterCamera& OldRig(Object& camera) {
    auto& rig = Add<HelicopterCamera>(camera);
    rig.playerCar = heli;
    return rig;
  }
  HelicopterCameraNew& NewRig(Object& camera) {
    auto& rig = Add<HelicopterCameraNew>(camera);
    rig.Helicopter = heli;
    return rig;
  }
  static float Fov(Object& camera) { return camera.GetComponent<Camera>()->fieldOfView; }
};

// 50 degrees at rest, 70 at 50 m/s and more, linear in between: 60 at 25.
TEST_F(Helicopter, TheViewWidensWithSpeedOnBothRigs) {
  Object& oldCam = MakeCamera("HelicopterOrbitRig", {0, 25, -10});
  Object& newCam = MakeCamera("HelicopterCamera", {0, 25, -10});
  OldRig(oldCam);
  NewRig(newCam);
  Frames(1);
  struct Case {
    float speed, fov;
  };
  const Case cases[] = {{0, 50}, {25, 60}, {10, 54}, {50, 70}, {80, 70}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    Body().SetVelocity({0, 0, c.speed});
    heli->SetPosition({0, 20, 0});
    Frames(1);
    EXPECT_NEAR(Fov(oldCam), c.fov, 1e-3f);
    EXPECT_NEAR(Fov(newCam), c.fov, 1e-3f);
  }
}

TEST_F(Helicopter, TheTiltEasesTowardTwiceTheSidewaysSpeedAndDecaysWhenFlyingStraight) {
  Object& camera = MakeCamera("HelicopterOrbitRig", {0, 25, -10});
  auto& rig = OldRig(camera);
  Frames(1);
  Body().SetVelocity({4, 0, 0});  // sideways along the helicopter's own x
  Frames(1);
  EXPECT_NEAR(rig.tiltAngle, Lerp(0.0f, 8.0f, 2 * kFrame), 1e-4f);
  Body().SetVelocity({30, 0, 0});
  Seconds(5);
  EXPECT_NEAR(rig.tiltAngle, 35, 0.5f) << "kept to 35";
  EXPECT_NEAR(camera.EulerAngles().z, 10, 0.01f) << "the chase rolls by 10 at most";

  Body().SetVelocity({0, 0, 10});
  Seconds(5);
  EXPECT_LT(std::abs(rig.tiltAngle), 0.5f);
  const float roll = camera.EulerAngles().z;
  EXPECT_LT(std::min(roll, 360 - roll), 0.5f) << "no roll flying straight";
}

// The first rig turns to the helicopter's other end while it reverses faster
// than 2/3 m/s; the second keeps to the heading + 90 whatever it does.
TEST_F(Helicopter, ReversingSwingsTheFirstRigRoundOnly) {
  struct Case {
    float forwardSpeed;
    float oldHeading;  // where the first rig ends up, degrees
  };
  const Case cases[] = {{-1, 180}, {-0.5f, 0}, {5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.forwardSpeed);
    NewScene();
    heli = &MakeVehicle("Helicopter", {0, 20, 0});
    Object& oldCam = MakeCamera("HelicopterOrbitRig", {0, 25, -10});
    Object& newCam = MakeCamera("HelicopterCamera", {-10, 25, 0}, {0, 90, 0});
    OldRig(oldCam);
    NewRig(newCam);
    Frames(1);
    for (int i = 0; i < 600; ++i) {
      Body().SetVelocity({0, 0, c.forwardSpeed});
      heli->SetPosition({0, 20, 0});
      Frames(1);
    }
    const float oldHeading = oldCam.EulerAngles().y;
    EXPECT_NEAR(std::abs(DeltaAngle(oldHeading, c.oldHeading)), 0, 0.5f) << oldHeading;
    EXPECT_NEAR(std::abs(DeltaAngle(newCam.EulerAngles().y, 90)), 0, 0.5f);
    // Behind along its heading, at the chase height, looking at the helicopter.
    const Vec3 back = Quat::Euler(0, oldHeading, 0) * Vec3::Forward() * -10;
    EXPECT_NEAR(oldCam.Position().x, back.x, 0.1f);
    EXPECT_NEAR(oldCam.Position().z, back.z, 0.1f);
    EXPECT_NEAR(oldCam.Position().y, 25, 0.05f);
  }
}

TEST_F(Helicopter, TheNewRigChasesBehindTheTailInThePhysicsStep) {
  Object& camera = MakeCamera("HelicopterCamera", {0, 40, 0});
  auto& rig = NewRig(camera);
  rig.distance = 8;
  rig.height = 5;
  heli->SetRotation(Quat::Euler(0, 30, 0));
  Seconds(6);
  EXPECT_NEAR(std::abs(DeltaAngle(camera.EulerAngles().y, 120)), 0, 0.5f);
  const Vec3 back = heli->Position() - Quat::Euler(0, 120, 0) * Vec3::Forward() * 8;
  EXPECT_NEAR(camera.Position().x, back.x, 0.1f);
  EXPECT_NEAR(camera.Position().z, back.z, 0.1f);
  EXPECT_NEAR(camera.Position().y, 25, 0.05f);
  const Vec3 look = (heli->Position() + Vec3{0, 0.75f, 0} - camera.Position()).Normalized();
  EXPECT_GT(Dot(camera.Forward(), look), 0.9999f);
  EXPECT_NEAR(camera.EulerAngles().z, 0, 1e-3f) << "this rig does not roll";
}

// Any vertical drag of 0.001 or more orbits for that frame: rotation (y, x, 0),
// the helicopter plus that rotation of (0, Offset, −Distance); smaller drags move
// nothing; no drag chases. Each frame says which on the engine log.
TEST_F(Helicopter, AVerticalDragOrbitsForThatFrameAndTheLogSaysWhich) {
  Object& camera = MakeCamera("HelicopterOrbitRig", {0, 25, -10}, {20, 0, 0});
  auto& rig = OldRig(camera);
  Frames(1);
  EXPECT_NEAR(HelicopterCamera::x, 0, 1e-3f) << "from the camera's own heading";
  EXPECT_NEAR(HelicopterCamera::y, 20, 1e-3f) << "and pitch";
  EXPECT_EQ(LogCount("Using 0 camera"), 1);
  EXPECT_EQ(LogCount("Using new camera"), 0);

  Drag(0.1f, 0.25f);
  Frames(1);
  EXPECT_FLOAT_EQ(rig.SpeedOfY, 0.25f);
  EXPECT_NEAR(HelicopterCamera::x, 25, 1e-3f);
  EXPECT_NEAR(HelicopterCamera::y, -10, 1e-3f);
  const Quat rotation = Quat::Euler(-10, 25, 0);
  EXPECT_LT(Angle(camera.Rotation(), rotation), 0.01f);
  ExpectNear(camera.Position(), heli->Position() + rotation * Vec3{0, 1, -5});
  EXPECT_EQ(LogCount("Using new camera"), 1);

  Drag(0, 0.0005f);
  const Vec3 held = camera.Position();
  const int chases = LogCount("Using 0 camera");
  Frames(1);
  EXPECT_EQ(camera.Position(), held) << "neither mode moves it";
  EXPECT_EQ(LogCount("Using 0 camera"), chases);
  EXPECT_EQ(LogCount("Using new camera"), 1);

  Drag(0, 0);
  Frames(1);
  EXPECT_EQ(LogCount("Using 0 camera"), chases + 1) << "back to the chase";
  EXPECT_NE(camera.Position(), held);
}

TEST_F(Helicopter, WithNothingToFollowNeitherRigMoves) {
  Object& oldCam = MakeCamera("HelicopterOrbitRig", {1, 2, 3});
  Object& newCam = MakeCamera("HelicopterCamera", {4, 5, 6});
  Add<HelicopterCamera>(oldCam);
  Add<HelicopterCameraNew>(newCam);
  Drag(0.2f, 0.3f);
  Seconds(1);
  EXPECT_EQ(oldCam.Position(), (Vec3{1, 2, 3}));
  EXPECT_EQ(newCam.Position(), (Vec3{4, 5, 6}));
  EXPECT_EQ(LogCount("Using"), 0);
}

TEST_F(Helicopter, ARigWithoutACameraSaysSoAndStaysOff) {
  Object& bare = CreateObject("Rig");
  auto& rig = Add<HelicopterCameraNew>(bare);
  rig.Helicopter = heli;
  Frames(2);
  EXPECT_FALSE(rig.Enabled());
  EXPECT_EQ(LogCount("HelicopterCameraNew on \"Rig\": no Camera on its own object; switched off"),
            1);
}

}  // namespace
}  // namespace bt::test
