#include "engine/render/RenderScene.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Materials.h"
#include "engine/render/ParticleSimulation.h"

namespace bt {

QualitySettings QualityFor(int level) {
  // Levels 0, 1, 2: shadows, shadow map, shadow range, draw distance, particle share.
  static const QualitySettings kLevels[] = {
      {false, 0, 0, 220, 0.25f},
      {true, 1024, 60, 450, 0.5f},
      {true, 2048, 90, 1000, 1},
  };
  return kLevels[std::clamp(level, 0, 2)];
}

namespace {

struct Walker {
  const RenderOptions& options;
  RenderScene& out;
  ParticleSimulation& particles;
  std::vector<std::pair<const Camera*, Quat>> cameras;
  std::vector<Vec3> cameraPositions;
  bool haveLight = false;

  void Visit(const Object& o, Vec3 parentPos, Quat parentRot) {
    if (!o.ActiveSelf() || !o.ActiveInHierarchy()) return;
    Vec3 pos = parentPos + parentRot * o.LocalPosition();
    Quat rot = parentRot * o.LocalRotation();
    for (const auto& c : o.Components()) {
      const ComponentType* type = &c->Type();
      if (type == &TypeOf<MeshRenderer>()) {
        if (c->Enabled()) AddMesh(static_cast<const MeshRenderer&>(*c), o, pos, rot);
      } else if (type == &TypeOf<ParticleEmitter>()) {
        particles.Visit(static_cast<const ParticleEmitter&>(*c), pos, rot, o.Layer(),
                        options.deltaTime, out.quality.particleFraction);
      } else if (type == &TypeOf<Camera>()) {
        if (c->Enabled()) {
          cameras.push_back({static_cast<const Camera*>(c.get()), rot});
          cameraPositions.push_back(pos);
        }
      } else if (type == &TypeOf<Light>()) {
        if (c->Enabled() && !haveLight) AddLight(static_cast<const Light&>(*c), rot);
      }
    }
    for (const Object* child : o.Children()) Visit(*child, pos, rot);
  }

  void AddMesh(const MeshRenderer& r, const Object& o, Vec3 pos, Quat rot) {
    MeshInstance inst;
    inst.size = Scale(r.size, o.Scale());
    Vec3 origin = pos + rot * r.center;
    inst.pose = Mat4::TRS(origin, rot, Vec3::One());
    inst.world = Mat4::TRS(origin, rot, inst.size);
    inst.mesh = r.Kind();
    inst.material = r.MaterialIndex();
    inst.layer = o.Layer();
    inst.castShadows = r.castShadows;
    inst.transparent = Materials::At(inst.material).color.a < 0.999f;
    inst.boundsCenter = origin;
    inst.boundsRadius = 0.5f * inst.size.Length();
    out.instances.push_back(inst);
  }

  void AddLight(const Light& l, Quat rot) {
    haveLight = true;
    out.light.direction = (rot * Vec3::Forward()).Normalized();
    out.light.color = l.color;
    out.light.intensity = l.intensity;
    out.light.ambient = l.ambient;
    out.light.shadows = l.shadows;
  }
};

void FillCamera(const Camera& c, Vec3 pos, Quat rot, const RenderScene& scene, float aspect,
                CameraView& v) {
  v.position = pos;
  v.forward = rot * Vec3::Forward();
  v.right = rot * Vec3::Right();
  v.up = rot * Vec3::Up();
  v.nearClip = std::max(c.nearClip, 1e-3f);
  v.farClip = std::max(std::min(c.farClip, scene.quality.drawDistance), v.nearClip + 1e-3f);
  v.fieldOfView = c.fieldOfView;
  v.orthographic = c.orthographic;
  v.orthographicSize = c.orthographicSize;
  v.cullingMask = static_cast<uint32_t>(c.cullingMask);
  v.depth = c.depth;
  v.clearColor = c.clearColor;
  v.background = c.backgroundColor;
  v.fogEnd = std::min(c.fogEnd, v.farClip);
  v.fogStart = std::min(c.fogStart, v.fogEnd * 0.8f);
  v.view = Mat4::View(pos, rot);
  v.projection =
      c.orthographic
          ? Mat4::Orthographic(c.orthographicSize, aspect, v.nearClip, v.farClip)
          : Mat4::Perspective(Clamp(c.fieldOfView, 1e-2f, 179.0f), aspect, v.nearClip, v.farClip);
  v.viewProjection = v.projection * v.view;

  Frustum frustum = Frustum::FromViewProjection(v.viewProjection);
  v.visible.clear();
  for (uint32_t i = 0; i < scene.instances.size(); ++i) {
    const MeshInstance& m = scene.instances[i];
    if (!((v.cullingMask >> m.layer) & 1u)) continue;
    if (!frustum.IntersectsSphere(m.boundsCenter, m.boundsRadius)) continue;
    v.visible.push_back(i);
  }
  v.visibleParticles.clear();
  for (uint32_t i = 0; i < scene.particles.size(); ++i) {
    if ((v.cullingMask >> scene.particles[i].layer) & 1u) v.visibleParticles.push_back(i);
  }
}

}  // namespace

void BuildRenderScene(Scene& scene, const RenderOptions& options, RenderScene& out) {
  out.instances.clear();
  out.particles.clear();
  out.decals.clear();
  out.light = LightView{};
  out.quality = QualityFor(options.qualityLevel);
  out.pixelWidth = options.pixelWidth;
  out.pixelHeight = options.pixelHeight;

  ParticleSimulation& sim = scene.Extension<ParticleSimulation>();
  Walker walker{options, out, sim, {}, {}, false};
  for (const Object* root : scene.Roots()) walker.Visit(*root, Vec3::Zero(), Quat::Identity());
  sim.Finish(std::max(options.deltaTime, 0.0f), out.particles);

  // Cameras by depth; equal depths keep scene order.
  std::vector<size_t> order(walker.cameras.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return walker.cameras[a].first->depth < walker.cameras[b].first->depth;
  });
  float aspect = options.pixelHeight > 0 ? static_cast<float>(options.pixelWidth) /
                                               static_cast<float>(options.pixelHeight)
                                         : 1.0f;
  out.cameras.resize(order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    size_t k = order[i];
    FillCamera(*walker.cameras[k].first, walker.cameraPositions[k], walker.cameras[k].second, out,
               aspect, out.cameras[i]);
  }
}

}  // namespace bt
