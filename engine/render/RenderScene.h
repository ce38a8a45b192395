#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Math.h"
#include "engine/render/Mat4.h"
#include "engine/render/MeshRenderer.h"

namespace bt {

class Scene;

// What a quality level (Runtime::QualityLevel(), 0 to 2) draws.
struct QualitySettings {
  bool shadows = true;
  int shadowMapSize = 2048;
  float shadowRange = 90;      // metres around the camera that get shadows
  float drawDistance = 1000;   // metres; also caps each camera's far clip
  float particleFraction = 1;  // share of each emitter's particles drawn
  // Share of the picture's width and height the 3D scene is drawn at (then
  // scaled up to it; the widgets are drawn at the picture's own size).
  float renderScale = 1;
};
QualitySettings QualityFor(int level);

// One mesh to draw: a unit primitive placed by `world` (which includes the size).
// Each enabled renderer keeps its slot in RenderScene::instances while it is
// drawn; a slot it left is `drawn` false until another renderer takes it.
struct MeshInstance {
  Mat4 world;
  // Pose without the size, and the size, for normals and surface patterns.
  Mat4 pose;
  Vec3 size;
  MeshKind mesh = MeshKind::Box;
  int material = 0;  // index in Materials
  int layer = 0;
  bool castShadows = true;
  bool transparent = false;
  Vec3 boundsCenter;
  float boundsRadius = 0;
  bool drawn = true;
};

struct ParticleInstance {
  Vec3 position;
  float size = 1;  // diameter in metres
  Color color;
  // 0 = blended like smoke, 1 = added like fire.
  float additive = 0;
  int layer = 0;
};

// A flat mark lying on a surface (skid marks), drawn over what is below it.
struct DecalQuad {
  Vec3 corners[4];  // in order around the quad
  Color color;      // alpha: how dark the mark is
  int layer = 0;
};

struct CameraView {
  Mat4 view, projection, viewProjection;
  Vec3 position, forward, right, up;
  float nearClip = 0.3f, farClip = 1000;
  float fieldOfView = 60;
  bool orthographic = false;
  float orthographicSize = 5;
  uint32_t cullingMask = 0xffffffffu;
  float depth = 0;
  bool clearColor = true;
  Color background;
  float fogStart = 0, fogEnd = 0;
  // Indices into RenderScene::instances that this camera draws: on a layer it
  // draws, within its far clip and its view.
  std::vector<uint32_t> visible;
  // Indices into RenderScene::particles on a layer it draws.
  std::vector<uint32_t> visibleParticles;
};

struct LightView {
  Vec3 direction{0.35f, -0.8f, 0.45f};  // the way the light travels, unit length
  Color color{1, 0.96f, 0.88f, 1};
  float intensity = 1;
  Color ambient{0.42f, 0.46f, 0.52f, 1};
  bool shadows = true;
};

// A frame's drawing data, taken from a scene: plain values, no scene pointers,
// so the GL side (or a test) needs nothing else. The mesh instances are kept
// from one build to the next: a build writes only the slots whose renderer
// moved, changed, came or went, and says which.
struct RenderScene {
  std::vector<MeshInstance> instances;
  // The slots of `instances` the last build wrote; every slot when `allChanged`
  // (the first build into this RenderScene, another scene, a material redefined).
  std::vector<uint32_t> changed;
  bool allChanged = true;
  // Builds of one scene into this RenderScene form a series, numbered from 1: a
  // drawer that saw build n of the series needs only build n + 1's changes.
  uint64_t series = 0;
  uint64_t build = 0;
  std::vector<ParticleInstance> particles;
  // Filled by whoever draws (the vehicle kit's skid marks); extraction clears it.
  std::vector<DecalQuad> decals;
  std::vector<CameraView> cameras;  // by depth, the first drawn first
  LightView light;
  QualitySettings quality;
  int pixelWidth = 0, pixelHeight = 0;

  // Instances that are drawn (slots in use).
  size_t DrawnCount() const;
};

struct RenderOptions {
  int pixelWidth = 1920;
  int pixelHeight = 1080;
  int qualityLevel = 2;
  // Game time since the last extraction; particles move by it (0 = frozen).
  float deltaTime = 0;
};

// Fills `out` (reusing its storage) from the active objects of the scene. Poses
// are the objects' kept world poses; an instance is worked out again only when
// its object's pose, its renderer's settings or its object's size or layer
// changed since the previous build into the same `out`.
void BuildRenderScene(Scene& scene, const RenderOptions& options, RenderScene& out);

// A renderer that goes frees its slot (MeshRenderer calls this).
void ForgetMeshRenderer(MeshRenderer& renderer);

}  // namespace bt
