#include <cmath>

#include "engine/physics/CapsuleCollider.h"
#include "tests/physics/PhysicsFixture.h"

namespace bt {
namespace {

using SphereCastTest = PhysicsFixture;

// One shape per lane along x, 20 m apart, so that a cast down a lane meets only
// that lane's shape.
struct Lanes {
  Object* box = nullptr;      // 2 m cube at the origin
  Object* sphere = nullptr;   // radius 1 at x 20
  Object* capsule = nullptr;  // upright, radius 0.5, 3 m tall, at x 40
  Object* zone = nullptr;     // a 2 m trigger cube at x 60
  Object* body = nullptr;     // a 2 m cube with a body at x 80
};

Lanes Build(PhysicsScene& f) {
  Lanes s;
  s.box = &f.StaticBox("Box", {0, 0, 0}, {2, 2, 2});
  s.sphere = &f.scene->CreateObject("Sphere");
  s.sphere->SetPosition({20, 0, 0});
  s.sphere->AddComponent<SphereCollider>()->radius = 1;
  s.capsule = &f.scene->CreateObject("Capsule");
  s.capsule->SetPosition({40, 0, 0});
  auto* capsule = s.capsule->AddComponent<CapsuleCollider>();
  capsule->radius = 0.5f;
  capsule->height = 3;
  s.zone = &f.StaticBox("Zone", {60, 0, 0}, {2, 2, 2}, true);
  s.body = &f.BodyBox("Body", {80, 0, 0}, {2, 2, 2});
  s.body->GetComponent<RigidBody>()->isKinematic = true;
  return s;
}

// Where a sphere of radius 0.5 moving along +z from z = -5 first touches the
// box's edge or corner: its centre is 0.5 from it.
float Touching(float sideways2) {
  return 5 - 1 - std::sqrt(0.25f - sideways2);
}

TEST_F(SphereCastTest, MeetsFacesRoundedEdgesAndCornersSpheresAndCapsules) {
  Lanes s = Build(*this);
  Frames(2);
  const Vec3 along{0, 0, 1};
  struct Case {
    const char* name;
    Vec3 origin;
    float radius;
    Object* expected;
    float distance;
    Vec3 normal;
  };
  const Case cases[] = {
      {"face", {0, 0, -5}, 0.5f, s.box, 3.5f, {0, 0, -1}},
      {"radius 0 is a ray", {0, 0, -5}, 0, s.box, 4, {0, 0, -1}},
      {"grazing the face's edge", {1.4f, 0, -5}, 0.5f, s.box, Touching(0.16f), {0.4f, 0, -0.3f}},
      {"past the edge", {1.6f, 0, -5}, 0.5f, nullptr, 0, {}},
      {"onto a corner", {1.3f, 1.3f, -5}, 0.5f, s.box, Touching(0.18f), {0.3f, 0.3f, -0.26458f}},
      // Within the box grown by 0.5 on every side, but the corner is 0.57 away.
      {"past a corner", {1.4f, 1.4f, -5}, 0.5f, nullptr, 0, {}},
      {"sphere", {20, 0, -5}, 0.5f, s.sphere, 3.5f, {0, 0, -1}},
      {"capsule side", {40, 0, -5}, 0.25f, s.capsule, 4.25f, {0, 0, -1}},
      {"over the capsule", {40, 2.3f, -5}, 0.25f, nullptr, 0, {}},
      // 0.3 above the cap's centre (1 up): the centres are 0.5 + 0.5 apart on touching.
      {"capsule's cap", {40, 1.3f, -5}, 0.5f, s.capsule, 5 - std::sqrt(0.91f), {0, 0.3f, -0.9539f}},
      {"a trigger does not count", {60, 0, -5}, 0.5f, nullptr, 0, {}},
      {"a body", {80, 0, -5}, 0.5f, s.body, 3.5f, {0, 0, -1}},
      {"starting in touch: not met", {0, 0, -1.4f}, 0.5f, nullptr, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    const bool got = Physics::SphereCast(*scene, c.origin, c.radius, along, 20, hit);
    EXPECT_EQ(got, c.expected != nullptr);
    EXPECT_EQ(hit.object, c.expected);
    if (!c.expected) continue;
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(Distance(hit.normal, c.normal.Normalized()), 0, 1e-3f);
    // The point touched is on the sphere, along the normal from its centre.
    const Vec3 centre = c.origin + along * hit.distance;
    EXPECT_NEAR(Distance(hit.point, centre - hit.normal * c.radius), 0, 1e-4f);
  }
}

TEST_F(SphereCastTest, TriggersWhenAskedAndNotTheIgnoredBody) {
  Lanes s = Build(*this);
  Frames(2);
  RaycastHit hit;
  ASSERT_TRUE(
      Physics::SphereCast(*scene, {60, 0, -5}, 0.5f, {0, 0, 1}, 20, hit, Layers::kAll, true));
  EXPECT_EQ(hit.object, s.zone);
  EXPECT_FALSE(Physics::SphereCast(*scene, {80, 0, -5}, 0.5f, {0, 0, 1}, 20, hit, Layers::kAll,
                                   false, s.body->GetComponent<RigidBody>()));
  // Too short to reach, and a radius that is no radius.
  EXPECT_FALSE(Physics::SphereCast(*scene, {0, 0, -5}, 0.5f, {0, 0, 1}, 3.4f, hit));
  EXPECT_FALSE(Physics::SphereCast(*scene, {0, 0, -5}, -1, {0, 0, 1}, 20, hit));
  EXPECT_FALSE(Physics::SphereCast(*scene, {0, 0, -5}, NAN, {0, 0, 1}, 20, hit));
}

TEST_F(SphereCastTest, OverlapFindsWhatIsWithinTheRadiusRoundedAtCorners) {
  Lanes s = Build(*this);
  Frames(2);
  struct Case {
    const char* name;
    Vec3 centre;
    float radius;
    bool triggers;
    Object* expected;
  };
  const Case cases[] = {
      {"near a face", {0, 0, -1.4f}, 0.5f, false, s.box},
      {"short of a face", {0, 0, -1.6f}, 0.5f, false, nullptr},
      {"inside", {0, 0, 0}, 0.1f, false, s.box},
      {"beside a corner, out of reach", {1.4f, 1.4f, -1.4f}, 0.5f, false, nullptr},
      {"near a corner", {1.2f, 1.2f, -1.2f}, 0.5f, false, s.box},
      {"sphere", {20, 0, 1.4f}, 0.5f, false, s.sphere},
      {"capsule", {40, 1.9f, 0}, 0.5f, false, s.capsule},
      {"over the capsule", {40, 2.1f, 0}, 0.5f, false, nullptr},
      {"trigger not asked", {60, 0, 0}, 0.5f, false, nullptr},
      {"trigger asked", {60, 0, 0}, 0.5f, true, s.zone},
      {"body", {80, 1.2f, 0}, 0.5f, false, s.body},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Collider*> found;
    Physics::OverlapSphere(*scene, c.centre, c.radius, found, Layers::kAll, c.triggers);
    if (!c.expected) {
      EXPECT_TRUE(found.empty());
      continue;
    }
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(&found[0]->GetObject(), c.expected);
  }
}

}  // namespace
}  // namespace bt
