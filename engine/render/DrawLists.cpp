#include "engine/render/DrawLists.h"

#include <algorithm>
#include <cmath>

namespace bt {

namespace {

// The sun's view over the area that gets shadows, around a camera.
Mat4 LightViewProjection(const RenderScene& scene, const CameraView& camera) {
  const QualitySettings& q = scene.quality;
  Vec3 dir = scene.light.direction.Normalized();
  float range = q.shadowRange;
  Vec3 focus = camera.position + camera.forward * (range * 0.35f);
  Quat lightRot = Quat::LookRotation(dir, std::fabs(dir.y) > 0.99f ? Vec3::Forward() : Vec3::Up());
  float half = range * 0.6f;
  // Snap the focus to whole shadow texels so the shadows do not crawl as the camera moves.
  float texel = 2 * half / static_cast<float>(q.shadowMapSize);
  Vec3 inLight = lightRot.Inverse() * focus;
  inLight.x = std::floor(inLight.x / texel) * texel;
  inLight.y = std::floor(inLight.y / texel) * texel;
  focus = lightRot * inLight;
  Mat4 view = Mat4::View(focus - dir * (kShadowDepthRange * 0.5f), lightRot);
  Mat4 proj = Mat4::Orthographic(half, 1.0f, 1.0f, kShadowDepthRange);
  return proj * view;
}

}  // namespace

// Slots grouped by primitive, each group in the order given (a counting sort).
void DrawLists::Group(const RenderScene& scene, const std::vector<uint32_t>& chosen, Pass& pass) {
  pass.batches.clear();
  counts_.fill(0);
  for (uint32_t i : chosen) ++counts_[static_cast<size_t>(scene.instances[i].mesh) + 1];
  const uint32_t base = static_cast<uint32_t>(slots.size());
  for (size_t k = 1; k < counts_.size(); ++k) {
    if (counts_[k] > 0) {
      pass.batches.push_back({static_cast<MeshKind>(k - 1), base + counts_[k - 1], counts_[k]});
    }
    counts_[k] += counts_[k - 1];
  }
  slots.resize(base + chosen.size());
  for (uint32_t i : chosen) {
    slots[base + counts_[static_cast<size_t>(scene.instances[i].mesh)]++] = i;
  }
}

// Slots in the order given, a batch for each run of one primitive.
void DrawLists::Runs(const RenderScene& scene, const std::vector<uint32_t>& ordered, Pass& pass) {
  pass.batches.clear();
  for (uint32_t i : ordered) {
    MeshKind kind = scene.instances[i].mesh;
    if (pass.batches.empty() || pass.batches.back().mesh != kind) {
      pass.batches.push_back({kind, static_cast<uint32_t>(slots.size()), 0});
    }
    ++pass.batches.back().count;
    slots.push_back(i);
  }
}

void DrawLists::Make(const RenderScene& scene, size_t slotLimit) {
  slots.clear();
  shadow.batches.clear();
  opaque.resize(scene.cameras.size());
  transparent.resize(scene.cameras.size());
  shadows = false;
  shadowCamera = -1;
  if (scene.cameras.empty()) return;

  // One shadow map a frame, from the last camera that paints the whole picture.
  shadowCamera = static_cast<int>(scene.cameras.size()) - 1;
  for (size_t i = 0; i < scene.cameras.size(); ++i) {
    if (scene.cameras[i].clearColor) shadowCamera = static_cast<int>(i);
  }
  const QualitySettings& q = scene.quality;
  shadows = q.shadows && scene.light.shadows && q.shadowMapSize > 0;
  if (shadows) {
    lightViewProjection = LightViewProjection(scene, scene.cameras[shadowCamera]);
    Frustum frustum = Frustum::FromViewProjection(lightViewProjection);
    chosen_.clear();
    const size_t held = std::min(scene.instances.size(), slotLimit);
    for (uint32_t i = 0; i < held; ++i) {
      const MeshInstance& m = scene.instances[i];
      if (!m.drawn || !m.castShadows || m.transparent) continue;
      if (!frustum.IntersectsSphere(m.boundsCenter, m.boundsRadius)) continue;
      chosen_.push_back(i);
    }
    Group(scene, chosen_, shadow);
  }

  for (size_t c = 0; c < scene.cameras.size(); ++c) {
    const CameraView& camera = scene.cameras[c];
    chosen_.clear();
    for (uint32_t i : camera.visible) {
      if (i < slotLimit && !scene.instances[i].transparent) chosen_.push_back(i);
    }
    Group(scene, chosen_, opaque[c]);

    // See-through meshes (the mission marker) back to front over the opaque ones.
    chosen_.clear();
    for (uint32_t i : camera.visible) {
      if (i < slotLimit && scene.instances[i].transparent) chosen_.push_back(i);
    }
    std::sort(chosen_.begin(), chosen_.end(), [&](uint32_t a, uint32_t b) {
      return (scene.instances[a].boundsCenter - camera.position).SqrLength() >
             (scene.instances[b].boundsCenter - camera.position).SqrLength();
    });
    Runs(scene, chosen_, transparent[c]);
  }
}

}  // namespace bt
