#include "tests/physics/PhysicsFixture.h"

namespace bt {
namespace {

using CollisionTest = PhysicsFixture;

TEST_F(CollisionTest, ContactBeginsOnceWithItsPoints) {
  Object& ground = Ground();
  auto* groundEars = ground.AddComponent<Recorder>();
  Object& box = BodyBox("Crate", {0, 2, 0}, {1, 1, 1}, 3);
  auto* boxEars = box.AddComponent<Recorder>();
  // Lands after about half a second, then rests (and sleeps) for the rest.
  Seconds(4);

  ASSERT_EQ(boxEars->Count("hit Ground"), 1);
  ASSERT_EQ(groundEars->Count("hit Crate"), 1);
  const Collision& hit = boxEars->collisions[0];
  EXPECT_EQ(hit.collider, ground.GetComponent<BoxCollider>());
  EXPECT_EQ(hit.object, &ground);
  EXPECT_EQ(hit.rigidBody, nullptr);
  EXPECT_EQ(hit.thisCollider, box.GetComponent<BoxCollider>());
  // Bullet reports a face-down landing at several corners in one step: all of
  // them come in the one report.
  ASSERT_GE(hit.contacts.size(), 1u);
  for (const ContactPoint& p : hit.contacts) {
    EXPECT_NEAR(p.point.y, 0, 0.05f);
    EXPECT_LE(std::abs(p.point.x), 0.55f);
    EXPECT_LE(std::abs(p.point.z), 0.55f);
    EXPECT_NEAR(p.normal.y, 1, 1e-3f) << "pushes the crate up";
    EXPECT_EQ(p.thisCollider, box.GetComponent<BoxCollider>());
    EXPECT_EQ(p.otherCollider, ground.GetComponent<BoxCollider>());
  }
  // The ground meets the crate moving down at it.
  EXPECT_GT(hit.relativeVelocity.y, 4);

  const Collision& seen = groundEars->collisions[0];
  EXPECT_EQ(seen.object, &box);
  EXPECT_EQ(seen.rigidBody, box.GetComponent<RigidBody>());
  ASSERT_EQ(seen.contacts.size(), hit.contacts.size());
  EXPECT_NEAR(seen.contacts[0].normal.y, -1, 1e-3f);
  EXPECT_EQ(seen.contacts[0].thisCollider, ground.GetComponent<BoxCollider>());
}

TEST_F(CollisionTest, RestingContactSurvivesARebuild) {
  Ground();
  Object& box = BodyBox("Crate", {0, 0.5f, 0});
  auto* ears = box.AddComponent<Recorder>();
  Seconds(1);
  ASSERT_EQ(ears->Count("hit Ground"), 1);
  // A second collider rebuilds the body's shape in Bullet.
  Object& lid = scene->CreateObject("Lid", &box);
  lid.SetLocalPosition({0, 0.6f, 0});
  lid.AddComponent<BoxCollider>()->size = {1, 0.2f, 1};
  Seconds(1);
  box.GetComponent<BoxCollider>()->friction = 0.9f;
  Seconds(1);
  EXPECT_EQ(ears->Count("hit Ground"), 1);
}

TEST_F(CollisionTest, BounceMakesANewContact) {
  Ground();
  Object& ball = BodyBox("Ball", {0, 3, 0});
  ball.GetComponent<BoxCollider>()->bounciness = 1;
  auto* ears = ball.AddComponent<Recorder>();
  Seconds(3);
  EXPECT_GE(ears->Count("hit Ground"), 2);
}

TEST_F(CollisionTest, TwoBodiesMeet) {
  Object& a = BodyBox("A", {-3, 0, 0});
  Object& b = BodyBox("B", {3, 0, 0});
  for (Object* o : {&a, &b}) o->GetComponent<RigidBody>()->useGravity = false;
  a.GetComponent<RigidBody>()->SetVelocity({3, 0, 0});
  b.GetComponent<RigidBody>()->SetVelocity({-3, 0, 0});
  auto* aEars = a.AddComponent<Recorder>();
  auto* bEars = b.AddComponent<Recorder>();
  Seconds(2);
  ASSERT_EQ(aEars->Count("hit B"), 1);
  ASSERT_EQ(bEars->Count("hit A"), 1);
  EXPECT_EQ(aEars->collisions[0].rigidBody, b.GetComponent<RigidBody>());
  EXPECT_NEAR(aEars->collisions[0].contacts[0].normal.x, -1, 1e-3f);
  EXPECT_NEAR(aEars->collisions[0].relativeVelocity.x, -6, 0.5f);
  EXPECT_NEAR(aEars->collisions[0].contacts[0].point.x, 0, 0.15f);
}

TEST_F(CollisionTest, FastSmallBodyDoesNotPassThroughAWall) {
  Object& wall = StaticBox("Wall", {0, 1, 10}, {4, 4, 0.2f});
  (void)wall;
  Object& bullet = BodyBox("RealBullet(Clone)", {0, 1, 0}, {0.05f, 0.05f, 0.05f}, 0.01f);
  auto& rb = *bullet.GetComponent<RigidBody>();
  rb.useGravity = false;
  rb.SetVelocity({0, 0, 200});
  auto* ears = bullet.AddComponent<Recorder>();
  Seconds(0.5f);
  EXPECT_EQ(ears->Count("hit Wall"), 1);
  EXPECT_LT(bullet.Position().z, 10);
}

}  // namespace
}  // namespace bt
