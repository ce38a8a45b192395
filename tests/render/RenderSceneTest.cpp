#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Materials.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderScene.h"

namespace bt {
namespace {

struct ExtractFixture : ::testing::Test {
  Runtime rt;
  Scene* scene = nullptr;
  // Kept from build to build. Slots stay with their renderers and changes are reported against the
  // last build, so a test that wants a full write needs a second RenderScene.
  RenderScene out;
  RenderOptions options;

  void SetUp() override { scene = &rt.NewEmptyScene(); }

  // Creates an object with a renderer and returns the renderer; tests reach the object through
  // GetObject. Slots are handed out in order of creation, which is why the tests can name
  // instances by number.
  MeshRenderer* Mesh(const std::string& name, Vec3 pos, const std::string& layer = "Default",
                     Object* parent = nullptr) {
    Object& o = scene->CreateObject(name, parent);
    o.SetPosition(pos);
    o.SetLayer(Layers::Index(layer));
    return o.AddComponent<MeshRenderer>();
  }
  // The default place is 10 m back from the origin with no rotation, looking along +z. Meshes near
  // the origin are therefore in view, and one at z = -30 is behind the camera.
  Camera* Cam(Vec3 pos = {0, 0, -10}) {
    Object& o = scene->CreateObject("Camera");
    o.SetPosition(pos);
    return o.AddComponent<Camera>();
  }
  // Indices of the instances camera `i` draws.
  std::vector<int> Visible(size_t i = 0) {
    std::vector<int> indices;
    // at() throws when there is no camera i, so a missing camera fails the test instead of reading
    // past the end. The order of the slots is kept, and the tests compare it too.
    for (uint32_t k : out.cameras.at(i).visible) indices.push_back(static_cast<int>(k));
    return indices;
  }
};

TEST_F(ExtractFixture, CullingMaskAndViewDecideWhatEachCameraDraws) {
  Mesh("Ground", {0, 0, 0});                       // 0: Default, in view
  Mesh("House", {2, 0, 5}, "RenderTestBuilding");  // 1: Building, in view
  Mesh("Behind", {0, 0, -30});                     // 2: behind the camera
  Mesh("Far", {0, 0, 5000});                       // 3: past the far clip
  Mesh("Beside", {500, 0, 0});                     // 4: far outside the view cone
  Camera* all = Cam();
  Camera* onlyBuildings = Cam();
  // The mask holds one bit per layer, so a single shifted bit lets through that layer and no
  // other.
  onlyBuildings->cullingMask = 1 << Layers::Index("RenderTestBuilding");
  onlyBuildings->depth = -1;  // drawn first
  scene->Start();

  BuildRenderScene(*scene, options, out);
  // Culling does not shorten the instance list. All five meshes have a slot, and each camera's
  // visible list picks from them.
  ASSERT_EQ(out.instances.size(), 5u);
  ASSERT_EQ(out.cameras.size(), 2u);
  // Cameras come out sorted by depth, so the one created second, with depth -1, is at index 0.
  EXPECT_EQ(out.cameras[0].depth, -1);
  EXPECT_EQ(Visible(0), (std::vector<int>{1}));
  EXPECT_EQ(Visible(1), (std::vector<int>{0, 1}));

  // A camera switched off draws nothing; everything still extracts.
  all->SetEnabled(false);
  BuildRenderScene(*scene, options, out);
  // With the other camera gone its entry is dropped, not left empty; the buildings camera is still
  // at index 0.
  ASSERT_EQ(out.cameras.size(), 1u);
  EXPECT_EQ(Visible(0), (std::vector<int>{1}));
}

TEST_F(ExtractFixture, DisabledRenderersAndInactiveObjectsAreNotDrawn) {
  MeshRenderer* shown = Mesh("Shown", {});
  MeshRenderer* off = Mesh("Off", {1, 0, 0});
  off->SetEnabled(false);
  Object& parent = scene->CreateObject("Parent");
  // The child is active itself, but an inactive parent is enough to keep it out.
  Mesh("Child", {}, "Default", &parent);
  parent.SetActive(false);
  scene->Start();
  BuildRenderScene(*scene, options, out);
  ASSERT_EQ(out.instances.size(), 1u);
  EXPECT_EQ(out.instances[0].material, shown->MaterialIndex());

  // Both come back on the next build without another Start: 1 instance becomes 3.
  parent.SetActive(true);
  off->SetEnabled(true);
  BuildRenderScene(*scene, options, out);
  EXPECT_EQ(out.instances.size(), 3u);
}

TEST_F(ExtractFixture, WorldMatrixFollowsTheHierarchyWithTheObjectsOwnSize) {
  Object& car = scene->CreateObject("Car");
  car.SetPosition({10, 0, 0});
  car.SetEulerAngles({0, 90, 0});
  car.SetScale({4, 4, 4});  // the car's own size: not passed on to the wheel
  MeshRenderer* wheel = Mesh("Wheel", {}, "Default", &car);
  wheel->GetObject().SetLocalPosition({0, 0, 2});  // 2 m ahead of the car
  wheel->GetObject().SetScale({0.3f, 0.7f, 0.7f});
  wheel->mesh = "Wheel";
  wheel->size = {1, 1, 2};
  wheel->center = {1, 0, 0};
  scene->Start();
  BuildRenderScene(*scene, options, out);
  // The car has no renderer, so the wheel is the single instance.
  ASSERT_EQ(out.instances.size(), 1u);
  const MeshInstance& m = out.instances[0];
  EXPECT_EQ(m.mesh, MeshKind::Wheel);
  // Heading 90: the car's forward is +x, its right is -z.
  Vec3 origin = m.world.TransformPoint({0, 0, 0});
  // The car stands at x = 10 and the wheel 2 m ahead, which gives 12. Had the car's scale of 4
  // been passed on, it would be 18.
  EXPECT_NEAR(origin.x, 12, 1e-4f);
  // The center offset is not multiplied by the object's scale: 1 m to the right lands at z = -1,
  // where scaling by 0.3 would give -0.3.
  EXPECT_NEAR(origin.z, -1, 1e-4f);
  Vec3 corner = m.world.TransformPoint({0.5f, 0.5f, 0.5f}) - origin;
  // Half the unit mesh times the scale: 0.5 × 0.7 = 0.35.
  EXPECT_NEAR(corner.y, 0.35f, 1e-4f);
  EXPECT_NEAR(corner.x, 0.7f, 1e-4f);    // local z (0.7 × 2 / 2) turned onto +x
  EXPECT_NEAR(corner.z, -0.15f, 1e-4f);  // local x (0.3 / 2) turned onto -z
  // The instance's size is the object's scale times the renderer's size: 0.7 × 2 = 1.4.
  EXPECT_NEAR(m.size.z, 1.4f, 1e-5f);
}

TEST_F(ExtractFixture, MaterialNamesResolveAndTheGameCanSwapThem) {
  MeshRenderer* car = Mesh("Car", {});
  car->material = "CarRed";
  scene->Start();
  BuildRenderScene(*scene, options, out);
  EXPECT_EQ(Materials::At(out.instances[0].material).name, "CarRed");

  // Assigning the name is enough, as the next build resolves it again.
  car->material = "Burnt";
  BuildRenderScene(*scene, options, out);
  EXPECT_EQ(Materials::At(out.instances[0].material).name, "Burnt");

  car->material = "NoSuchMaterialForTest";
  BuildRenderScene(*scene, options, out);
  // A name that is not defined falls back to material 0, and the name is noted for
  // TakeUnknownNames.
  EXPECT_EQ(out.instances[0].material, 0);
  std::vector<std::string> unknown = Materials::TakeUnknownNames();
  // Searched for rather than compared whole, since the list may hold names noted elsewhere.
  EXPECT_NE(std::find(unknown.begin(), unknown.end(), "NoSuchMaterialForTest"), unknown.end());

  // Defining it later takes effect on the next frame.
  Material mat;
  mat.name = "NoSuchMaterialForTest";
  mat.color = {0, 1, 0, 0.5f};
  int index = Materials::Define(mat);
  BuildRenderScene(*scene, options, out);
  EXPECT_EQ(out.instances[0].material, index);
  // The alpha of 0.5 makes the instance transparent.
  EXPECT_TRUE(out.instances[0].transparent);
}

TEST_F(ExtractFixture, MaterialComponentDefinesAtCreation) {
  Object& def = scene->CreateObject("Def");
  auto* m = def.AddComponent<MaterialDefinition>();
  m->name = "RenderTestSign";
  m->color = {0.1f, 0.2f, 0.3f, 1};
  m->pattern = "Stripes";
  // Adding the component registers nothing yet. The definition is made at Start, so fields set
  // after AddComponent still count. This check needs a name no other test defines.
  EXPECT_EQ(Materials::Find("RenderTestSign"), -1);
  scene->Start();
  int index = Materials::Find("RenderTestSign");
  ASSERT_GE(index, 0);
  EXPECT_EQ(Materials::At(index).pattern, Pattern::Stripes);
  EXPECT_FLOAT_EQ(Materials::At(index).color.b, 0.3f);
}

TEST_F(ExtractFixture, QualityLevelCapsDrawDistance) {
  Mesh("Mid", {0, 0, 300});
  Camera* cam = Cam({0, 0, 0});
  cam->farClip = 2000;
  scene->Start();
  for (int level : {0, 1, 2}) {
    options.qualityLevel = level;
    BuildRenderScene(*scene, options, out);
    EXPECT_FLOAT_EQ(out.cameras[0].farClip, QualityFor(level).drawDistance);
    EXPECT_EQ(out.cameras[0].visible.size(), level == 0 ? 0u : 1u) << "level " << level;
  }
  EXPECT_FALSE(QualityFor(0).shadows);
  EXPECT_TRUE(QualityFor(2).shadows);
  // Only the lowest level draws the scene at a smaller size.
  EXPECT_LT(QualityFor(0).renderScale, 1.0f);
  EXPECT_FLOAT_EQ(QualityFor(1).renderScale, 1.0f);
  EXPECT_FLOAT_EQ(QualityFor(2).renderScale, 1.0f);
}

TEST_F(ExtractFixture, LightShinesAlongItsObjectsForward) {
  Object& sun = scene->CreateObject("Sun");
  sun.SetEulerAngles({90, 0, 0});  // pitched straight down
  Light* light = sun.AddComponent<Light>();
  light->intensity = 0.7f;
  scene->Start();
  BuildRenderScene(*scene, options, out);
  // A positive pitch turns forward downwards, so 90 degrees take +z to -y.
  EXPECT_NEAR(out.light.direction.y, -1, 1e-5f);
  EXPECT_FLOAT_EQ(out.light.intensity, 0.7f);
}

TEST_F(ExtractFixture, EmitterBurstsOnceThenFollowsItsRateAndFadesAfterStopping) {
  Object& bomb = scene->CreateObject("Bomb");
  auto* e = bomb.AddComponent<ParticleEmitter>();
  e->kind = "Explosion";
  e->burst = 40;
  // With no rate, every particle counted below comes from a burst.
  e->rate = 0;
  e->lifetime = 1;
  // Inactive from the start, so the burst has to wait for the activation and not go off at Start.
  bomb.SetActive(false);
  scene->Start();
  options.deltaTime = 1.0f / 60;

  BuildRenderScene(*scene, options, out);
  EXPECT_TRUE(out.particles.empty());

  bomb.SetActive(true);  // the car blows up
  BuildRenderScene(*scene, options, out);
  EXPECT_EQ(out.particles.size(), 40u);
  BuildRenderScene(*scene, options, out);
  EXPECT_EQ(out.particles.size(), 40u);  // no second burst while it keeps emitting

  // The game stops every emitter: what is in the air lives out its time.
  e->emit = false;
  options.deltaTime = 0.5f;
  BuildRenderScene(*scene, options, out);
  EXPECT_GT(out.particles.size(), 0u);
  // Together with the build above this makes 2.5 s since the stop, well past the lifetime of 1 s.
  for (int i = 0; i < 4; ++i) BuildRenderScene(*scene, options, out);
  EXPECT_TRUE(out.particles.empty());

  // Low quality draws a quarter of the particles.
  e->emit = true;
  options.qualityLevel = 0;
  options.deltaTime = 1.0f / 60;
  // Switching emit on again sets off a new burst; a quarter of 40 is 10.
  BuildRenderScene(*scene, options, out);
  EXPECT_EQ(out.particles.size(), 10u);
}

TEST_F(ExtractFixture, EmitterRateAndPausedGame) {
  Object& fire = scene->CreateObject("Fire");
  auto* e = fire.AddComponent<ParticleEmitter>();
  e->kind = "Fire";
  e->burst = 0;
  e->rate = 30;
  // Longer than the test runs, so no particle dies and the count is purely what was emitted.
  e->lifetime = 100;
  scene->Start();
  options.deltaTime = 0.1f;
  for (int i = 0; i < 10; ++i) BuildRenderScene(*scene, options, out);
  // Ten steps of 0.1 s make 1 s, at 30 per second. The tolerance of 1 covers rounding in the
  // summed steps.
  EXPECT_NEAR(static_cast<int>(out.particles.size()), 30, 1);
  // Time scale 0: nothing moves, nothing new.
  options.deltaTime = 0;
  // A copy, because the next build writes into out.particles.
  std::vector<ParticleInstance> before = out.particles;
  BuildRenderScene(*scene, options, out);
  ASSERT_EQ(out.particles.size(), before.size());
  EXPECT_EQ(out.particles[0].position, before[0].position);
}

// The slots a build wrote, sorted.
std::vector<uint32_t> Changed(const RenderScene& out) {
  std::vector<uint32_t> c = out.changed;
  std::sort(c.begin(), c.end());
  // unique drops only equal neighbours, so the sort has to come first: {3, 1, 3} becomes {1, 3}.
  c.erase(std::unique(c.begin(), c.end()), c.end());
  return c;
}

// Instances are kept between builds: a build writes only the slots whose
// renderer moved or changed, and says which.
TEST_F(ExtractFixture, AnInstanceIsWrittenAgainOnlyWhenItsRendererMovedOrChanged) {
  Object& car = scene->CreateObject("Car");
  MeshRenderer* body = Mesh("Body", {}, "Default", &car);    // slot 0
  MeshRenderer* wheel = Mesh("Wheel", {}, "Default", &car);  // slot 1
  MeshRenderer* house = Mesh("House", {10, 0, 0});           // slot 2
  MeshRenderer* sign = Mesh("Sign", {20, 0, 0});             // slot 3
  scene->Start();
  BuildRenderScene(*scene, options, out);
  // The first build into an empty RenderScene writes every slot, so it sets the flag instead of
  // relying on the list.
  EXPECT_TRUE(out.allChanged);
  ASSERT_EQ(out.instances.size(), 4u);
  BuildRenderScene(*scene, options, out);
  EXPECT_FALSE(out.allChanged);
  EXPECT_TRUE(out.changed.empty());

  struct Case {
    const char* what;
    std::function<void()> change;
    std::vector<uint32_t> written;
  };
  // The cases run in order on one scene and their changes add up, while each list names just the
  // slots touched by the latest change. The checks after the loop rely on the sum of them, so
  // reordering or removing a case can affect those.
  const Case cases[] = {
      {"the parent moved: both its meshes",
       [&] {
         // The car has no slot of its own; the move reaches the slots of both children.
         car.SetPosition({0, 0, 5});
       },
       {0, 1}},
      {"one child turned",
       [&] {
         wheel->GetObject().SetEulerAngles({30, 0, 0});
       },
       {1}},
      {"the same pose set again",
       [&] {
         // The position is the one it already has. Setting a pose counts as a move even when the
         // values are equal, so the slot is written.
         house->GetObject().SetPosition({10, 0, 0});
       },
       {2}},
      {"a material swapped", [&] { sign->material = "Burnt"; }, {3}},
      {"the renderer's size",
       [&] {
         house->size = {2, 2, 2};
       },
       {2}},
      {"the object's own size",
       [&] {
         body->GetObject().SetScale({3, 1, 1});
       },
       {0}},
      {"the layer", [&] { sign->GetObject().SetLayer(Layers::Index("RenderTestBuilding")); }, {3}},
      {"shadows off", [&] { house->castShadows = false; }, {2}},
      {"nothing", [] {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    BuildRenderScene(*scene, options, out);
    EXPECT_FALSE(out.allChanged);
    EXPECT_EQ(Changed(out), c.written);
  }
  // The body's scale of 3 from the cases above: 0.5 × 3 = 1.5, with the car at x = 0.
  EXPECT_NEAR(out.instances[0].world.TransformPoint({0.5f, 0, 0}).x, 1.5f, 1e-5f);
  EXPECT_NEAR(out.instances[0].boundsCenter.z, 5, 1e-5f);
  EXPECT_EQ(Materials::At(out.instances[3].material).name, "Burnt");
  EXPECT_FALSE(out.instances[2].castShadows);

  // Another RenderScene gets everything, the same as this one.
  RenderScene other;
  BuildRenderScene(*scene, options, other);
  EXPECT_TRUE(other.allChanged);
  ASSERT_EQ(other.instances.size(), out.instances.size());
  for (size_t i = 0; i < out.instances.size(); ++i) {
    EXPECT_EQ(other.instances[i].boundsCenter, out.instances[i].boundsCenter);
    EXPECT_EQ(other.instances[i].material, out.instances[i].material);
  }
  // And this one, built again after the other, is written over whole too.
  BuildRenderScene(*scene, options, out);
  // Writing only the changes works while the same RenderScene is built twice in a row. Alternating
  // between two costs a full write each time.
  EXPECT_TRUE(out.allChanged);
}

// A renderer that goes, is switched off or whose object goes inactive leaves its
// slot (drawn no more, and said); a new renderer takes a free slot; a copy of an
// object gets slots of its own.
TEST_F(ExtractFixture, SlotsAreFreedAndTakenAgain) {
  MeshRenderer* a = Mesh("A", {});         // slot 0
  MeshRenderer* b = Mesh("B", {1, 0, 0});  // slot 1
  Mesh("C", {2, 0, 0});                    // slot 2
  Camera* cam = Cam();
  scene->Start();
  BuildRenderScene(*scene, options, out);
  ASSERT_EQ(out.DrawnCount(), 3u);

  b->SetEnabled(false);
  BuildRenderScene(*scene, options, out);
  // A freed slot is listed as changed, so that whoever keeps a copy of the instances learns it is
  // no longer drawn. The list keeps its length and the other slots their numbers.
  EXPECT_EQ(Changed(out), (std::vector<uint32_t>{1}));
  EXPECT_FALSE(out.instances[1].drawn);
  EXPECT_EQ(out.DrawnCount(), 2u);
  EXPECT_EQ(Visible(), (std::vector<int>{0, 2}));

  b->SetEnabled(true);  // back, into the free slot
  BuildRenderScene(*scene, options, out);
  EXPECT_EQ(Changed(out), (std::vector<uint32_t>{1}));
  EXPECT_TRUE(out.instances[1].drawn);

  a->GetObject().SetActive(false);
  BuildRenderScene(*scene, options, out);
  EXPECT_EQ(Changed(out), (std::vector<uint32_t>{0}));
  a->GetObject().SetActive(true);
  BuildRenderScene(*scene, options, out);
  EXPECT_EQ(Changed(out), (std::vector<uint32_t>{0}));

  scene->Remove(b->GetObject());
  BuildRenderScene(*scene, options, out);
  EXPECT_EQ(Changed(out), (std::vector<uint32_t>{1}));
  EXPECT_FALSE(out.instances[1].drawn);
  EXPECT_EQ(Visible(), (std::vector<int>{0, 2}));

  // Two copies of A: the first takes the free slot, the second a new one; A keeps its own.
  scene->Copy(a->GetObject(), Vec3{5, 0, 0}, Quat::Identity());
  scene->Copy(a->GetObject(), Vec3{6, 0, 0}, Quat::Identity());
  BuildRenderScene(*scene, options, out);
  // Slot 0 is absent, as copying A does not touch A's own instance.
  EXPECT_EQ(Changed(out), (std::vector<uint32_t>{1, 3}));
  ASSERT_EQ(out.instances.size(), 4u);
  EXPECT_NEAR(out.instances[0].boundsCenter.x, 0, 1e-5f);
  EXPECT_NEAR(out.instances[1].boundsCenter.x, 5, 1e-5f);
  EXPECT_NEAR(out.instances[3].boundsCenter.x, 6, 1e-5f);
  EXPECT_EQ(out.DrawnCount(), 4u);
  EXPECT_EQ(out.cameras.size(), 1u);
  cam->SetEnabled(false);
  BuildRenderScene(*scene, options, out);
  EXPECT_TRUE(out.cameras.empty());
  // Cameras have no instance slots, so switching one off writes nothing.
  EXPECT_TRUE(out.changed.empty());
}

}  // namespace
}  // namespace bt
