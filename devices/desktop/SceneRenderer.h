#pragma once

#include <array>
#include <string>
#include <vector>

#include "devices/desktop/Gl.h"
#include "engine/render/DrawLists.h"
#include "engine/render/RenderScene.h"

namespace bt {

// Draws a RenderScene with OpenGL 3.3: every camera in depth order, each with a
// sky, the meshes instanced by primitive (one draw per primitive in view, so a
// whole city is a few dozen draws), the sun's shadows, fog, the decals (skid
// marks) and the particles. The mesh instances are kept on the GPU (a buffer
// texture, a slot each) and only those the frame's build wrote are sent again;
// each pass sends its list of slots (DrawLists).
class SceneRenderer {
 public:
  SceneRenderer() = default;
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  bool Init(std::string* error);
  // Draws into the bound framebuffer of `width` × `height` pixels. With no camera
  // the picture is cleared to a dark grey. Below a render scale of 1 the scene
  // is drawn into a smaller picture of its own, then stretched over the bound one.
  void Draw(const RenderScene& scene, int width, int height, GlStats& stats);

 public:
  // An instance as the vertex shader fetches it: seven RGBA32F texels a slot.
  struct InstanceGpu {
    float row0[4], row1[4], row2[4];
    float size[4];  // xyz size, w pattern
    float color[4];
    float emissive[4];  // rgb emissive, w pattern scale
    float pattern[4];   // rgb pattern colour, w unlit
  };

 private:
  struct MeshGpu {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
  };
  struct DecalVertex {
    float position[3];
    float color[4];
  };
  struct ParticleGpu {
    float posSize[4];
    float color[4];
    float additive;
  };

  static constexpr size_t kTexelsPerInstance = 7;
  static constexpr GLint kInstanceUnit = 1;  // the shadow map is on unit 0
  // WebGL's instance texture: texels a row (the vertex shader's 1024).
  static constexpr size_t kInstanceRowTexels = 1024;

  static InstanceGpu Pack(const MeshInstance& m);
  // The instance texels the driver can hold; room for `capacity` instances;
  // writes instances from slot `first` on.
  static size_t MaxInstanceTexels();
  void ReserveInstances(size_t capacity);
  void WriteInstances(size_t first, const std::vector<InstanceGpu>& data);
  // Sends the slots the build wrote (all of them for a new series); how many.
  long UploadInstances(const RenderScene& scene);
  void DrawPass(const DrawLists::Pass& pass, GLint kindLocation, GlStats& stats);
  void ShadowPass(GlStats& stats);
  void DrawSky(const CameraView& camera, const RenderScene& scene, GlStats& stats);
  void DrawParticles(const RenderScene& scene, const CameraView& camera, GlStats& stats);
  void DrawDecals(const RenderScene& scene, const CameraView& camera, GlStats& stats);
  void EnsureShadowMap(int size);
  // The cameras' pictures into the bound framebuffer `target_`.
  void DrawCameras(const RenderScene& scene, int width, int height, GlStats& stats);
  // The smaller picture of a render scale below 1: colour and depth.
  void EnsureScaledTarget(int width, int height);

  bool ready_ = false;
  GLuint meshProgram_ = 0, depthProgram_ = 0, skyProgram_ = 0, particleProgram_ = 0;
  GLuint decalProgram_ = 0, decalVao_ = 0, decalBuffer_ = 0;
  std::array<MeshGpu, static_cast<size_t>(MeshKind::Count)> meshes_{};
  GLuint instanceBuffer_ = 0, instanceTexture_ = 0, slotBuffer_ = 0;
  size_t capacity_ = 0;              // instance slots the buffer has room for
  size_t maxInstances_ = 0;          // what the driver's buffer textures allow
  uint64_t series_ = 0, build_ = 0;  // the build the buffer holds
  DrawLists lists_;
  GLuint particleVao_ = 0, particleBuffer_ = 0;
  GLuint skyVao_ = 0;
  GLuint shadowFbo_ = 0, shadowTexture_ = 0;
  int shadowSize_ = 0;
  GLuint target_ = 0;  // the framebuffer the cameras draw into
  GLuint scaledFbo_ = 0, scaledColor_ = 0, scaledDepth_ = 0;
  int scaledWidth_ = 0, scaledHeight_ = 0;
  std::vector<InstanceGpu> staging_;
  std::vector<uint32_t> changed_;
  std::vector<ParticleGpu> particleData_;
  std::vector<DecalVertex> decalData_;
  std::vector<uint32_t> scratch_;
};

}  // namespace bt
