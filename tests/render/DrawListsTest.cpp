#include <gtest/gtest.h>

#include <vector>

#include "engine/render/DrawLists.h"

namespace bt {
namespace {

MeshInstance At(MeshKind mesh, Vec3 where, bool castShadows = true, bool transparent = false) {
  MeshInstance m;
  m.mesh = mesh;
  m.boundsCenter = where;
  m.boundsRadius = 0.5f;
  m.castShadows = castShadows;
  m.transparent = transparent;
  return m;
}

// The slots of a pass, batch by batch, with each batch's primitive.
std::vector<std::pair<MeshKind, std::vector<uint32_t>>> Batches(const DrawLists& lists,
                                                                const DrawLists::Pass& pass) {
  std::vector<std::pair<MeshKind, std::vector<uint32_t>>> out;
  for (const DrawBatch& b : pass.batches) {
    out.push_back({b.mesh, std::vector<uint32_t>(lists.slots.begin() + b.first,
                                                 lists.slots.begin() + b.first + b.count)});
  }
  return out;
}

using B = std::vector<std::pair<MeshKind, std::vector<uint32_t>>>;

struct DrawListsTest : ::testing::Test {
  RenderScene scene;
  DrawLists lists;

  void SetUp() override {
    scene.quality = QualityFor(2);
    scene.instances = {
        At(MeshKind::Sphere, {0, 0, 5}),                // 0
        At(MeshKind::Box, {1, 0, 5}),                   // 1
        At(MeshKind::Box, {2, 0, 5}, false),            // 2: casts no shadow
        At(MeshKind::Sphere, {3, 0, 5}),                // 3
        At(MeshKind::Box, {0, 0, 8}, true, true),       // 4: see-through, far
        At(MeshKind::Cylinder, {0, 0, 6}, true, true),  // 5: see-through, near
        At(MeshKind::Box, {0, 0, 7}, true, true),       // 6: see-through, between
        At(MeshKind::Box, {4, 0, 5}),                   // 7: a free slot
    };
    scene.instances[7].drawn = false;
    CameraView camera;
    camera.position = {0, 0, 0};
    camera.forward = {0, 0, 1};
    camera.visible = {0, 1, 2, 3, 4, 5, 6};
    scene.cameras = {camera};
  }
};

TEST_F(DrawListsTest, OpaqueByPrimitiveInSlotOrderAndSeeThroughBackToFront) {
  lists.Make(scene);
  ASSERT_EQ(lists.opaque.size(), 1u);
  EXPECT_EQ(Batches(lists, lists.opaque[0]),
            (B{{MeshKind::Box, {1, 2}}, {MeshKind::Sphere, {0, 3}}}));
  // Far to near; a batch for each run of one primitive.
  EXPECT_EQ(Batches(lists, lists.transparent[0]),
            (B{{MeshKind::Box, {4, 6}}, {MeshKind::Cylinder, {5}}}));
}

// Slots the renderer cannot hold are in no pass, the others as without a limit.
TEST_F(DrawListsTest, SlotsPastTheLimitAreLeftOut) {
  lists.Make(scene, 4);
  EXPECT_EQ(Batches(lists, lists.opaque[0]),
            (B{{MeshKind::Box, {1, 2}}, {MeshKind::Sphere, {0, 3}}}));
  EXPECT_TRUE(lists.transparent[0].batches.empty());
  for (uint32_t slot : lists.slots) EXPECT_LT(slot, 4u);
  lists.Make(scene, 2);
  EXPECT_EQ(Batches(lists, lists.opaque[0]), (B{{MeshKind::Box, {1}}, {MeshKind::Sphere, {0}}}));
  EXPECT_EQ(Batches(lists, lists.shadow), (B{{MeshKind::Box, {1}}, {MeshKind::Sphere, {0}}}));
}

TEST_F(DrawListsTest, ShadowPassHasTheOpaqueCastersInTheSunsView) {
  lists.Make(scene);
  ASSERT_TRUE(lists.shadows);
  EXPECT_EQ(lists.shadowCamera, 0);
  // Not the one that casts none, not the see-through ones, not the free slot.
  EXPECT_EQ(Batches(lists, lists.shadow), (B{{MeshKind::Box, {1}}, {MeshKind::Sphere, {0, 3}}}));

  scene.instances[3].boundsCenter = {0, 0, 2000};  // far out of the shadowed area
  lists.Make(scene);
  EXPECT_EQ(Batches(lists, lists.shadow), (B{{MeshKind::Box, {1}}, {MeshKind::Sphere, {0}}}));

  scene.quality = QualityFor(0);  // no shadows at the lowest level
  lists.Make(scene);
  EXPECT_FALSE(lists.shadows);
  EXPECT_TRUE(lists.shadow.batches.empty());
}

// The shadows are the last camera's that paints the whole picture; each camera
// has its own passes.
TEST_F(DrawListsTest, ShadowCameraAndPassesPerCamera) {
  CameraView overlay = scene.cameras[0];
  overlay.clearColor = false;
  overlay.visible = {3};
  scene.cameras.push_back(overlay);
  lists.Make(scene);
  EXPECT_EQ(lists.shadowCamera, 0);
  ASSERT_EQ(lists.opaque.size(), 2u);
  EXPECT_EQ(Batches(lists, lists.opaque[1]), (B{{MeshKind::Sphere, {3}}}));
  EXPECT_TRUE(lists.transparent[1].batches.empty());

  scene.cameras.clear();
  lists.Make(scene);
  EXPECT_TRUE(lists.slots.empty());
  EXPECT_FALSE(lists.shadows);
}

}  // namespace
}  // namespace bt
