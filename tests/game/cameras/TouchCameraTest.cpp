// The orthographic touch camera: one finger pans, two pan, turn and zoom about
// the point between them. Touches count y down from the top of the screen; the
// camera's view is checked the same way, through WorldToScreenPoint.

#include <cmath>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSurface.h"
#include "game/cameras/TouchCamera.h"
#include "tests/game/cameras/CameraWorld.h"

namespace bt::test {
namespace {

struct TouchView : CameraWorld {
  Object* cameraObject = nullptr;
  Camera* camera = nullptr;
  TouchView() {
    // 1000 pixels high, so a pixel is 0.01 m at orthographic size 5.
    Rt().Service<RenderSurface>() = RenderSurface{1600, 1000};
    cameraObject = &CreateObject("TouchCameraRig");
    camera = &Add<Camera>(*cameraObject);
    camera->orthographic = true;
    camera->orthographicSize = 5;
    Add<TouchCamera>(*cameraObject);
    Frames(1);
  }

  void Finger(int id, TouchPhase phase, Vec2 at) { Touch(id, phase, at); }
  // The screen point (y down) where a world point is seen.
  Vec2 Seen(Vec3 world) const {
    const Vec3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  // The world point seen at a screen point, on the plane 10 m in front.
  Vec3 Under(Vec2 screen) const {
    const Camera::Ray ray = camera->ScreenPointToRay(screen);
    return ray.origin + ray.direction * (10 - camera->nearClip);
  }
  static void ExpectSeenAt(Vec2 seen, Vec2 finger) {
    EXPECT_NEAR(seen.x, finger.x, 0.05f);
    EXPECT_NEAR(seen.y, finger.y, 0.05f);
  }
};

TEST_F(TouchView, OneFingerPansTheViewUnderTheFinger) {
  Finger(0, TouchPhase::Began, {800, 500});
  Frames(1);
  EXPECT_EQ(cameraObject->Position(), Vec3::Zero()) << "the first frame only takes the finger";
  const Vec3 grabbed = Under({800, 500});

  Finger(0, TouchPhase::Moved, {900, 500});
  Frames(1);
  // 100 px on a 1000 px screen at size 5: 1 m, against the finger.
  ExpectNear(cameraObject->Position(), {-1, 0, 0});
  ExpectSeenAt(Seen(grabbed), {900, 500});

  Finger(0, TouchPhase::Moved, {900, 600});  // 100 px down the screen
  Frames(1);
  ExpectNear(cameraObject->Position(), {-1, 1, 0});
  ExpectSeenAt(Seen(grabbed), {900, 600});
}

TEST_F(TouchView, FingersMovingApartToTwiceTheirDistanceHalveTheSize) {
  Finger(0, TouchPhase::Began, {700, 500});
  Finger(1, TouchPhase::Began, {900, 500});
  Frames(1);
  Frames(1);
  const Vec3 a = Under({700, 500}), b = Under({900, 500});
  Finger(0, TouchPhase::Moved, {600, 500});
  Finger(1, TouchPhase::Moved, {1000, 500});
  Frames(1);
  EXPECT_NEAR(camera->orthographicSize, 2.5f, 1e-4f);
  ExpectSeenAt(Seen(a), {600, 500});
  ExpectSeenAt(Seen(b), {1000, 500});
}

// Turning, pinching and moving both fingers at once: the points that were
// under the fingers stay under them.
TEST_F(TouchView, TwoFingersTurnZoomAndPanAboutThePointBetweenThem) {
  struct Step {
    Vec2 a, b;
  };
  const std::vector<Step> steps = {
      {{600, 400}, {1000, 600}},
      {{650, 380}, {980, 700}},   // turned and closer
      {{500, 300}, {1100, 750}},  // apart and moved
      {{900, 300}, {700, 800}},   // turned past a quarter turn
  };
  Finger(0, TouchPhase::Began, steps[0].a);
  Finger(1, TouchPhase::Began, steps[0].b);
  Frames(1);
  for (size_t i = 1; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    const Vec3 a = Under(steps[i - 1].a), b = Under(steps[i - 1].b);
    const float before = camera->orthographicSize;
    Finger(0, TouchPhase::Moved, steps[i].a);
    Finger(1, TouchPhase::Moved, steps[i].b);
    Frames(1);
    ExpectSeenAt(Seen(a), steps[i].a);
    ExpectSeenAt(Seen(b), steps[i].b);
    const float oldDistance = (steps[i - 1].a - steps[i - 1].b).Length();
    const float newDistance = (steps[i].a - steps[i].b).Length();
    EXPECT_NEAR(camera->orthographicSize, before * oldDistance / newDistance, 1e-4f);
  }
}

TEST_F(TouchView, LiftingOneOfTwoFingersDoesNotJumpTheView) {
  Finger(0, TouchPhase::Began, {700, 500});
  Finger(1, TouchPhase::Began, {900, 500});
  Frames(2);
  Finger(1, TouchPhase::Ended, {900, 500});
  Frames(1);
  const Vec3 pose = cameraObject->Position();
  const float size = camera->orthographicSize;
  Finger(0, TouchPhase::Moved, {720, 510});
  Frames(1);
  EXPECT_EQ(cameraObject->Position(), pose) << "the first frame with one finger only re-seeds";
  const Vec3 grabbed = Under({720, 510});
  Finger(0, TouchPhase::Moved, {780, 530});
  Frames(1);
  ExpectSeenAt(Seen(grabbed), {780, 530});
  EXPECT_EQ(camera->orthographicSize, size);
}

// Two fingers on one spot have no angle and no distance: that frame neither
// turns nor zooms (the size would become infinite or zero), it only pans.
TEST_F(TouchView, TwoFingersOnOneSpotNeitherTurnNorZoom) {
  Finger(0, TouchPhase::Began, {800, 500});
  Finger(1, TouchPhase::Began, {800, 500});
  Frames(1);
  Finger(0, TouchPhase::Moved, {850, 520});
  Finger(1, TouchPhase::Moved, {850, 520});
  Frames(1);
  EXPECT_EQ(camera->orthographicSize, 5);
  EXPECT_TRUE(cameraObject->Rotation().IsFinite());
  EXPECT_LT(Angle(cameraObject->Rotation(), Quat::Identity()), 1e-3f);
  // The middle moved 50 px right and 20 px down.
  ExpectNear(cameraObject->Position(), {-0.5f, 0.2f, 0});

  // From one spot apart again: still no old distance to compare with.
  Finger(1, TouchPhase::Moved, {1050, 520});
  Frames(1);
  EXPECT_EQ(camera->orthographicSize, 5);
  EXPECT_TRUE(cameraObject->Position().IsFinite());
  // Now both have a distance: pinching works again.
  Finger(1, TouchPhase::Moved, {950, 520});
  Frames(1);
  EXPECT_NEAR(camera->orthographicSize, 5 * 200.0f / 100.0f, 1e-4f);
}

TEST_F(TouchView, NoFingerForgetsWhereTheFingersWere) {
  Finger(0, TouchPhase::Began, {800, 500});
  Frames(1);
  Finger(0, TouchPhase::Ended, {800, 500});
  Frames(2);
  Finger(3, TouchPhase::Began, {100, 100});
  Frames(1);
  EXPECT_EQ(cameraObject->Position(), Vec3::Zero()) << "a new finger far away does not pan";
}

}  // namespace
}  // namespace bt::test
