#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/Mat4.h"
#include "engine/render/RenderScene.h"

namespace bt {

// A run of instances of one primitive drawn by one instanced draw: `count`
// instance slots from `first` on in DrawLists::slots.
struct DrawBatch {
  MeshKind mesh = MeshKind::Box;
  uint32_t first = 0;
  uint32_t count = 0;
};

// What a frame draws of its mesh instances, in the order it draws them, made
// from a RenderScene without GL (so the renderer's own work can be measured and
// tested headless). Each pass is a list of instance slots grouped by primitive:
// one draw per primitive in the pass.
//   - the shadow pass: the instances that cast shadows and lie in the sun's view
//     around the shadow camera (the last camera that paints the whole picture);
//   - per camera, its opaque instances, then its see-through ones back to front.
// Within a primitive, instances keep the order of their slots.
struct DrawLists {
  struct Pass {
    std::vector<DrawBatch> batches;
  };

  bool shadows = false;
  Mat4 lightViewProjection;
  int shadowCamera = -1;  // index in RenderScene::cameras
  Pass shadow;
  std::vector<Pass> opaque, transparent;  // one per camera
  // Every pass's instance slots, one after the other.
  std::vector<uint32_t> slots;

  // Slots from `slotLimit` on are left out: the renderer holds no more
  // instances than its driver allows, and a slot past them would be drawn from
  // whatever the driver returns for it.
  void Make(const RenderScene& scene, size_t slotLimit = SIZE_MAX);

 private:
  void Group(const RenderScene& scene, const std::vector<uint32_t>& chosen, Pass& pass);
  void Runs(const RenderScene& scene, const std::vector<uint32_t>& ordered, Pass& pass);

  std::vector<uint32_t> chosen_;
  std::array<uint32_t, static_cast<size_t>(MeshKind::Count) + 1> counts_{};
};

// Depth of the sun's view around the shadowed area, metres: tall buildings and
// mountains that cast into it must fit.
constexpr float kShadowDepthRange = 400;

}  // namespace bt
