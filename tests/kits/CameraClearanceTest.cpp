// The camera kit's clearance: a camera kept out of the colliders between it and
// the point it looks at, eased back out when the way clears, and left exactly
// where its rig puts it where nothing is in the way.

#include <cmath>

#include "engine/kits/camera/CameraClearance.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "tests/physics/PhysicsFixture.h"

namespace bt {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A rig of the simplest kind: the camera 6 m behind (−z) and 2 m above the
// look point, put there before every Keep, as the game's rigs do each frame.
struct Clearance : ::testing::Test, PhysicsScene {
  Object& camera = scene->CreateObject("Camera");
  Object& followed = BodyBox("Followed", {0, 0, 0}, {2, 1, 4});
  const Vec3 look{0, 1, 0};
  const Vec3 wanted{0, 3, -6};
  CameraClearance clearance;

  Clearance() {
    camera.AddComponent<Camera>()->nearClip = 0.2f;
    followed.GetComponent<RigidBody>()->isKinematic = true;
    Frames(1);
  }
  void Frame(float dt = kFrame) {
    camera.SetPosition(wanted);
    camera.LookAt(look);
    clearance.Keep(camera, look, &followed, dt);
  }
  float Out() const { return Distance(camera.Position(), look); }
  // The camera stands on the line from the look point to where the rig wants it.
  void ExpectOnTheLine() const {
    const Vec3 along = (wanted - look).Normalized();
    const Vec3 off = camera.Position() - look;
    EXPECT_NEAR(Distance(off, along * Dot(off, along)), 0, 1e-4f);
  }
  bool NearPlaneClear() const {
    return !CameraClearance::NearPlaneBlocker(*camera.GetComponent<Camera>(),
                                              {followed.GetComponent<RigidBody>()});
  }
};

TEST_F(Clearance, InTheOpenTheRigsPoseStandsExactly) {
  StaticBox("Beside", {5, 2, -3}, {1, 4, 1});      // near, but not in the way
  StaticBox("Zone", {0, 2, -3}, {3, 3, 1}, true);  // a trigger is in the way
  // The followed thing's own body, here a part of it behind the look point.
  Object& boot = followed.GetScene().CreateObject("Boot");
  boot.SetParent(&followed);
  boot.SetPosition({0, 1.5f, -2.5f});
  boot.AddComponent<BoxCollider>()->size = {2, 1, 1};
  for (int i = 0; i < 10; ++i) {
    Frame();
    ASSERT_EQ(camera.Position(), wanted) << "frame " << i;
    EXPECT_EQ(clearance.RulePosition(camera), wanted);
  }
}

TEST_F(Clearance, AWallComesInAtOnceAndTheCameraStopsJustBeforeIt) {
  Frame();
  // A wall across the line, its near face 3 m behind the look point.
  StaticBox("Wall", {0, 2, -3.5f}, {6, 6, 1});
  Frame();
  const float reach = CameraClearance::NearPlaneReach(*camera.GetComponent<Camera>());
  ExpectOnTheLine();
  EXPECT_TRUE(NearPlaneClear());
  // The sphere round the near plane stops a skin short of the face (z = −3).
  const float skinAlongZ = CameraClearance::kSkin * 6 / Distance(wanted, look);
  EXPECT_NEAR(camera.Position().z, -3 + reach + skinAlongZ, 1e-3f);
  EXPECT_EQ(clearance.RulePosition(camera), wanted);
  // Something else moves the camera: that is where its rig's rules stand now.
  camera.SetPosition({1, 1, 1});
  EXPECT_EQ(clearance.RulePosition(camera), (Vec3{1, 1, 1}));
}

TEST_F(Clearance, WhenTheWayClearsItEasesOutToTheRigsPose) {
  Object& wall = StaticBox("Wall", {0, 2, -3.5f}, {6, 6, 1});
  Frame();
  const float in = Out();
  wall.SetActive(false);
  Frame();
  const float first = Out();
  EXPECT_GT(first, in + CameraClearance::kEaseSpeed * kFrame * 0.99f);
  EXPECT_LT(first, Distance(wanted, look) - 0.5f) << "eases, does not jump";
  float last = first;
  int frames = 1;
  while (camera.Position() != wanted && frames < 600) {
    Frame();
    ++frames;
    ExpectOnTheLine();
    EXPECT_GE(Out(), last);
    last = Out();
  }
  EXPECT_EQ(camera.Position(), wanted);
  EXPECT_LT(frames, 120) << "out within two seconds";
  // Held (a paused game's frame time is 0), it does not move out at all.
  wall.SetActive(true);
  Frame();
  const float held = Out();
  wall.SetActive(false);
  Frame(0);
  EXPECT_EQ(Out(), held);
}

// A passer-by pressed against the look point is not met by the cast (it starts
// in touch): the camera does not stay inside it, it goes out past it.
TEST_F(Clearance, ACameraPulledInIsNotLeftInsideSomethingAtTheLookPoint) {
  Object& wall = StaticBox("Wall", {0, 2, -2}, {6, 6, 1});
  Frame();
  ASSERT_LT(Out(), 1.3f);
  wall.SetActive(false);
  // It holds the look point and the next step out.
  Object& passer = scene->CreateObject("Passer");
  passer.SetPosition({0, 1, -1});
  passer.AddComponent<SphereCollider>()->radius = 0.8f;
  Frame();
  EXPECT_TRUE(NearPlaneClear());
  EXPECT_EQ(camera.Position(), wanted);
}

// The reach is the distance to the near plane's corners, as the camera's own
// projection puts them, at any field of view and near plane.
TEST_F(Clearance, TheReachIsTheDistanceToTheNearPlanesCorners) {
  Camera& view = *camera.GetComponent<Camera>();
  struct Case {
    float fov, nearClip;
  };
  const Case cases[] = {{60, 0.2f}, {60, 0.3f}, {90, 0.1f}, {30, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fov);
    view.fieldOfView = c.fov;
    view.nearClip = c.nearClip;
    const Vec2 corners[] = {{0, 0},
                            {float(view.PixelWidth()), 0},
                            {0, float(view.PixelHeight())},
                            {float(view.PixelWidth()), float(view.PixelHeight())}};
    for (Vec2 corner : corners) {
      const Camera::Ray ray = view.ScreenPointToRay(corner);
      EXPECT_NEAR(Distance(ray.origin, camera.Position()), CameraClearance::NearPlaneReach(view),
                  1e-4f);
    }
  }
}

}  // namespace
}  // namespace bt
