// The player's orbit camera: heading and pitch from drags, the distance that
// follows vertical drags, the clamps, the aiming framing and the pose.

#include "game/cameras/CameraOrbit.h"
#include "game/weapons/GunScript.h"
#include "tests/game/cameras/CameraWorld.h"

namespace bt::test {
namespace {

struct Orbit : CameraWorld {
  Object* target = nullptr;
  Object* camera = nullptr;
  CameraOrbit* orbit = nullptr;
  Orbit() {
    target = &CreateObject("Torso");
    target->SetPosition({3, 1.2f, -4});
    camera = &MakeCamera("PlayerCamera", {0, 2, 0});
    orbit = &Add<CameraOrbit>(*camera);
    orbit->Target = target;
  }
};

TEST(CameraOrbitShaping, TheDragSpeedIsShapedSoAnyDragMovesTheCamera) {
  struct Case {
    float s, shaped;
  };
  const Case cases[] = {
      {0, 0},       {0.36f, 2},  {1.9f, 2}, {2, 2},     {7, 7},     {15, 15},   {40, 15},
      {-0.36f, -3}, {-2.9f, -3}, {-3, -3},  {-12, -12}, {-20, -20}, {-36, -20},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(CameraOrbit::ShapeDragSpeed(c.s), c.shaped) << c.s;
}

TEST(CameraOrbitShaping, ClampAngleFoldsOneTurnThenClamps) {
  struct Case {
    float angle, clamped;
  };
  const Case cases[] = {{30, 30},  {-20, -20},  {-25, -20}, {95, 80},   {-370, -10},
                        {370, 10}, {-400, -20}, {440, 80},  {-730, -20}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(CameraOrbit::ClampAngle(c.angle, -20, 80), c.clamped) << c.angle;
}

TEST_F(Orbit, SceneStartTakesHeadingNinetyPitchTenAndDistanceOneAndAHalf) {
  orbit->Distance = 5;
  CameraOrbit::x = 400;
  CameraOrbit::y = -5;
  Frames(1);
  EXPECT_EQ(CameraOrbit::x, 90);
  EXPECT_EQ(CameraOrbit::y, 10);
  EXPECT_EQ(orbit->Distance, 1.5f);
}

// A vertical drag of 0.001 (× 120 × 3 = 0.36, shaped to 2) brings the camera in
// by 0.02; one of −0.001 (shaped to −3) takes it out by 0.03.
TEST_F(Orbit, AVerticalDragMovesTheCameraInOrOut) {
  struct Case {
    float vertical, distanceChange;
  };
  const Case cases[] = {{0.001f, -0.02f}, {-0.001f, 0.03f}, {0.1f, -0.15f}, {-0.1f, 0.2f}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vertical);
    Frames(1);
    orbit->Distance = 1.5f;
    orbit->PreviousY = 1000;  // any pitch counts as a change
    CameraOrbit::y = 10;
    Drag(0, c.vertical);
    Frames(1);
    Drag(0, 0);
    EXPECT_NEAR(orbit->Distance, 1.5f + c.distanceChange, 1e-5f);
    EXPECT_NEAR(CameraOrbit::y, 10 - c.vertical * 120, 1e-4f);
    EXPECT_TRUE(orbit->YisTheSame);
  }
}

TEST_F(Orbit, APitchHeldAtItsLimitLeavesTheDistanceAlone) {
  Frames(1);
  Drag(0, 1);  // looking up as far as it goes
  Frames(2);
  ASSERT_EQ(CameraOrbit::y, -20);
  const float distance = orbit->Distance;
  Frames(5);
  EXPECT_EQ(CameraOrbit::y, -20);
  EXPECT_EQ(orbit->Distance, std::max(distance, CameraOrbit::kMinDistance));
}

TEST_F(Orbit, TheDistanceIsKeptBetweenPointEightAndTwoAndAHalfFromTheNextFrame) {
  Frames(1);
  orbit->Distance = 5;
  Frames(1);
  EXPECT_EQ(orbit->Distance, 2.5f);
  orbit->Distance = 0.1f;
  Frames(1);
  EXPECT_EQ(orbit->Distance, 0.8f);
}

TEST_F(Orbit, TheHeadingGrowsWithoutWrapping) {
  Frames(1);
  Drag(1, 0);
  Frames(3);
  EXPECT_FLOAT_EQ(CameraOrbit::x, 90 + 3 * 250);
  const Quat expected = Quat::Euler(10, 90 + 750, 0);
  EXPECT_LT(Angle(camera->Rotation(), expected), 0.01f);
}

// After the frame's updates: rotation Euler(y, x, 0), position the target's
// plus that rotation of (0, Offset, −Distance), or of the aiming offset while
// the player aims.
TEST_F(Orbit, ThePoseFollowsTheTargetInEitherFraming) {
  orbit->AimOffset = 0.45f;
  for (bool aiming : {false, true, false}) {
    SCOPED_TRACE(aiming ? "aiming" : "normal");
    GunScript::IsAiming = aiming;
    target->SetPosition(target->Position() + Vec3{1, 0, 0});
    Frames(1);
    const Quat rotation = Quat::Euler(CameraOrbit::y, CameraOrbit::x, 0);
    const Vec3 offset =
        aiming ? Vec3{0.45f, 0.7f, -0.9f} : Vec3{0, orbit->Offset, -orbit->Distance};
    ExpectNear(camera->Position(), target->Position() + rotation * offset);
    EXPECT_LT(Angle(camera->Rotation(), rotation), 0.01f);
  }
}

TEST_F(Orbit, ABodyOnTheCameraStopsTurningByPhysics) {
  Add<RigidBody>(*camera).useGravity = false;
  Frames(1);
  EXPECT_TRUE(camera->GetComponent<RigidBody>()->freezeRotation);
}

TEST_F(Orbit, WithNoTargetTheCameraStaysPut) {
  orbit->Target = nullptr;
  Frames(3);
  EXPECT_EQ(camera->Position(), (Vec3{0, 2, 0}));
}

}  // namespace
}  // namespace bt::test
