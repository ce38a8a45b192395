/*
 * Checks how a camera maps world points to pixels and back, which camera a scene takes as its main
 * one, and how layer names become a culling mask. Every test gets its own runtime, a 1920 x 1080
 * surface and an empty scene from the fixture, then places cameras by position and Euler angles.
 * The projection tests work without starting the scene; those on camera lookup, copying and layers
 * start it first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSurface.h"

namespace bt {
namespace {

constexpr float kPixel = 0.05f;

struct CameraFixture : ::testing::Test {
  Runtime rt;
  Scene* scene = nullptr;

  void SetUp() override {
    InstallRender(rt, 1920, 1080);
    scene = &rt.NewEmptyScene();
  }
  Camera* MakeCamera(const std::string& name, Vec3 pos, Vec3 euler) {
    Object& o = scene->CreateObject(name);
    o.SetPosition(pos);
    o.SetEulerAngles(euler);
    return o.AddComponent<Camera>();
  }
};

TEST_F(CameraFixture, PerspectiveProjectsToPixelsWithTopLeftOrigin) {
  Camera* cam = MakeCamera("Cam", {0, 0, 0}, {0, 0, 0});
  cam->fieldOfView = 60;
  // The field of view is the full vertical angle, so half of 60 degrees gives top = 5.77 and, at
  // 16:9, right = 10.26. Half of each, up and to the left, lands a quarter into the screen: 480,
  // 270.
  float top = std::tan(30 * kDeg2Rad) * 10;  // the top edge of the view at 10 m
  float right = top * 1920.0f / 1080.0f;
  struct Case {
    Vec3 world;
    Vec3 screen;
  } cases[] = {
      {{0, 0, 10}, {960, 540, 10}},
      {{0, top, 10}, {960, 0, 10}},
      {{0, -top, 10}, {960, 1080, 10}},
      {{right, 0, 10}, {1920, 540, 10}},
      {{-right / 2, top / 2, 10}, {480, 270, 10}},
      {{0, 0, -5}, {960, 540, -5}},  // behind: z tells
  };
  for (const Case& c : cases) {
    Vec3 s = cam->WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, kPixel) << c.world.x << "," << c.world.y << "," << c.world.z;
    EXPECT_NEAR(s.y, c.screen.y, kPixel) << c.world.x << "," << c.world.y << "," << c.world.z;
    EXPECT_NEAR(s.z, c.screen.z, 1e-4f);
  }
}

TEST_F(CameraFixture, FollowsItsObjectsHeadingAndPixelSize) {
  // Heading 90 looks along +x; a point to the camera's right (world -z) shows right.
  Camera* cam = MakeCamera("Cam", {5, 2, 0}, {0, 90, 0});
  // From x = 5 to x = 15 along the heading: straight ahead at depth 10.
  Vec3 centre = cam->WorldToScreenPoint({15, 2, 0});
  EXPECT_NEAR(centre.x, 960, kPixel);
  EXPECT_NEAR(centre.y, 540, kPixel);
  EXPECT_NEAR(centre.z, 10, 1e-4f);
  EXPECT_GT(cam->WorldToScreenPoint({15, 2, -1}).x, 960);

  // The surface changes after the camera was made, so the camera must not keep the old size: the
  // same point moves from 960 to 400.
  rt.Service<RenderSurface>() = {800, 600};
  EXPECT_EQ(cam->PixelWidth(), 800);
  EXPECT_EQ(cam->PixelHeight(), 600);
  EXPECT_NEAR(cam->WorldToScreenPoint({15, 2, 0}).x, 400, kPixel);
}

TEST_F(CameraFixture, OrthographicSizeIsHalfTheViewHeight) {
  Camera* cam = MakeCamera("Cam", {0, 0, 0}, {0, 0, 0});
  cam->orthographic = true;
  cam->orthographicSize = 5;
  // Depth does not shrink anything in an orthographic view.
  for (float z : {2.0f, 50.0f}) {
    Vec3 top = cam->WorldToScreenPoint({0, 5, z});
    EXPECT_NEAR(top.y, 0, kPixel);
    // The half width follows from the aspect: 5 x 16 / 9 = 8.89 reaches the right edge at either
    // depth.
    Vec3 side = cam->WorldToScreenPoint({5 * 1920.0f / 1080.0f, 0, z});
    EXPECT_NEAR(side.x, 1920, kPixel);
  }
}

TEST_F(CameraFixture, ScreenPointToRayHitsTheSamePixel) {
  Camera* cam = MakeCamera("Cam", {3, 4, -2}, {20, 35, 5});
  for (bool ortho : {false, true}) {
    cam->orthographic = ortho;
    for (Vec2 p : {Vec2{0, 0}, Vec2{960, 540}, Vec2{1900, 30}, Vec2{123, 1000}}) {
      Camera::Ray ray = cam->ScreenPointToRay(p);
      EXPECT_NEAR(ray.direction.Length(), 1, 1e-5f);
      // Any distance along the ray must project back to the pixel it came from; 37 is just one
      // well past the origin.
      Vec3 far = ray.origin + ray.direction * 37;
      Vec3 s = cam->WorldToScreenPoint(far);
      EXPECT_NEAR(s.x, p.x, 0.1f) << (ortho ? "ortho" : "perspective");
      EXPECT_NEAR(s.y, p.y, 0.1f) << (ortho ? "ortho" : "perspective");
      // The ray starts on the near plane.
      EXPECT_NEAR(cam->WorldToScreenPoint(ray.origin).z, cam->nearClip, 1e-3f);
    }
  }
}

TEST_F(CameraFixture, MainCameraPrefersTheTaggedEnabledOneOnAnActiveObject) {
  Camera* first = MakeCamera("First", {}, {});
  Camera* tagged = MakeCamera("Tagged", {}, {});
  tagged->GetObject().SetTag("MainCamera");
  scene->Start();
  // The tag outweighs creation order: First was made earlier.
  EXPECT_EQ(Camera::Main(*scene), tagged);

  tagged->SetEnabled(false);
  EXPECT_EQ(Camera::Main(*scene), first);

  tagged->SetEnabled(true);
  tagged->GetObject().SetActive(false);
  // Being enabled is not enough when the object is inactive, so the untagged camera stands in
  // again.
  EXPECT_EQ(Camera::Main(*scene), first);

  first->SetEnabled(false);
  EXPECT_EQ(Camera::Main(*scene), nullptr);

  tagged->GetObject().SetActive(true);
  EXPECT_EQ(Camera::Main(*scene), tagged);

  // A camera made during play counts once created; a removed one is forgotten.
  scene->Remove(tagged->GetObject());
  Camera* late = MakeCamera("Late", {}, {});
  // First is still disabled, which leaves Late as the one candidate, although it has no tag.
  EXPECT_EQ(Camera::Main(*scene), late);
  // The list also holds disabled cameras: First and Late, without the removed Tagged.
  EXPECT_EQ(Camera::All(*scene).size(), 2u);
}

TEST_F(CameraFixture, CopiedCameraListsItselfOnce) {
  Camera* original = MakeCamera("Original", {}, {});
  scene->Start();
  Object& copy = scene->Copy(original->GetObject());
  Camera* copied = copy.GetComponent<Camera>();
  ASSERT_NE(copied, nullptr);
  const auto& all = Camera::All(*scene);
  // Exactly two entries, original first: the copy must neither be missing nor appear twice.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], original);
  EXPECT_EQ(all[1], copied);
}

TEST_F(CameraFixture, CullingLayersByNameSetTheMaskAtCreation) {
  Camera* cam = MakeCamera("Cam", {}, {});
  cam->cullingLayers = {"Default", "RenderTestRoads"};
  scene->Start();
  int roads = Layers::Index("RenderTestRoads");
  // The index of the named layer is looked up, not assumed; were it 8, the mask would be 1 + 256 =
  // 257.
  EXPECT_EQ(static_cast<uint32_t>(cam->cullingMask), (1u << 0) | (1u << roads));
  EXPECT_TRUE(cam->DrawsLayer(roads));
  EXPECT_FALSE(cam->DrawsLayer(Layers::Index("RenderTestOther")));
}

}  // namespace
}  // namespace bt
