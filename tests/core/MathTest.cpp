#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "tests/core/CoreTestSupport.h"

namespace bt {
namespace {

using test::Near;
using test::SameRotation;

struct EulerTurn {
  Vec3 euler;
  Vec3 from;
  Vec3 to;
};

void PrintTo(const EulerTurn& c, std::ostream* os) {
  *os << "Euler";
  PrintTo(c.euler, os);
  *os << " turns ";
  PrintTo(c.from, os);
}

class EulerTurns : public ::testing::TestWithParam<EulerTurn> {};

// Heading turns clockwise seen from above, pitch turns the nose down, and the
// axes apply z first, then x, then y (the mixed cases tell the orders apart).
TEST_P(EulerTurns, TurnsDirection) {
  const EulerTurn& c = GetParam();
  EXPECT_TRUE(Near(Quat::Euler(c.euler) * c.from, c.to));
}

INSTANTIATE_TEST_SUITE_P(
    Math, EulerTurns,
    ::testing::Values(EulerTurn{{0, 90, 0}, Vec3::Forward(), Vec3::Right()},
                      EulerTurn{{0, -90, 0}, Vec3::Forward(), -Vec3::Right()},
                      EulerTurn{{0, 180, 0}, Vec3::Forward(), -Vec3::Forward()},
                      EulerTurn{{90, 0, 0}, Vec3::Forward(), -Vec3::Up()},
                      EulerTurn{{-90, 0, 0}, Vec3::Forward(), Vec3::Up()},
                      EulerTurn{{0, 0, 90}, Vec3::Right(), Vec3::Up()},
                      EulerTurn{{0, 0, 90}, Vec3::Forward(), Vec3::Forward()},
                      // z before y: the roll moves up to -x, then the heading to +z.
                      EulerTurn{{0, 90, 90}, Vec3::Up(), Vec3::Forward()},
                      // x before y: right stays right under the pitch, then heads to -z.
                      EulerTurn{{90, 90, 0}, Vec3::Right(), -Vec3::Forward()},
                      // z before x: the roll moves right to up, the pitch then to +z.
                      EulerTurn{{90, 0, 90}, Vec3::Right(), Vec3::Forward()}));

class EulerRoundTrip : public ::testing::TestWithParam<Vec3> {};

// EulerAngles() gives back angles that make the same rotation, each in [0, 360).
TEST_P(EulerRoundTrip, SameRotationBack) {
  Quat q = Quat::Euler(GetParam());
  Vec3 back = q.EulerAngles();
  for (float a : {back.x, back.y, back.z}) {
    EXPECT_GE(a, 0.0f);
    EXPECT_LT(a, 360.0f);
  }
  EXPECT_TRUE(SameRotation(Quat::Euler(back), q, 0.05f))
      << "angles back: " << back.x << ", " << back.y << ", " << back.z;
}

INSTANTIATE_TEST_SUITE_P(Math, EulerRoundTrip,
                         ::testing::Values(Vec3{0, 0, 0}, Vec3{30, 45, 60}, Vec3{-30, 200, 10},
                                           Vec3{120, 0, 0}, Vec3{10, -170, 350}, Vec3{89, 30, 20},
                                           Vec3{90, 30, 20}, Vec3{-90, 30, 20}, Vec3{270, 400, -20},
                                           Vec3{89.9f, 10, 5}));

TEST(Math, EulerAnglesGivesTheSameNumbersAwayFromTheLimits) {
  Vec3 back = Quat::Euler(30, 45, 60).EulerAngles();
  EXPECT_TRUE(Near(back, {30, 45, 60}, 1e-3f));
  back = Quat::Euler(-30, -45, 0).EulerAngles();
  EXPECT_TRUE(Near(back, {330, 315, 0}, 1e-3f));
}

TEST(Math, LookRotationFacesForwardWithUpAsClose) {
  struct Case {
    Vec3 forward, up, expectUp;
  };
  for (const Case& c :
       {Case{{0, 0, 1}, {0, 1, 0}, {0, 1, 0}}, Case{{1, 0, 0}, {0, 1, 0}, {0, 1, 0}},
        Case{{0, 0, -3}, {0, 1, 0}, {0, 1, 0}}, Case{{0, 0, 1}, {1, 0, 0}, {1, 0, 0}},
        // Up tilted toward forward: the nearest up square to forward.
        Case{{0, 0, 1}, {0, 1, 1}, {0, 1, 0}},
        Case{{1, 1, 0}, {0, 1, 0}, Vec3{-1, 1, 0}.Normalized()}}) {
    Quat q = Quat::LookRotation(c.forward, c.up);
    EXPECT_TRUE(Near(q * Vec3::Forward(), c.forward.Normalized()));
    EXPECT_TRUE(Near(q * Vec3::Up(), c.expectUp));
  }
  // Looking straight along the up vector still gives a finite rotation facing there.
  Quat straightUp = Quat::LookRotation(Vec3::Up(), Vec3::Up());
  EXPECT_TRUE(straightUp.IsFinite());
  EXPECT_TRUE(Near(straightUp * Vec3::Forward(), Vec3::Up()));
  EXPECT_TRUE(SameRotation(Quat::LookRotation(Vec3::Zero()), Quat::Identity()));
}

TEST(Math, FromToTurnsOneDirectionOntoAnother) {
  struct Case {
    Vec3 from, to;
  };
  for (const Case& c :
       {Case{{1, 0, 0}, {0, 0, 1}}, Case{{0, 2, 0}, {3, 0, 0}}, Case{{0, 0, 1}, {0, 0, -1}},
        Case{{1, 0, 0}, {-1, 0, 0}}, Case{{1, 2, 3}, {1, 2, 3}}}) {
    EXPECT_TRUE(Near(Quat::FromTo(c.from, c.to) * c.from.Normalized(), c.to.Normalized()));
  }
}

TEST(Math, SlerpAndAngleBetweenRotations) {
  Quat a = Quat::Euler(0, 10, 0), b = Quat::Euler(0, 100, 0);
  EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 0), a));
  EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 1), b));
  // Headings in degrees: from 10 to 350 the shorter arc runs back through 0, not on
  // through 180 (the two quaternions point into opposite halves).
  struct Case {
    float from, to, t, expected;
  };
  for (const Case& c : {Case{10, 100, 0.5f, 55}, Case{10, 350, 0.5f, 0}, Case{10, 350, 0.25f, 5},
                        Case{350, 10, 0.75f, 5}}) {
    EXPECT_TRUE(SameRotation(Quat::Slerp(Quat::Euler(0, c.from, 0), Quat::Euler(0, c.to, 0), c.t),
                             Quat::Euler(0, c.expected, 0)))
        << c.from << " -> " << c.to << " at " << c.t;
  }
  EXPECT_NEAR(Angle(a, b), 90, 1e-3);
  // The same rotation written with the opposite sign is no angle at all.
  EXPECT_NEAR(Angle(b, Quat{-b.x, -b.y, -b.z, -b.w}), 0, 1e-2);
  Quat q = Quat::Euler(20, 30, 40);
  EXPECT_TRUE(SameRotation(q * q.Inverse(), Quat::Identity()));
}

TEST(Math, AngleHelpers) {
  struct Case {
    float a, b, delta;
  };
  for (const Case& c : {Case{0, 90, 90}, Case{10, 350, -20}, Case{350, 10, 20}, Case{0, 180, 180},
                        Case{0, -180, 180}, Case{720, 30, 30}, Case{-90, 90, 180}}) {
    EXPECT_NEAR(DeltaAngle(c.a, c.b), c.delta, 1e-4) << c.a << " -> " << c.b;
  }
  for (auto [in, out] : {std::pair{-30.0f, 330.0f},
                         {360.0f, 0.0f},
                         {725.0f, 5.0f},
                         {-0.00001f, 0.0f},
                         {359.5f, 359.5f}}) {
    float r = Repeat360(in);
    EXPECT_GE(r, 0.0f);
    EXPECT_LT(r, 360.0f);
    EXPECT_NEAR(r, out, 1e-3) << in;
  }
  EXPECT_NEAR(LerpAngle(350, 10, 0.5f), 360, 1e-3);  // through north, not back round
  EXPECT_FLOAT_EQ(MoveTowards(0, 10, 3), 3);
  EXPECT_FLOAT_EQ(MoveTowards(0, -10, 3), -3);
  EXPECT_FLOAT_EQ(MoveTowards(9, 10, 3), 10);
  EXPECT_FLOAT_EQ(Lerp(2, 4, 2), 4);  // t is clamped
  EXPECT_FLOAT_EQ(Lerp(2, 4, -1), 2);
  EXPECT_NEAR(Angle(Vec3::Forward(), Vec3::Right()), 90, 1e-4);
  EXPECT_NEAR(Angle(Vec3::Forward(), Vec3{0, 0, -5}), 180, 1e-3);
  EXPECT_FLOAT_EQ(Angle(Vec3::Zero(), Vec3::Forward()), 0);
  EXPECT_EQ(Vec3::Zero().Normalized(), Vec3::Zero());
}

}  // namespace
}  // namespace bt
