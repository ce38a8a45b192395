// The tank barrel: elevation limits, turns a frame from the arrow keys, and
// the x part of its rotation dropped (a barrel upside down about x is kept).

#include <string>

#include "engine/services/AppConfig.h"
#include "game/vehicles/TankControls.h"
#include "tests/game/GameFixture.h"

namespace bt::test {
namespace {

struct TankTest : GameFixture {
  Object* barrel = nullptr;
  Object* point = nullptr;
  TankControls* tank = nullptr;

  TankTest() {
    NewScene();
    Object& body = CreateObject("Tank");
    barrel = &CreateObject("Barrel", &body);
    barrel->SetLocalPosition({0, 1.6f, 0});
    point = &CreateObject("RotationPoint", &body);
    point->SetLocalPosition({0, 2, 0.2f});
    tank = &Add<TankControls>(body);
    tank->Tank = &body;
    tank->Barrel = barrel;
    tank->RotationPoint = point;
  }
  float ElevationNow() const { return barrel->EulerAngles().z; }
};

struct ElevationCase {
  const char* name;
  float from;  // degrees about z
  bool up, down;
  float to;  // where the held keys leave it
};

void PrintTo(const ElevationCase& c, std::ostream* os) {
  *os << c.name;
}

class Elevation : public TankTest, public ::testing::WithParamInterface<ElevationCase> {};

TEST_P(Elevation, StopsAtItsLimits) {
  const ElevationCase& c = GetParam();
  barrel->SetRotation(Quat::Euler(0, 0, c.from));
  // Both keys go down in the same frame.
  if (c.up) Rt().Service<Input>().PushKey(Key::Up, true);
  if (c.down) Rt().Service<Input>().PushKey(Key::Down, true);
  Frames(40);
  EXPECT_NEAR(ElevationNow(), c.to, 1e-3f);
  EXPECT_EQ(barrel->LocalPosition(), (Vec3{0, 1.6f, 0})) << "turned about its own position";
}

INSTANTIATE_TEST_SUITE_P(
    TankControls, Elevation,
    ::testing::Values(
        // Up turns while the angle is 310 or more, or 30 or less: it first passes
        // 30 at 35 and stops there.
        ElevationCase{"UpFromLevel", 0, true, false, 35},
        ElevationCase{"UpFromBelow", 320, true, false, 35},
        ElevationCase{"UpFromTooLow", 300, true, false, 300},
        // Down turns while the angle is above 330, or 50 or less: 355, 350 … 330.
        ElevationCase{"DownFromLevel", 0, false, true, 330},
        ElevationCase{"DownFromAbove", 45, false, true, 330},
        ElevationCase{"DownFromTooHigh", 60, false, true, 60},
        // Both held: both turns apply while both limits allow, and cancel.
        ElevationCase{"BothHeld", 10, true, true, 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TankTest, TurnsAFrameAfterTheKeyAndInTheFrameItIsReleased) {
  KeyDown(Key::Right);  // read after the turns: no turn yet
  EXPECT_NEAR(barrel->EulerAngles().y, 0, 1e-3f);
  Frames(3);
  KeyUp(Key::Right);  // this frame still turns
  EXPECT_NEAR(barrel->EulerAngles().y, 20, 1e-3f);
  Frames(3);
  EXPECT_NEAR(barrel->EulerAngles().y, 20, 1e-3f);
  KeyDown(Key::Left);
  Frames(12);
  // No limit about the up axis: 20 - 60 degrees.
  EXPECT_NEAR(barrel->EulerAngles().y, 320, 1e-3f);
  EXPECT_EQ(tank->BarrelV3, point->Position());
}

// The arrow keys also steer the cars: turning the barrel is a test key, quiet
// in a player's window without --test-keys.
TEST_F(TankTest, TheArrowKeysTurnOnlyWithTheTestKeysOn) {
  Rt().Service<AppConfig>().testKeys = false;
  KeyDown(Key::Right);
  KeyDown(Key::Up);
  Frames(3);
  EXPECT_FALSE(tank->RotateRight);
  EXPECT_FALSE(tank->RotateUp);
  EXPECT_NEAR(barrel->EulerAngles().y, 0, 1e-3f);
  EXPECT_NEAR(ElevationNow(), 0, 1e-3f);
  KeyUp(Key::Right);
  KeyUp(Key::Up);
  Rt().Service<AppConfig>().testKeys = true;
  KeyDown(Key::Right);
  Frames(2);
  EXPECT_NEAR(barrel->EulerAngles().y, 10, 1e-3f);
}

TEST_F(TankTest, KeepsOnlyItsTurnsAboutUpAndZ) {
  barrel->SetRotation(Quat::Euler(25, 40, 0));
  Frames(1);
  const Quat q = barrel->Rotation();
  EXPECT_NEAR(q.x, 0, 1e-6f);
  EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1, 1e-5f) << "unit length";
}

TEST_F(TankTest, ABarrelUpsideDownAboutXIsLeftAsItIs) {
  // Exactly 180 degrees about x: nothing but the x part, so dropping it leaves
  // no rotation to renormalise.
  barrel->SetRotation(Quat::AngleAxis(180, Vec3::Right()));
  const Quat before = barrel->Rotation();
  KeyDown(Key::Right);
  KeyUp(Key::Right);
  const Quat after = barrel->Rotation();
  EXPECT_TRUE(after.IsFinite());
  EXPECT_TRUE(barrel->Position().IsFinite());
  // The only change is the frame's turn about the up axis.
  EXPECT_NEAR(Angle(after, Quat::AngleAxis(5, Vec3::Up()) * before), 0, 1e-2f);
}

}  // namespace
}  // namespace bt::test
