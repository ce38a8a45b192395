// Pedestrians: the walk, the quarter turns at the markers, falling when hit,
// and the removal once the player is far from where they lie.

#include <string>

#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "game/city/CharacterWalkAnimation.h"
#include "tests/game/city/CityWorld.h"

namespace bt::test {
namespace {

// Every test starts with a "PlayerTransform" object already in the scene, because a walker looks
// up its Player as it starts and measures its distance to it once it is down. The constructor
// leaves it at the origin, so a test that cares about the 15 m limit moves it first.
struct Pedestrians : CityWorld {
  Object* player = nullptr;
  Pedestrians() { player = &CreateObject("PlayerTransform"); }

  // A thin trigger slab across the pavement.
  Object& Marker(const std::string& name, Vec3 at) {
    Object& m = CreateObject(name);
    // Raised by 1 m, the 2 m high box stands on the ground at `at` and meets a walker at any
    // height of its body.
    m.SetPosition(at + Vec3{0, 1, 0});
    auto& box = Add<BoxCollider>(m);
    box.isTrigger = true;
    box.size = {1, 2, 0.2f};
    return m;
  }
  // Down means all five together: the timer runs, the body may topple, the clip player is off, and
  // both the pace and the animation speed are zero.
  static bool IsDown(Object& walker) {
    return Walk(walker).StartHitTimer && !Body(walker).freezeRotation &&
           !walker.GetComponent<ClipPlayer>()->Enabled() && Walk(walker).MovingForce == 0 &&
           Walk(walker).AnimationSpeed == 0;
  }
};

TEST_F(Pedestrians, AWalkerGoesStraightAheadAtItsPace) {
  Object& walker = MakeWalker({0, 0, 0}, 90, 1.2f);
  Walk(walker).AnimationSpeed = 0.8f;
  Frames(1);
  EXPECT_EQ(Walk(walker).Player.Get(), player);
  EXPECT_EQ(Walk(walker).Character.Get(), &walker);
  EXPECT_EQ(Walk(walker).CharacterMoveAnimation.Get(), walker.GetComponent<ClipPlayer>());
  EXPECT_FLOAT_EQ(walker.GetComponent<ClipPlayer>()->Speed("Animation"), 0.8f);
  // With the frame above this makes 60 frames, one second at 60 per second. Heading 90 turns
  // forward to +x, so the whole 1.2 m shows up in x.
  Frames(59);
  EXPECT_NEAR(walker.Position().x, 1.2f, 1e-3f) << "1.2 m in one second, along its own forward";
  EXPECT_NEAR(walker.Position().z, 0, 1e-3f);
}

TEST_F(Pedestrians, TurnMarkersTurnAQuarterEachWay) {
  struct Case {
    const char* marker;
    float heading;  // after the turn, starting north (0)
    Vec3 along;     // the way it walks on
  };
  // Heading 0 looks along +z. A left turn from there reads 270, not -90, since the angles are
  // reported from 0 to 360.
  const Case cases[] = {{"TurnRight", 90, {1, 0, 0}}, {"TurnLeft", 270, {-1, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marker);
    NewScene();
    // The new scene needs its own player object; `player` still refers to the one from the
    // constructor and is not used here.
    CreateObject("PlayerTransform");
    Object& walker = MakeWalker({0, 0, 0}, 0, 1.2f);
    Marker(c.marker, {0, 0, 2});
    // At 1.2 m/s the slab 2 m ahead is reached after about 1.6 s, so the turn is over well before
    // the heading is read.
    Seconds(3);
    EXPECT_NEAR(walker.EulerAngles().y, c.heading, 0.01f);
    const Vec3 from = walker.Position();
    Seconds(1);
    const Vec3 step = walker.Position() - from;
    EXPECT_NEAR(step.x, c.along.x * 1.2f, 0.01f);
    EXPECT_NEAR(step.z, 0, 0.01f) << "walks on along the new heading";
  }
}

TEST_F(Pedestrians, AnyOtherTriggerIsWalkedThrough) {
  Object& walker = MakeWalker({0, 0, 0}, 0, 1.2f);
  Marker("EnterArea", {0, 0, 2});
  Seconds(3);
  EXPECT_NEAR(walker.EulerAngles().y, 0, 0.01f);
  EXPECT_FALSE(Walk(walker).StartHitTimer);
}

// HitTimer starts at 0, so the first removal test comes with the first frame
// step after the fall (for a knock-down request, the step that takes it);
// while the player is within 15 m it comes again every 5 s.
TEST_F(Pedestrians, AWalkerKnockedDownFarFromThePlayerGoesAtOnce) {
  player->SetPosition({20, 0, 0});
  // A pace of 0 keeps the walker at the origin, so its distance to the player stays at 20 m,
  // beyond the 15 m limit.
  MakeWalker({0, 0, 0}, 0, 0);
  Frames(1);
  CharacterWalkAnimation::PedestrianHit = true;
  Frames(1);
  EXPECT_FALSE(Exists("Audience"));
  EXPECT_FALSE(CharacterWalkAnimation::PedestrianHit) << "the request is taken";
}

TEST_F(Pedestrians, AWalkerDownNearThePlayerStaysAndIsTestedEveryFiveSeconds) {
  player->SetPosition({10, 0, 0});
  Object& walker = MakeWalker({0, 0, 0}, 0, 0);
  Frames(1);
  CharacterWalkAnimation::PedestrianHit = true;
  Frames(1);
  ASSERT_TRUE(IsDown(walker));
  EXPECT_FALSE(CharacterWalkAnimation::PedestrianHit);
  EXPECT_NEAR(Walk(walker).HitTimer, 5, 1e-4f) << "tested once, the player is near";
  // Tests fall due about 5 s and 10 s into this wait and both find the player 10 m away, which
  // leaves roughly 3 s on the timer.
  Seconds(12);
  ASSERT_TRUE(Exists("Audience")) << "while the player stays near";

  const float left = Walk(walker).HitTimer;
  player->SetPosition({40, 0, 0});
  Seconds(left - 0.1f);
  EXPECT_TRUE(Exists("Audience")) << "no test before the interval is up";
  Seconds(0.2f);
  EXPECT_FALSE(Exists("Audience"));
}

TEST_F(Pedestrians, OneKnockDownRequestTakesOnlyTheFirstWalker) {
  // The walkers are 5 m and 2 m from the player, so neither is removed and both references stay
  // valid for the checks.
  player->SetPosition({5, 0, 0});
  Object& first = MakeWalker({0, 0, 0}, 0, 0);
  Object& second = MakeWalker({3, 0, 0}, 0, 0);
  Frames(1);
  CharacterWalkAnimation::PedestrianHit = true;
  Frames(1);
  EXPECT_TRUE(IsDown(first));
  EXPECT_FALSE(Walk(second).StartHitTimer);
  EXPECT_TRUE(Body(second).freezeRotation);
}

TEST_F(Pedestrians, WalkingIntoABuildingKnocksAWalkerDownWithoutAThrow) {
  Object& walker = MakeWalker({0, 0, 0}, 0, 1.2f);
  Object& wall = CreateObject("Building");
  wall.SetLayer(Layers::Index("Building"));
  wall.SetPosition({0, 1, 2});
  Add<BoxCollider>(wall).size = {4, 2, 0.5f};
  // The wall's near face is at 1.75 m, reached within 1.5 s. The walker falls close to the player
  // at the origin, so it is still there to be checked.
  Seconds(3);
  EXPECT_TRUE(IsDown(walker));
  EXPECT_LT(Body(walker).Velocity().Length(), 0.5f) << "it falls where it stands";
}

// A bullet throws a walker much harder (30 N at 50 m up) than a missile does
// (5 N at 10 m up); both knock it down.
TEST_F(Pedestrians, ABulletThrowsHarderThanAMissile) {
  player->SetPosition({10, 0, 0});  // near both: they stay where they fell
  Object& shot = MakeWalker({0, 0, 0}, 0, 0);
  Object& blasted = MakeWalker({20, 0, 0}, 0, 0);
  Object& bullet = CreateObject("RealBullet(Clone)");
  bullet.SetTag("Bullet");
  bullet.SetPosition({0, 1, -3});
  auto& bulletBody = Add<RigidBody>(bullet);
  bulletBody.useGravity = false;
  bulletBody.mass = 1;
  Add<BoxCollider>(bullet).size = {0.1f, 0.1f, 0.5f};
  Object& missile = CreateObject("Missile R(Clone)");
  missile.SetPosition({20, 1, -3});
  auto& missileBody = Add<RigidBody>(missile);
  missileBody.useGravity = false;
  // As a trigger the missile pushes nothing by contact, while the bullet is solid.
  Add<BoxCollider>(missile).isTrigger = true;
  Frames(1);
  bulletBody.SetVelocity({0, 0, 30});
  missileBody.SetVelocity({0, 0, 30});
  // At 30 m/s each covers 0.5 m a frame, 6 m in all, enough to cross the 3 m to its walker.
  Frames(12);
  EXPECT_TRUE(Walk(shot).StartHitTimer);
  EXPECT_FALSE(Body(shot).freezeRotation);
  EXPECT_TRUE(Walk(blasted).StartHitTimer);
  EXPECT_FALSE(Body(blasted).freezeRotation);
  // The forces differ by 30 / 5 = 6 times, so asking for 3 leaves a margin for the physics.
  EXPECT_GT(Body(shot).AngularVelocity().Length(), 3 * Body(blasted).AngularVelocity().Length());
}

TEST_F(Pedestrians, AWalkerWithoutItsWalkClipSaysSoAndStands) {
  // Built by hand, because MakeWalker supplies the clip player that has to be absent here.
  Object& walker = CreateObject("Audience");
  Add<RigidBody>(walker).useGravity = false;
  Add<CapsuleCollider>(walker);
  Add<CharacterWalkAnimation>(walker).MovingForce = 1.2f;
  Seconds(1);
  EXPECT_FALSE(Walk(walker).Enabled());
  // Had it walked, one second at 1.2 would have moved it 1.2 m. With gravity off it does not drop
  // either, so the position can be compared exactly.
  EXPECT_EQ(walker.Position(), Vec3::Zero());
  EXPECT_EQ(LogCount("CharacterWalkAnimation on \"Audience\": no ClipPlayer"), 1);
}

}  // namespace
}  // namespace bt::test
