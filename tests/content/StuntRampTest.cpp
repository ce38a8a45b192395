#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "tests/content/SceneFixture.h"

namespace bt {
namespace {

// The stunt field's two ramps: the block that closes each ramp's high end stays
// under the driving surface, so a car leaves the lip (and lands on the other
// ramp) without catching on a ridge there.
TEST(StuntRamps, TheirBackStaysUnderTheDrivingSurface) {
  LoadedScene loaded = LoadScene("FreeRoam");
  ASSERT_TRUE(loaded.result.ok) << loaded.result.error;
  for (std::string ramp : {"Mission8Stunt/Ramp", "Mission8Stunt/LandingRamp"}) {
    Object* surface = loaded.scene->FindPath(ramp + "/RampSurface");
    Object* back = loaded.scene->FindPath(ramp + "/RampBack");
    ASSERT_TRUE(surface && back) << ramp;
    // The surface is the top face of a tilted box of unit size times its scale.
    Vec3 up = surface->Rotation() * Vec3::Up();
    Vec3 top = surface->Position() + up * (surface->Scale().y * 0.5f);
    Vec3 half = back->Scale() * 0.5f;
    for (float x : {-half.x, half.x}) {
      for (float z : {-half.z, half.z}) {
        Vec3 corner = back->Position() + back->Rotation() * Vec3{x, half.y, z};
        float under = top.y - (up.x * (corner.x - top.x) + up.z * (corner.z - top.z)) / up.y;
        EXPECT_LE(corner.y, under + 1e-3f)
            << ramp << ": the back's top corner at (" << corner.x << ", " << corner.z
            << ") sticks out " << corner.y - under << " m";
      }
    }
  }
}

// Mission 5's arrow turns to the stunt field's group: it stands at the take-off
// ramp, not at the world's origin while its parts stand in the field.
TEST(StuntRamps, TheGroupStandsAtTheTakeOffRamp) {
  LoadedScene loaded = LoadScene("FreeRoam");
  ASSERT_TRUE(loaded.result.ok) << loaded.result.error;
  Object* group = loaded.scene->FindPath("Mission8Stunt");
  Object* ramp = loaded.scene->FindPath("Mission8Stunt/Ramp");
  ASSERT_TRUE(group && ramp);
  const Vec3 off = ramp->Position() - group->Position();
  EXPECT_LT(std::hypot(off.x, off.z), 1.0f)
      << "the group stands " << std::hypot(off.x, off.z) << " m from the ramp";
}

}  // namespace
}  // namespace bt
