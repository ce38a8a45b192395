#pragma once

#include <array>
#include <string>
#include <vector>

#include "devices/desktop/Gl.h"
#include "engine/render/RenderScene.h"

namespace bt {

// Draws a RenderScene with OpenGL 3.3: every camera in depth order, each with a
// sky, the meshes instanced by primitive (one draw per primitive in view, so a
// whole city is a few dozen draws), the sun's shadows, fog, the decals (skid
// marks) and the particles.
class SceneRenderer {
 public:
  SceneRenderer() = default;
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  bool Init(std::string* error);
  // Draws into the bound framebuffer of `width` × `height` pixels. With no camera
  // the picture is cleared to a dark grey.
  void Draw(const RenderScene& scene, int width, int height, GlStats& stats);

 private:
  struct MeshGpu {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
  };
  // Per-instance attributes, as the vertex shader reads them.
  struct InstanceGpu {
    float row0[4], row1[4], row2[4];
    float size[4];  // xyz size, w pattern
    float color[4];
    float emissive[4];  // rgb emissive, w pattern scale
    float pattern[4];   // rgb pattern colour, w unlit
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

  void FillInstances(const RenderScene& scene, const std::vector<uint32_t>& order);
  void DrawBatches(const std::vector<uint32_t>& order, const RenderScene& scene, GlStats& stats);
  void BindInstances(MeshKind kind, size_t firstInstance);
  bool ShadowPass(const RenderScene& scene, const CameraView& camera, Mat4* lightViewProj,
                  GlStats& stats);
  void DrawSky(const CameraView& camera, const RenderScene& scene, GlStats& stats);
  void DrawParticles(const RenderScene& scene, const CameraView& camera, GlStats& stats);
  void DrawDecals(const RenderScene& scene, const CameraView& camera, GlStats& stats);
  void EnsureShadowMap(int size);

  bool ready_ = false;
  GLuint meshProgram_ = 0, depthProgram_ = 0, skyProgram_ = 0, particleProgram_ = 0;
  GLuint decalProgram_ = 0, decalVao_ = 0, decalBuffer_ = 0;
  std::array<MeshGpu, static_cast<size_t>(MeshKind::Count)> meshes_{};
  GLuint instanceBuffer_ = 0;
  GLuint particleVao_ = 0, particleBuffer_ = 0;
  GLuint skyVao_ = 0;
  GLuint shadowFbo_ = 0, shadowTexture_ = 0;
  int shadowSize_ = 0;
  std::vector<InstanceGpu> instanceData_;
  std::vector<ParticleGpu> particleData_;
  std::vector<DecalVertex> decalData_;
  std::vector<uint32_t> scratch_;
  long written_ = 0;
};

}  // namespace bt
