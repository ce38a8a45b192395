#include <gtest/gtest.h>

#include "devices/desktop/DesktopDevices.h"
#include "devices/desktop/SceneRenderer.h"
#include "devices/desktop/Screenshot.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Materials.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "tests/desktop/DemoScene.h"
#include "tests/desktop/WindowTestSupport.h"

namespace bt {
namespace {

using test::Png;
using test::WindowRun;

bool Reddish(Png::Rgb c) {
  return c.r > 120 && c.r > 2 * c.g && c.r > 2 * c.b;
}
bool Sky(Png::Rgb c) {
  return c.b > 150 && c.b > c.r + 20;
}

// A red box straight ahead of the camera on a sunny day.
void RedBoxScene(Scene& scene) {
  demo::Sun(scene, {50, 20, 0});
  demo::CameraAt(scene, {0, 1, -6}, {0, 1, 0});
  demo::Mesh(scene, "Box", "Box", "Red", {0, 1, 0}, {2, 2, 2});
}

TEST(WindowRender, RedBoxInTheCentreUnderTheSky) {
  WindowRun run;
  BT_NEED_WINDOW(run);
  RedBoxScene(run.rt.NewEmptyScene());
  Png png = run.Run();
  ASSERT_EQ(png.width, 640);
  ASSERT_EQ(png.height, 360);
  EXPECT_TRUE(Reddish(png.At(320, 180)));
  EXPECT_TRUE(Reddish(png.At(300, 200)));
  // Above the box: sky, all across the top.
  for (int x : {5, 320, 634}) EXPECT_TRUE(Sky(png.At(x, 5))) << "x " << x;
  // Beside the box at its height: no red (nothing drawn there but sky).
  EXPECT_FALSE(Reddish(png.At(40, 180)));
  EXPECT_FALSE(Reddish(png.At(600, 180)));
}

TEST(WindowRender, TheSunShadesTheSidesOfTheBoxDifferently) {
  WindowRun run;
  BT_NEED_WINDOW(run);
  Scene& scene = run.rt.NewEmptyScene();
  // Sun from the left and above; a camera looking at the box's front-right corner.
  demo::Sun(scene, {40, 70, 0});
  demo::CameraAt(scene, {4, 3, -4}, {0, 0.5f, 0});
  demo::Mesh(scene, "Box", "Box", "White", {0, 1, 0}, {2, 2, 2});
  Png png = run.Run();
  // Left of the centre: the front face (-z), right: the right face (+x).
  Png::Rgb front = png.At(300, 200), right = png.At(345, 200), top = png.At(320, 150);
  EXPECT_NE(front.r, right.r);
  EXPECT_GT(top.r, 60);
  EXPECT_GT(std::abs(front.r - right.r), 15) << front.r << " vs " << right.r;
}

TEST(WindowRender, CullingMaskAndDisabledRenderersHideMeshes) {
  WindowRun run;
  BT_NEED_WINDOW(run);
  Scene& scene = run.rt.NewEmptyScene();
  demo::Sun(scene);
  Object& cam = demo::CameraAt(scene, {0, 1, -6}, {0, 1, 0});
  int hidden = Layers::Index("DesktopTestHidden");
  cam.GetComponent<Camera>()->cullingMask = ~(1 << hidden);
  Object& left = demo::Mesh(scene, "Left", "Box", "Red", {-2, 1, 0}, {1.5f, 1.5f, 1.5f});
  left.SetLayer(hidden);
  Object& right = demo::Mesh(scene, "Right", "Box", "Red", {2, 1, 0}, {1.5f, 1.5f, 1.5f});
  right.GetComponent<MeshRenderer>()->SetEnabled(false);
  demo::Mesh(scene, "Middle", "Box", "Red", {0, 1, 0}, {1.5f, 1.5f, 1.5f});
  Png png = run.Run();
  EXPECT_TRUE(Reddish(png.At(320, 180)));
  EXPECT_FALSE(Reddish(png.At(170, 180)));  // where the hidden layer's box is
  EXPECT_FALSE(Reddish(png.At(470, 180)));  // where the disabled renderer's box is
}

TEST(WindowRender, OrthographicCameraShowsItsSizeWorthOfTheWorld) {
  WindowRun run;
  BT_NEED_WINDOW(run);
  Scene& scene = run.rt.NewEmptyScene();
  demo::Sun(scene);
  Object& cam = demo::CameraAt(scene, {0, 20, 0}, {0, 0, 0.001f});
  cam.GetComponent<Camera>()->orthographic = true;
  cam.GetComponent<Camera>()->orthographicSize = 5;  // 10 m top to bottom
  // A 5 m wide red square fills half the height in the middle.
  demo::Mesh(scene, "Square", "Box", "Red", {0, 0, 0}, {5, 0.2f, 5});
  Png png = run.Run();
  EXPECT_TRUE(Reddish(png.At(320, 180)));
  EXPECT_TRUE(Reddish(png.At(320, 180 - 80)));
  EXPECT_FALSE(Reddish(png.At(320, 180 - 100)));
  EXPECT_TRUE(Reddish(png.At(320 + 80, 180)));
  EXPECT_FALSE(Reddish(png.At(320 + 100, 180)));
}

TEST(WindowRender, ExplosionParticlesShowWhereTheEmitterIs) {
  WindowRun run;
  BT_NEED_WINDOW(run);
  Scene& scene = run.rt.NewEmptyScene();
  demo::Sun(scene);
  demo::CameraAt(scene, {0, 2, -10}, {0, 2, 0});
  Object& bomb = scene.CreateObject("Bomb");
  bomb.SetPosition({0, 2, 0});
  auto* e = bomb.AddComponent<ParticleEmitter>();
  e->kind = "Explosion";
  Png png = run.Run();
  // Fireball colours (bright, warm) in the middle of a blue sky.
  Png::Rgb c = png.At(320, 180);
  EXPECT_GT(c.r, 200);
  EXPECT_GT(c.r, c.b + 40);
  EXPECT_TRUE(Sky(png.At(20, 20)));
}

TEST(WindowRender, ShadowsOnlyAtTheHigherQualityLevels) {
  WindowRun run(2);
  BT_NEED_WINDOW(run);
  Scene& scene = run.rt.NewEmptyScene();
  demo::Sun(scene, {35, 90, 0});  // low, from the left: the shadow lies right of the box
  demo::CameraAt(scene, {0, 12, -6}, {0, 0, 2});
  demo::Mesh(scene, "Ground", "Plane", "White", {0, 0, 0}, {40, 1, 40});
  demo::Mesh(scene, "Box", "Box", "Grey", {0, 1, 0}, {2, 2, 2});
  run.rt.SetQualityLevel(0);
  Png low = run.Run();
  run.rt.SetQualityLevel(2);
  Png high = run.Run();
  Camera* cam = Camera::Main(scene);
  ASSERT_NE(cam, nullptr);
  Vec3 shade = cam->WorldToScreenPoint({2.2f, 0, 0});
  Vec3 sunlit = cam->WorldToScreenPoint({0, 0, -3});
  auto at = [](const Png& p, Vec3 s) { return p.At(static_cast<int>(s.x), static_cast<int>(s.y)); };
  EXPECT_GT(at(low, shade).r - at(high, shade).r, 40);
  EXPECT_NEAR(at(low, sunlit).r, at(high, sunlit).r, 6);
}

// Skid marks come to the renderer as decals lying on the road.
TEST(WindowRender, DecalsDarkenTheSurfaceTheyLieOn) {
  WindowRun run(0);
  BT_NEED_WINDOW(run);
  Scene& scene = run.rt.NewEmptyScene();
  demo::Sun(scene, {80, 0, 0});
  demo::CameraAt(scene, {0, 10, -0.01f}, {0, 0, 0});
  demo::Mesh(scene, "Ground", "Plane", "White", {0, 0, 0}, {40, 1, 40});
  run.rt.Frame(Runtime::kHeadlessFrame);
  RenderOptions options;
  options.pixelWidth = 640;
  options.pixelHeight = 360;
  RenderScene frame;
  BuildRenderScene(scene, options, frame);
  DecalQuad mark;
  const Vec3 corners[4] = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
  for (int i = 0; i < 4; ++i) mark.corners[i] = corners[i];
  mark.color = {0, 0, 0, 0.8f};
  frame.decals.push_back(mark);

  SceneRenderer renderer;
  std::string error;
  ASSERT_TRUE(renderer.Init(&error)) << error;
  GlStats stats;
  renderer.Draw(frame, 640, 360, stats);
  std::vector<uint8_t> pixels = ReadPixels(640, 360);
  auto red = [&](int x, int y) { return pixels[(static_cast<size_t>(y) * 640 + x) * 4]; };
  EXPECT_LT(red(320, 180), 80);  // under the mark
  EXPECT_GT(red(320, 20), 200);  // the bare ground
}

// Below a render scale of 1 (the lowest quality level) the scene is drawn into
// a smaller picture and stretched over the whole window: the same picture, only
// softer at its edges, with the shadow pass in between drawing to the right place.
TEST(WindowRender, ASmallerRenderScaleStretchesTheSamePictureOverTheWindow) {
  WindowRun run(0);
  BT_NEED_WINDOW(run);
  Scene& scene = run.rt.NewEmptyScene();
  RedBoxScene(scene);
  run.rt.Frame(Runtime::kHeadlessFrame);
  RenderOptions options;
  options.pixelWidth = 640;
  options.pixelHeight = 360;
  options.qualityLevel = 2;  // with shadows
  RenderScene frame;
  BuildRenderScene(scene, options, frame);
  ASSERT_TRUE(frame.quality.shadows);

  SceneRenderer renderer;
  std::string error;
  ASSERT_TRUE(renderer.Init(&error)) << error;
  auto draw = [&](float scale) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    frame.quality.renderScale = scale;
    GlStats stats;
    renderer.Draw(frame, 640, 360, stats);
    GLint bound = -1;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0) << "the window's framebuffer is bound again for the widgets";
    return ReadPixels(640, 360);
  };
  const std::vector<uint8_t> half = draw(0.5f);
  const std::vector<uint8_t> full = draw(1);
  auto at = [](const std::vector<uint8_t>& p, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * 640 + x) * 4;
    return Png::Rgb{p[i], p[i + 1], p[i + 2]};
  };
  // The whole window, not a corner of it: the box in the middle, sky in the corners above.
  EXPECT_TRUE(Reddish(at(half, 320, 180)));
  for (int x : {4, 635}) EXPECT_TRUE(Sky(at(half, x, 355))) << "x " << x;
  long differing = 0, total = 0;
  for (size_t i = 0; i < full.size(); i += 4) {
    int most = 0;
    for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(full[i + c] - half[i + c]));
    total += most;
    differing += most > 40 ? 1 : 0;
  }
  EXPECT_GT(total, 0) << "drawn at a quarter of the pixels";
  EXPECT_LT(differing, static_cast<long>(full.size() / 4 / 50)) << "only the edges differ";
}

// The instances stay on the GPU between frames: a frame sends only what moved,
// changed, came or went, and draws everything where it is now.
TEST(WindowRender, KeptInstancesFollowMovesRemovalsAndNewMeshes) {
  WindowRun run(1);
  BT_NEED_WINDOW(run);
  Scene& scene = run.rt.NewEmptyScene();
  demo::Sun(scene, {50, 20, 0});
  demo::CameraAt(scene, {0, 1, -6}, {0, 1, 0});
  Object& left = demo::Mesh(scene, "Left", "Box", "Red", {-2, 1, 0}, {1.5f, 1.5f, 1.5f});
  Object& right = demo::Mesh(scene, "Right", "Box", "Red", {2, 1, 0}, {1.5f, 1.5f, 1.5f});
  const GlStats& stats = run.rt.Service<DesktopDevices>().LastStats();
  // Red at the left, the middle and the right of the picture.
  auto reds = [](const Png& png) {
    return std::vector<bool>{Reddish(png.At(170, 180)), Reddish(png.At(320, 180)),
                             Reddish(png.At(470, 180))};
  };
  using Reds = std::vector<bool>;

  EXPECT_EQ(reds(run.Run()), (Reds{true, false, true}));
  EXPECT_EQ(stats.instances, 2);
  EXPECT_EQ(stats.instancesWritten, 2);

  EXPECT_EQ(reds(run.Run()), (Reds{true, false, true}));
  EXPECT_EQ(stats.instancesWritten, 0);  // nothing moved

  right.SetPosition({0, 1, 0});
  EXPECT_EQ(reds(run.Run()), (Reds{true, true, false}));
  EXPECT_EQ(stats.instancesWritten, 1);

  // The left box goes; a new one on the right takes its slot.
  scene.Remove(left);
  demo::Mesh(scene, "New", "Box", "Red", {2, 1, 0}, {1.5f, 1.5f, 1.5f});
  EXPECT_EQ(reds(run.Run()), (Reds{false, true, true}));
  EXPECT_EQ(stats.instances, 2);
  EXPECT_EQ(stats.instancesWritten, 1);

  right.GetComponent<MeshRenderer>()->material = "White";
  EXPECT_EQ(reds(run.Run()), (Reds{false, false, true}));
  EXPECT_EQ(stats.instancesWritten, 1);

  right.GetComponent<MeshRenderer>()->SetEnabled(false);
  Png png = run.Run();
  EXPECT_EQ(reds(png), (Reds{false, false, true}));
  EXPECT_TRUE(Sky(png.At(320, 100))) << "nothing left in the middle";
  EXPECT_EQ(stats.instances, 1);
}

TEST(WindowRender, StreetDemoFitsTheDrawCallBudget) {
  WindowRun run(4, 1280, 720);
  BT_NEED_WINDOW(run);
  demo::BuildStreetDemo(run.rt.NewEmptyScene());
  Png png = run.Run();
  const GlStats& stats = run.rt.Service<DesktopDevices>().LastStats();
  EXPECT_GT(stats.drawCalls, 5);
  EXPECT_LE(stats.drawCalls, 200);
  EXPECT_GT(stats.triangles, 1000);
  // Sky between the buildings along the top, and the red car near the middle.
  int sky = 0, car = 0;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < png.width; ++x) sky += Sky(png.At(x, y)) ? 1 : 0;
  }
  for (int y = 320; y < 400; ++y) {
    for (int x = 600; x < 760; ++x) car += Reddish(png.At(x, y)) ? 1 : 0;
  }
  EXPECT_GT(sky, 1000);
  EXPECT_GT(car, 1000);
}

}  // namespace
}  // namespace bt
