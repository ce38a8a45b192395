/*
 * Turns a scene's active objects into the plain drawing data of one frame. BuildRenderScene
 * settles the quality first, then fills mesh instances and particles, picks the light and fills
 * the cameras last, because each camera stores indices into the finished instance and particle
 * lists. MeshSlots stays with the scene between builds and remembers what each instance was made
 * from, so an unmoved mesh costs a comparison instead of new matrices. Its records and
 * RenderScene::instances share one index, the slot, which the renderer also stores.
 * ForgetMeshRenderer gives a slot back between builds, and the next build reports it.
 */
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
  // Levels 0, 1, 2: shadows, shadow map, shadow range, draw distance, particle
  // share, render scale. The lowest level fills a quarter of the pixels: a
  // software renderer (a browser without a GPU) spends its frame on them.
  static const QualitySettings kLevels[] = {
      {false, 0, 0, 220, 0.25f, 0.5f},
      {true, 1024, 60, 450, 0.5f, 1},
      {true, 2048, 90, 1000, 1, 1},
  };
  // Levels outside the table take the nearest row: -1 gives row 0 and 7 gives row 2.
  return kLevels[std::clamp(level, 0, 2)];
}

size_t RenderScene::DrawnCount() const {
  size_t n = 0;
  for (const MeshInstance& m : instances) n += m.drawn ? 1 : 0;
  return n;
}

namespace {

// The scene's drawn mesh renderers, one record per slot of RenderScene::instances,
// with what the slot was worked out from: a build compares and works out again
// only what differs.
class MeshSlots : public SceneExtension {
 public:
  explicit MeshSlots(Scene&) {}

  void Build(Scene& scene, RenderScene& out);
  void Forget(MeshRenderer& renderer);

  // Kept lists for the rest of the extraction (no allocation a frame).
  std::vector<ParticleEmitter*> emitters;
  std::vector<Light*> lights;
  std::vector<Camera*> cameras;

 private:
  struct Record {
    MeshRenderer* renderer = nullptr;  // nullptr: a free slot
    const Object* parent = nullptr;
    uint32_t poseVersion = 0;
    uint32_t seen = 0;  // the build that last found it drawn
    Vec3 scale, size, center;
    MeshKind mesh = MeshKind::Box;
    int material = 0;
    int layer = 0;
    bool castShadows = true;
  };

  bool Unchanged(const Record& r, const MeshRenderer& renderer, const Object& o) const;
  void Write(uint32_t slot, RenderScene& out);
  void Free(uint32_t slot, RenderScene* out);

  std::vector<Record> records_;
  // Slots whose record has no renderer, reused from the back before the arrays grow.
  std::vector<uint32_t> free_;
  // Slots freed by renderers that went since the last build.
  std::vector<uint32_t> forgotten_;
  std::vector<MeshRenderer*> renderers_;
  uint32_t builds_ = 0;
  // The RenderScene the last build went to, its series and build number, and
  // the material library's version then.
  const RenderScene* target_ = nullptr;
  uint64_t series_ = 0;
  uint64_t build_ = 0;
  int materialsVersion_ = -1;
};

// Numbers start at 1, so a RenderScene still at its default series 0 matches none, and the one
// counter serves every scene, so two scenes cannot hold the same series.
uint64_t NewSeries() {
  static uint64_t next = 0;
  return ++next;
}

// Compares the inputs that Write copies into the record; an input added to Write has to be added
// here too, or a change to it leaves a stale instance. A material's colour is not among them:
// Build covers that through Materials::Version().
bool MeshSlots::Unchanged(const Record& r, const MeshRenderer& renderer, const Object& o) const {
  return r.poseVersion == o.PoseVersion() && r.parent == o.Parent() && r.scale == o.Scale() &&
         r.size == renderer.size && r.center == renderer.center &&
         r.castShadows == renderer.castShadows && r.layer == o.Layer() &&
         r.mesh == renderer.Kind() && r.material == renderer.MaterialIndex();
}

void MeshSlots::Write(uint32_t slot, RenderScene& out) {
  Record& r = records_[slot];
  const MeshRenderer& renderer = *r.renderer;
  const Object& o = renderer.GetObject();
  r.parent = o.Parent();
  r.poseVersion = o.PoseVersion();
  r.scale = o.Scale();
  r.size = renderer.size;
  r.center = renderer.center;
  r.castShadows = renderer.castShadows;
  r.layer = o.Layer();
  r.mesh = renderer.Kind();
  r.material = renderer.MaterialIndex();

  MeshInstance& inst = out.instances[slot];
  // A reused slot still holds its former renderer's values, so it starts again from the defaults.
  inst = MeshInstance{};
  Quat rot = o.Rotation();
  inst.size = Scale(r.size, r.scale);
  Vec3 origin = o.Position() + rot * r.center;
  inst.pose = Mat4::TRS(origin, rot, Vec3::One());
  inst.world = Mat4::TRS(origin, rot, inst.size);
  inst.mesh = r.mesh;
  inst.material = r.material;
  inst.layer = r.layer;
  inst.castShadows = r.castShadows;
  // An alpha of 1 is opaque, while 254/255, about 0.996, already counts as transparent.
  inst.transparent = Materials::At(inst.material).color.a < 0.999f;
  inst.boundsCenter = origin;
  // Half the diagonal, the sphere around a box of this size: 2 x 3 x 6 has length 7, so the radius
  // is 3.5.
  inst.boundsRadius = 0.5f * inst.size.Length();
  inst.drawn = true;
}

void MeshSlots::Free(uint32_t slot, RenderScene* out) {
  Record& r = records_[slot];
  if (!r.renderer) return;
  r.renderer->SetRenderSlot(MeshRenderer::kNoSlot);
  r.renderer = nullptr;
  free_.push_back(slot);
  // Written only when the RenderScene is ours; another one is written over whole.
  if (out) {
    out->instances[slot].drawn = false;
    // With allChanged set the list stays empty, since a drawer has to read every slot anyway.
    if (!out->allChanged) out->changed.push_back(slot);
  }
}

void MeshSlots::Forget(MeshRenderer& renderer) {
  uint32_t slot = renderer.RenderSlot();
  // The stored number alone proves nothing: the slot is the renderer's only if the record points
  // back to it.
  if (slot >= records_.size() || records_[slot].renderer != &renderer) return;
  // The next build tells the drawer (its RenderScene is not at hand here).
  Free(slot, nullptr);
  forgotten_.push_back(slot);
}

void MeshSlots::Build(Scene& scene, RenderScene& out) {
  ++builds_;
  // Slots can be kept only if `out` still holds exactly what this object wrote last. Another scene
  // building into it changes its series, and a different or reset RenderScene fails the address or
  // number test. A new material version also counts, because `transparent` was worked out from the
  // material's colour.
  const bool fresh = &out != target_ || out.series != series_ || out.build != build_ ||
                     Materials::Version() != materialsVersion_;
  if (fresh) {
    series_ = NewSeries();
    build_ = 0;
  }
  out.series = series_;
  out.build = ++build_;
  out.allChanged = fresh;
  out.changed.clear();
  // Makes every slot number valid in `out` before the loops below index it.
  out.instances.resize(records_.size());
  // Has to run before the renderers are visited: a new renderer may take a forgotten slot in this
  // same build, and switching it off afterwards would hide the new mesh. Such a slot is then
  // listed twice in `changed`.
  if (!fresh) {
    for (uint32_t slot : forgotten_) {
      out.instances[slot].drawn = false;
      out.changed.push_back(slot);
    }
  }
  forgotten_.clear();

  scene.FindComponents(renderers_, false);
  for (MeshRenderer* renderer : renderers_) {
    if (!renderer->Enabled()) continue;
    uint32_t slot = renderer->RenderSlot();
    if (slot >= records_.size() || records_[slot].renderer != renderer) {
      if (free_.empty()) {
        slot = static_cast<uint32_t>(records_.size());
        // Both arrays grow together, so the new slot is the last index of each.
        records_.emplace_back();
        out.instances.emplace_back();
      } else {
        slot = free_.back();
        free_.pop_back();
      }
      records_[slot] = Record{};
      records_[slot].renderer = renderer;
      renderer->SetRenderSlot(slot);
      Write(slot, out);
      if (!fresh) out.changed.push_back(slot);
    } else if (fresh || !Unchanged(records_[slot], *renderer, renderer->GetObject())) {
      Write(slot, out);
      if (!fresh) out.changed.push_back(slot);
    }
    // Also stamped on unchanged renderers; the loop below frees any slot without this build's
    // number.
    records_[slot].seen = builds_;
  }
  // Renderers switched off or on an object gone inactive since the last build.
  for (uint32_t slot = 0; slot < records_.size(); ++slot) {
    Record& r = records_[slot];
    if (r.renderer && r.seen != builds_) Free(slot, &out);
    // Free slots were not written in this build, and instances added by resize start with `drawn`
    // true, so they are switched off here.
    if (fresh && !r.renderer) out.instances[slot].drawn = false;
  }
  target_ = &out;
  materialsVersion_ = Materials::Version();
}

}  // namespace

void ForgetMeshRenderer(MeshRenderer& renderer) {
  // Without a MeshSlots in the scene there is no slot to give back.
  if (MeshSlots* slots = renderer.GetScene().FindExtension<MeshSlots>()) slots->Forget(renderer);
}

namespace {

void FillCamera(const Camera& c, Vec3 pos, Quat rot, const RenderScene& scene, float aspect,
                CameraView& v) {
  v.position = pos;
  v.forward = rot * Vec3::Forward();
  v.right = rot * Vec3::Right();
  v.up = rot * Vec3::Up();
  v.nearClip = std::max(c.nearClip, 1e-3f);
  // Keeps at least a millimetre between the clip planes, so the projection does not divide by
  // zero. At quality level 0 a far clip of 1000 becomes 220.
  v.farClip = std::max(std::min(c.farClip, scene.quality.drawDistance), v.nearClip + 1e-3f);
  v.fieldOfView = c.fieldOfView;
  v.orthographic = c.orthographic;
  v.orthographicSize = c.orthographicSize;
  v.cullingMask = static_cast<uint32_t>(c.cullingMask);
  v.depth = c.depth;
  v.clearColor = c.clearColor;
  v.background = c.backgroundColor;
  v.fogEnd = std::min(c.fogEnd, v.farClip);
  // Leaves the fog a stretch to thicken over: with fogEnd at 220 it starts at 176 or nearer.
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
    // Bit n of the mask stands for layer n; the mask is unsigned, so shifting brings in zeros.
    if (!m.drawn || !((v.cullingMask >> m.layer) & 1u)) continue;
    if (!frustum.IntersectsSphere(m.boundsCenter, m.boundsRadius)) continue;
    v.visible.push_back(i);
  }
  v.visibleParticles.clear();
  // Particles are picked by layer alone, with no test against the frustum.
  for (uint32_t i = 0; i < scene.particles.size(); ++i) {
    if ((v.cullingMask >> scene.particles[i].layer) & 1u) v.visibleParticles.push_back(i);
  }
}

}  // namespace

void BuildRenderScene(Scene& scene, const RenderOptions& options, RenderScene& out) {
  out.particles.clear();
  out.decals.clear();
  // With no enabled light in the scene, LightView's default daylight stays in place.
  out.light = LightView{};
  out.quality = QualityFor(options.qualityLevel);
  out.pixelWidth = options.pixelWidth;
  out.pixelHeight = options.pixelHeight;

  MeshSlots& slots = scene.Extension<MeshSlots>();
  slots.Build(scene, out);

  ParticleSimulation& sim = scene.Extension<ParticleSimulation>();
  scene.FindComponents(slots.emitters, false);
  for (const ParticleEmitter* e : slots.emitters) {
    const Object& o = e->GetObject();
    sim.Visit(*e, o.Position(), o.Rotation(), o.Layer(), options.deltaTime,
              out.quality.particleFraction);
  }
  // Comes after every emitter's Visit and is the step handed the particle list, which FillCamera
  // later indexes.
  sim.Finish(std::max(options.deltaTime, 0.0f), out.particles);

  // The first light that is on, in scene order.
  scene.FindComponents(slots.lights, false);
  for (const Light* l : slots.lights) {
    if (!l->Enabled()) continue;
    out.light.direction = (l->GetObject().Rotation() * Vec3::Forward()).Normalized();
    out.light.color = l->color;
    out.light.intensity = l->intensity;
    out.light.ambient = l->ambient;
    out.light.shadows = l->shadows;
    break;
  }

  // Cameras by depth; equal depths keep scene order.
  std::vector<Camera*>& cameras = slots.cameras;
  scene.FindComponents(cameras, false);
  // remove_if keeps the order of the cameras that stay, which the stable sort relies on for equal
  // depths.
  cameras.erase(
      std::remove_if(cameras.begin(), cameras.end(), [](const Camera* c) { return !c->Enabled(); }),
      cameras.end());
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  // 1920 by 1080 gives about 1.78; a height of zero gives 1 instead of a division by zero.
  float aspect = options.pixelHeight > 0 ? static_cast<float>(options.pixelWidth) /
                                               static_cast<float>(options.pixelHeight)
                                         : 1.0f;
  // Views left from the last build keep their index lists' storage, so FillCamera has to set every
  // field of CameraView; one it skipped would carry over an old value.
  out.cameras.resize(cameras.size());
  for (size_t i = 0; i < cameras.size(); ++i) {
    const Object& o = cameras[i]->GetObject();
    FillCamera(*cameras[i], o.Position(), o.Rotation(), out, aspect, out.cameras[i]);
  }
}

}  // namespace bt
