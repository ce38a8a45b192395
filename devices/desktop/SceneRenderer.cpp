/*
 * Draws a built scene with OpenGL: sky, opaque meshes, decals, see-through meshes and particles,
 * with one shadow map for one camera. Init must succeed with a current GL context before Draw does
 * anything. Draw picks the framebuffer, at full size or scaled down, and hands over to
 * DrawCameras, which sends changed instances to the GPU, has lists_ sort them into batches of slot
 * numbers, fills the shadow map and then draws camera after camera. The vertex shaders fetch an
 * instance's data by its slot, so a batch carries only slot numbers. The passes share GL state and
 * target_, so their order matters.
 */
#include "devices/desktop/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "devices/desktop/Meshes.h"
#include "engine/render/DrawLists.h"
#include "engine/render/Materials.h"

namespace bt {

namespace {

// --- Shaders ---

// The instance layout and the placing of a unit primitive, shared by the lit and
// the shadow-depth passes. Capsule vertices keep round caps at any proportion.
constexpr const char* kPlaceInstance = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aRound;
layout(location = 3) in uint iSlot;
#ifdef GL_ES
// WebGL has no buffer textures: the same texels, row after row of a 2D float texture.
uniform sampler2D uInstances;
vec4 Texel(int i) { return texelFetch(uInstances, ivec2(i % 1024, i / 1024), 0); }
#else
uniform samplerBuffer uInstances;
vec4 Texel(int i) { return texelFetch(uInstances, i); }
#endif

vec4 iRow0, iRow1, iRow2, iSize, iColor, iEmissive, iPattern;

// The instance's seven texels in the kept instance buffer (see SceneRenderer::InstanceGpu).
void FetchInstance() {
  int base = int(iSlot) * 7;
  iRow0 = Texel(base);
  iRow1 = Texel(base + 1);
  iRow2 = Texel(base + 2);
  iSize = Texel(base + 3);
  iColor = Texel(base + 4);
  iEmissive = Texel(base + 5);
  iPattern = Texel(base + 6);
}

vec3 LocalPosition(out vec3 localNormal) {
  vec3 size = max(iSize.xyz, vec3(1e-4));
  vec3 local = aPos * size;
  localNormal = aNormal / size;
  if (aRound.w > 0.5) {
    float r = 0.5 * min(min(size.x, size.z), size.y);
    vec3 radii = vec3(size.x * 0.5, r, size.z * 0.5);
    local = vec3(0.0, sign(aPos.y) * (size.y * 0.5 - r), 0.0) + aRound.xyz * radii;
    localNormal = aRound.xyz / radii;
  }
  return local;
}

vec3 ToWorld(vec3 local) {
  vec4 l = vec4(local, 1.0);
  return vec3(dot(iRow0, l), dot(iRow1, l), dot(iRow2, l));
}
)";

// The text has no version line because WithHeader puts one in front, together with FetchInstance
// and its helpers. The local normal is already divided by the size, which keeps it perpendicular
// on stretched primitives; its length is arbitrary here and the fragment shader normalizes it.
// vFaceNormal stays in the primitive's own axes, so patterns can tell walls from roofs however the
// object is turned.
constexpr const char* kMeshVertex = R"(
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
out vec3 vFaceNormal;
out vec4 vLightPos;
flat out vec4 vColor;
flat out vec4 vEmissive;
flat out vec4 vPattern;
flat out vec4 vSize;

void main() {
  FetchInstance();
  vec3 localNormal;
  vec3 local = LocalPosition(localNormal);
  vec3 world = ToWorld(local);
  vNormal = vec3(dot(iRow0.xyz, localNormal), dot(iRow1.xyz, localNormal),
                 dot(iRow2.xyz, localNormal));
  vWorld = world;
  vLocal = local;
  vFaceNormal = aRound.w > 0.5 ? aRound.xyz : aNormal;
  vLightPos = uLightViewProj * vec4(world, 1.0);
  vColor = iColor;
  vEmissive = iEmissive;
  vPattern = iPattern;
  vSize = iSize;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// PatternColor picks the surface by the number in vSize.w, and an unknown number keeps the base
// colour. Windows fits whole bays to a wall: 10 wide with bays of 3 gives floor(3.83) = 3 bays of
// 3.33, so no window is cut at a corner. Shadow averages four offset comparisons and treats points
// outside the map as lit. Fog is squared: starting at 50 and ending at 150, a point at 100 gets
// 0.5 squared, a quarter of the fog colour. Unlit materials skip sun and shadow but still take
// emission and fog.
constexpr const char* kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec3 vFaceNormal;
in vec4 vLightPos;
flat in vec4 vColor;
flat in vec4 vEmissive;
flat in vec4 vPattern;
flat in vec4 vSize;

uniform vec3 uLightDir;
uniform vec3 uSun;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform int uShadows;
uniform float uShadowTexel;
uniform vec2 uShadowBias;
uniform sampler2DShadow uShadowMap;
uniform int uMeshKind;
out vec4 fragColor;

float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float Noise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(Hash(i), Hash(i + vec2(1, 0)), f.x),
             mix(Hash(i + vec2(0, 1)), Hash(i + vec2(1, 1)), f.x), f.y);
}

// Facades: a grid of windows per floor on the walls, plain roofs; the ground
// floor gets wide shop windows.
vec3 Windows(vec3 base, vec3 glass, float bayWidth) {
  vec3 p = vLocal, n = vFaceNormal, size = vSize.xyz;
  if (abs(n.y) > 0.5) return base * 0.78;
  bool sideX = abs(n.x) > abs(n.z);
  float u = sideX ? p.z : p.x;
  float width = sideX ? size.z : size.x;
  float h = p.y + size.y * 0.5;
  float bays = max(1.0, floor(width / bayWidth + 0.5));
  float cu = (u + width * 0.5) / (width / bays);
  float fu = fract(cu);
  float storey = 3.2;
  float cv = h / storey;
  float fv = fract(cv);
  float seed = Hash(vec2(floor(cu), floor(cv)) + n.xz * 17.0 + vSize.xz);
  if (size.y > storey * 1.5 && h < storey) {
    if (fu > 0.08 && fu < 0.92 && fv > 0.12 && fv < 0.78) return glass * 1.25;
    return base * 0.82;
  }
  if (h > size.y - 0.6) return base * 0.9;
  if (fu > 0.2 && fu < 0.8 && fv > 0.3 && fv < 0.85) {
    vec3 g = glass * (0.75 + 0.5 * seed);
    return mix(g, g + vec3(0.12, 0.14, 0.16), smoothstep(0.5, 0.85, fv));
  }
  if (fv < 0.07) return base * 0.86;
  return base;
}

vec3 Road(vec3 base, vec3 paint, bool crossing) {
  vec3 p = vLocal, size = vSize.xyz;
  vec3 c = base * (0.9 + 0.2 * Noise(vWorld.xz * 2.5));
  if (vFaceNormal.y < 0.5) return c;
  bool alongX = size.x >= size.z;
  float along = alongX ? p.x : p.z;
  float across = alongX ? p.z : p.x;
  float halfWidth = (alongX ? size.z : size.x) * 0.5;
  float halfLength = (alongX ? size.x : size.z) * 0.5;
  if (crossing) {
    if (fract(across / 1.2) < 0.5 && abs(along) < halfLength - 0.3 &&
        abs(across) < halfWidth - 0.3) c = paint;
    return c;
  }
  if (halfWidth > 2.0) {
    if (abs(across) < 0.08 && fract(along / 6.0 + 0.25) < 0.5) c = paint;
    if (abs(abs(across) - (halfWidth - 0.35)) < 0.07) c = paint;
  }
  return c;
}

vec3 PatternColor(vec3 base) {
  int kind = int(vSize.w + 0.5);
  vec3 pc = vPattern.rgb;
  float s = max(vEmissive.w, 0.05);
  vec3 p = vLocal, n = vFaceNormal, size = vSize.xyz;
  if (kind == 1) return Windows(base, pc, s);
  if (kind == 2) return Road(base, pc, false);
  if (kind == 3) return Road(base, pc, true);
  if (kind == 4) {
    float m = Noise(vWorld.xz / s) * 0.65 + Noise(vWorld.xz / s * 4.1) * 0.35;
    return mix(base, pc, m);
  }
  if (kind == 5) {
    vec3 q = floor((p + size * 0.5) / s + 1e-3);
    return mod(q.x + q.y + q.z, 2.0) < 0.5 ? base : pc;
  }
  if (kind == 6) {
    vec2 uv = abs(n.y) > 0.5 ? vWorld.xz : (abs(n.x) > 0.5 ? vWorld.zy : vWorld.xy);
    vec2 f = fract(uv / s);
    if (min(f.x, f.y) < 0.04) return pc;
    return base * (0.94 + 0.12 * Hash(floor(uv / s)));
  }
  if (kind == 7) {
    float h = (p.y + size.y * 0.5) / max(size.y, 1e-3);
    float m = Noise(vWorld.xz / s + vWorld.y / s) * 0.7 + Noise(vWorld.xz / s * 3.3) * 0.3;
    vec3 c = base * (0.75 + 0.5 * m);
    float snow = smoothstep(0.72, 0.86, h + 0.12 * m) * step(0.3, normalize(vNormal).y);
    return mix(c, pc, snow);
  }
  if (kind == 8) return fract((vWorld.x + vWorld.y + vWorld.z) / s) < 0.5 ? base : pc;
  return base;
}

// Wheels get a light hub with spokes on their sides, so a turning wheel shows it.
vec3 WheelHub(vec3 base) {
  if (uMeshKind != 7 || abs(vFaceNormal.x) < 0.5) return base;
  vec2 q = vLocal.yz / max(vSize.yz * 0.5, vec2(1e-4));
  float r = length(q);
  if (r > 0.6) return base;
  float a = atan(q.y, q.x);
  float spoke = abs(sin(a * 2.5));
  if (r < 0.15 || spoke < 0.35) return vec3(0.72, 0.73, 0.75);
  return vec3(0.35, 0.36, 0.38);
}

float Shadow(vec3 normal) {
  if (uShadows == 0) return 1.0;
  vec3 lp = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
  if (lp.x <= 0.0 || lp.x >= 1.0 || lp.y <= 0.0 || lp.y >= 1.0 || lp.z >= 1.0) return 1.0;
  float slope = 1.0 - max(dot(normal, -uLightDir), 0.0);
  float bias = uShadowBias.x + uShadowBias.y * slope;
  float sum = 0.0;
  for (int i = 0; i < 4; ++i) {
    vec2 o = vec2(float(i & 1) - 0.5, float(i >> 1) - 0.5) * uShadowTexel * 1.5;
    sum += texture(uShadowMap, vec3(lp.xy + o, lp.z - bias));
  }
  float lit = sum * 0.25;
  // Fade out towards the edge of the shadowed area instead of a hard border.
  vec2 edge = min(lp.xy, 1.0 - lp.xy);
  return mix(1.0, lit, clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0));
}

void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 base = WheelHub(PatternColor(vColor.rgb));
  vec3 lit;
  if (vPattern.w > 0.5) {
    lit = base;
  } else {
    float ndl = max(dot(n, -uLightDir), 0.0);
    float shade = ndl > 0.0 ? Shadow(n) : 1.0;
    vec3 sky = uAmbient * (0.78 + 0.22 * n.y);
    lit = base * (sky + uSun * ndl * shade);
  }
  lit += vEmissive.rgb;
  float dist = length(vWorld - uCameraPos);
  float fog = clamp((dist - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
  fragColor = vec4(mix(lit, uFogColor, fog * fog), vColor.a);
}
)";

// Places vertices with the same helper functions as the lit pass, so the depths in the shadow map
// match the surfaces that are later compared with them. Here uViewProj is given the light's
// matrix, not a camera's.
constexpr const char* kDepthVertex = R"(
uniform mat4 uViewProj;
void main() {
  FetchInstance();
  vec3 n;
  gl_Position = uViewProj * vec4(ToWorld(LocalPosition(n)), 1.0);
}
)";

// Empty on purpose: the shadow framebuffer has no colour attachment, and depth is written without
// any help from the shader.
constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// Makes one triangle from the vertex number alone: 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3),
// which covers the whole screen with no diagonal seam. It is counter-clockwise, so it survives
// back-face culling left on by the camera before. The view ray is the unprojected far point minus
// the near point, and the fragment shader normalizes it after interpolation.
constexpr const char* kSkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProj;
out vec3 vDir;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 nearP = uInverseViewProj * vec4(p, -1.0, 1.0);
  vec4 farP = uInverseViewProj * vec4(p, 1.0, 1.0);
  vDir = farP.xyz / farP.w - nearP.xyz / nearP.w;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Blends from horizon to zenith by the height of the view ray; the power of 0.55 makes the change
// quick near the horizon. Below the horizon the colour is a flat, slightly darker horizon. The sun
// is two powers of the same cosine: 900 gives a small disc, 12 a wide faint glow.
constexpr const char* kSkyFragment = R"(#version 330 core
in vec3 vDir;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uLightDir;
uniform vec3 uSun;
out vec4 fragColor;
void main() {
  vec3 d = normalize(vDir);
  float up = clamp(d.y, 0.0, 1.0);
  vec3 c = mix(uHorizon, uZenith, pow(up, 0.55));
  if (d.y < 0.0) c = uHorizon * 0.92;
  float sun = max(dot(d, -uLightDir), 0.0);
  c += uSun * (pow(sun, 900.0) * 1.2 + pow(sun, 12.0) * 0.12);
  fragColor = vec4(c, 1.0);
}
)";

// All three attributes advance once per particle; the corner comes from the vertex number, so
// vertices 0 to 3 give (-1,-1), (1,-1), (-1,1), (1,1), a strip of two triangles. Half the size
// along the camera's right and up axes turns the quad to the viewer. Fog lowers alpha instead of
// mixing in the fog colour, so a distant particle vanishes and never shows as a fog-coloured
// patch.
constexpr const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec4 iPosSize;
layout(location = 1) in vec4 iColor;
layout(location = 2) in float iAdditive;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uCameraPos;
uniform vec2 uFog;
out vec2 vUv;
out vec4 vColor;
out float vAdditive;
void main() {
  vec2 c = vec2((gl_VertexID & 1) == 0 ? -1.0 : 1.0, (gl_VertexID & 2) == 0 ? -1.0 : 1.0);
  vec3 world = iPosSize.xyz + (uRight * c.x + uUp * c.y) * iPosSize.w * 0.5;
  float dist = length(iPosSize.xyz - uCameraPos);
  float fog = clamp((dist - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
  vUv = c;
  vColor = vec4(iColor.rgb, iColor.a * (1.0 - fog));
  vAdditive = iAdditive;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// The distance from the centre reaches 1 at the edge of the quad, where alpha is 0, so the corners
// are discarded and the particle looks round. The output needs the blend function (one, one minus
// source alpha) that DrawParticles sets; with ordinary alpha blending the colour would be
// multiplied by alpha twice.
constexpr const char* kParticleFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in float vAdditive;
out vec4 fragColor;
void main() {
  float r = length(vUv);
  float a = vColor.a * (1.0 - smoothstep(0.35, 1.0, r));
  if (a <= 0.004) discard;
  // Premultiplied: alpha 0 adds light (fire), alpha a covers (smoke).
  fragColor = vec4(vColor.rgb * a, a * (1.0 - vAdditive));
}
)";

// Decal corners arrive in world space, so there is no instance transform. As with particles, fog
// fades the alpha and lets the already fogged ground show through.
constexpr const char* kDecalVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec2 uFog;
out vec4 vColor;
void main() {
  float dist = length(aPos - uCameraPos);
  float fog = clamp((dist - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
  vColor = vec4(aColor.rgb, aColor.a * (1.0 - fog));
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// The colour is not premultiplied, which is why DrawDecals blends with source alpha and not with
// the particles' function.
constexpr const char* kDecalFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// GLSL wants the version directive before any other code, so it is put ahead of the shared block.
// The shaders that do not use that block carry their own version line.
std::string WithHeader(const char* common, const char* body) {
  return std::string("#version 330 core\n") + common + body;
}

// glUniform calls act on the program in use, not on the one passed here, so the caller must have
// called glUseProgram with the same program first. The matrix goes untransposed, so Mat4 has to
// hold its elements column by column. A name the shader does not use gives location -1, which GL
// ignores.
void SetMat4(GLuint program, const char* name, const Mat4& m) {
  glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, m.m);
}
void SetVec3(GLuint program, const char* name, Vec3 v) {
  glUniform3f(glGetUniformLocation(program, name), v.x, v.y, v.z);
}
// Alpha is dropped. The factor k carries a light's intensity, so the values may go above 1.
void SetColor3(GLuint program, const char* name, Color c, float k = 1) {
  glUniform3f(glGetUniformLocation(program, name), c.r * k, c.g * k, c.b * k);
}

// Depth comparison slack in metres (flat to the sun, and added for grazing
// surfaces): enough against shadow acne, small enough that a car's shadow still
// touches its wheels.
constexpr float kShadowBiasFlat = 0.04f;
// The shader adds this in proportion to one minus the cosine between the normal and the direction
// to the sun. A surface facing the sun gets 0.04 m in total; one tilted by 60 degrees gets 0.04 +
// 0.5 * 0.12 = 0.10 m.
constexpr float kShadowBiasSlope = 0.12f;

#ifdef __EMSCRIPTEN__
constexpr bool kWholeUploads = true;
// Must agree with the sampler type that kPlaceInstance declares for the same platform: a 2D
// texture here, a buffer texture in the other branch.
constexpr GLenum kInstanceTarget = GL_TEXTURE_2D;
constexpr GLenum kDepthTexelType = GL_UNSIGNED_INT;  // ES takes no floats for DEPTH_COMPONENT24
#else
constexpr bool kWholeUploads = false;
constexpr GLenum kInstanceTarget = GL_TEXTURE_BUFFER;
constexpr GLenum kDepthTexelType = GL_FLOAT;
#endif

// Derives the top of the sky from the horizon by cutting red most and blue least: (0.6, 0.7, 0.9)
// becomes about (0.33, 0.48, 0.91). The added 0.05 keeps a trace of blue under a black horizon,
// and the cap stops a bright one from passing 1.
Color Zenith(Color horizon) {
  return {horizon.r * 0.55f, horizon.g * 0.68f, std::min(1.0f, horizon.b * 0.95f + 0.05f), 1};
}

}  // namespace

// Has to run while the GL context is still current, since the names below are released through it.
SceneRenderer::~SceneRenderer() {
  if (!ready_) return;
  for (MeshGpu& m : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vertices);
    glDeleteBuffers(1, &m.indices);
  }
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteTextures(1, &instanceTexture_);
  glDeleteBuffers(1, &slotBuffer_);
  glDeleteBuffers(1, &particleBuffer_);
  glDeleteVertexArrays(1, &particleVao_);
  glDeleteVertexArrays(1, &skyVao_);
  glDeleteBuffers(1, &decalBuffer_);
  glDeleteVertexArrays(1, &decalVao_);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
  if (scaledFbo_) glDeleteFramebuffers(1, &scaledFbo_);
  // These may still be 0 when no frame was drawn at reduced scale; GL ignores the name 0 in delete
  // calls.
  GLuint buffers[] = {scaledColor_, scaledDepth_};
  glDeleteRenderbuffers(2, buffers);
  for (GLuint p : {meshProgram_, depthProgram_, skyProgram_, particleProgram_, decalProgram_}) {
    glDeleteProgram(p);
  }
}

// Builds the programs first and stops at the first that fails, leaving ready_ false so that Draw
// does nothing. The buffers and vertex arrays after that are set up once; later frames change
// their contents and, for meshes, the offset of the slot attribute.
bool SceneRenderer::Init(std::string* error) {
  meshProgram_ =
      BuildProgram(WithHeader(kPlaceInstance, kMeshVertex).c_str(), kMeshFragment, error);
  if (!meshProgram_) return false;
  depthProgram_ =
      BuildProgram(WithHeader(kPlaceInstance, kDepthVertex).c_str(), kDepthFragment, error);
  if (!depthProgram_) return false;
  skyProgram_ = BuildProgram(kSkyVertex, kSkyFragment, error);
  if (!skyProgram_) return false;
  particleProgram_ = BuildProgram(kParticleVertex, kParticleFragment, error);
  if (!particleProgram_) return false;
  decalProgram_ = BuildProgram(kDecalVertex, kDecalFragment, error);
  if (!decalProgram_) return false;

  glGenBuffers(1, &instanceBuffer_);
  glGenTextures(1, &instanceTexture_);
  glGenBuffers(1, &slotBuffer_);
  // Whole instances only: a limit of 65536 texels at seven per instance gives 9362.
  // UploadInstances cuts the scene to this number, and DrawCameras passes the same limit to the
  // draw lists so that both agree.
  maxInstances_ = MaxInstanceTexels() / kTexelsPerInstance;
  // A sampler's unit is stored in the program, so setting it once here is enough, as long as the
  // instance texture is bound to kInstanceUnit before drawing.
  for (GLuint program : {meshProgram_, depthProgram_}) {
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "uInstances"), kInstanceUnit);
  }
  glUseProgram(0);
  // The position in meshes_ is the MeshKind value itself, and DrawPass looks meshes up the same
  // way.
  for (size_t k = 0; k < meshes_.size(); ++k) {
    MeshData data = BuildMesh(static_cast<MeshKind>(k));
    MeshGpu& m = meshes_[k];
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, round)));
    glGenBuffers(1, &m.indices);
    // The vertex array remembers this binding, so it must be made while m.vao is bound. The array
    // buffer binding is not remembered that way: each attribute pointer call captures the buffer
    // bound at that moment, which is why slotBuffer_ can be bound next for attribute 3.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * 4),
                 data.indices.data(), GL_STATIC_DRAW);
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    // Each instance's slot, from the frame's slot lists.
    glBindBuffer(GL_ARRAY_BUFFER, slotBuffer_);
    glEnableVertexAttribArray(3);
    // The integer form of the call is required because the shader reads the slot as a uint; the
    // plain form would convert it to float. The divisor below makes the slot advance per instance
    // and not per vertex.
    glVertexAttribIPointer(3, 1, GL_UNSIGNED_INT, sizeof(uint32_t), nullptr);
    glVertexAttribDivisor(3, 1);
  }

  glGenVertexArrays(1, &particleVao_);
  // Nothing in this vertex array is per vertex: each attribute has divisor 1, and the shader makes
  // the four corners itself.
  glBindVertexArray(particleVao_);
  glGenBuffers(1, &particleBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleGpu),
                        reinterpret_cast<void*>(offsetof(ParticleGpu, posSize)));
  glVertexAttribDivisor(0, 1);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleGpu),
                        reinterpret_cast<void*>(offsetof(ParticleGpu, color)));
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(ParticleGpu),
                        reinterpret_cast<void*>(offsetof(ParticleGpu, additive)));
  glVertexAttribDivisor(2, 1);

  glGenVertexArrays(1, &decalVao_);
  glBindVertexArray(decalVao_);
  glGenBuffers(1, &decalBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, decalBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(DecalVertex),
                        reinterpret_cast<void*>(offsetof(DecalVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(DecalVertex),
                        reinterpret_cast<void*>(offsetof(DecalVertex, color)));

  // Holds no attributes, but the core profile refuses to draw without a vertex array bound.
  glGenVertexArrays(1, &skyVao_);
  glBindVertexArray(0);
  ready_ = true;
  return true;
}

// Reallocates only when the size differs from the last one, so calling it in each frame is cheap.
// It must come before ShadowPass, which uses the framebuffer and shadowSize_ set here.
void SceneRenderer::EnsureShadowMap(int size) {
  if (size == shadowSize_) return;
  if (!shadowTexture_) glGenTextures(1, &shadowTexture_);
  if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
               kDepthTexelType, nullptr);
  // With comparison turned on, linear filtering blends the results of neighbouring comparisons and
  // not the depths, which softens the edge of each of the shader's four samples.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // sampler2DShadow needs a comparison mode on the texture. With less-or-equal a sample returns 1,
  // lit, when the point is no farther from the light than the stored depth.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  const GLenum none = GL_NONE;
  // There is only a depth attachment, so drawing and reading of colour are switched off for this
  // framebuffer.
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  // This runs in the middle of a frame, so the framebuffer being drawn to is bound again.
  glBindFramebuffer(GL_FRAMEBUFFER, target_);
  shadowSize_ = size;
}

// Makes or resizes the smaller picture that Draw later stretches. Renderbuffers are enough because
// it is only copied and no shader reads it. The scaled framebuffer stays bound on a resize but not
// on the early return, so the caller binds its target itself.
void SceneRenderer::EnsureScaledTarget(int width, int height) {
  if (width == scaledWidth_ && height == scaledHeight_) return;
  if (!scaledFbo_) {
    glGenFramebuffers(1, &scaledFbo_);
    glGenRenderbuffers(1, &scaledColor_);
    glGenRenderbuffers(1, &scaledDepth_);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, scaledColor_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, scaledDepth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, scaledFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, scaledColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scaledDepth_);
  scaledWidth_ = width;
  scaledHeight_ = height;
}

static_assert(sizeof(SceneRenderer::InstanceGpu) == 7 * 4 * sizeof(float),
              "the vertex shader fetches seven texels an instance");

#ifdef __EMSCRIPTEN__
// The texture is kInstanceRowTexels wide and may be as tall as the device allows. That width must
// equal the 1024 written into Texel in kPlaceInstance, or the shader would fetch from the wrong
// places.
size_t SceneRenderer::MaxInstanceTexels() {
  GLint rows = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &rows);
  return static_cast<size_t>(std::max(rows, 0)) * kInstanceRowTexels;
}

// Rounds up to whole rows: 256 instances are 1792 texels, which take 2 rows of 1024. The old
// contents are lost, so the caller must write all instances again.
void SceneRenderer::ReserveInstances(size_t capacity) {
  const size_t texels = capacity * kTexelsPerInstance;
  const auto rows = static_cast<GLsizei>((texels + kInstanceRowTexels - 1) / kInstanceRowTexels);
  glBindTexture(GL_TEXTURE_2D, instanceTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kInstanceRowTexels, rows, 0, GL_RGBA, GL_FLOAT,
               nullptr);
  // The default minifying filter expects mipmaps, and without them the texture would be incomplete
  // and read as black. The shader fetches exact texels, so no smoothing is wanted.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// Example with rows of 1024: 400 instances from slot 100 cover texels 700 to 3500. The first call
// writes 324 texels to finish row 0, the second rows 1 and 2 as one block, the third the 428
// texels left in row 3. Empty data makes no call.
void SceneRenderer::WriteInstances(size_t first, const std::vector<InstanceGpu>& data) {
  // A run of texels is a part of a row, whole rows, then a part of a row.
  glBindTexture(GL_TEXTURE_2D, instanceTexture_);
  const auto* texels = reinterpret_cast<const float*>(data.data());
  size_t at = first * kTexelsPerInstance;
  const size_t end = at + data.size() * kTexelsPerInstance;
  while (at < end) {
    const size_t x = at % kInstanceRowTexels, y = at / kInstanceRowTexels;
    size_t count = std::min(end - at, kInstanceRowTexels - x);
    GLsizei rows = 1;
    if (x == 0 && count == kInstanceRowTexels) {
      rows = static_cast<GLsizei>((end - at) / kInstanceRowTexels);
      count = kInstanceRowTexels;
    }
    const size_t width = rows > 1 ? kInstanceRowTexels : count;
    glTexSubImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(x), static_cast<GLint>(y),
                    static_cast<GLsizei>(width), rows, GL_RGBA, GL_FLOAT, texels);
    const size_t written = width * static_cast<size_t>(rows);
    // A texel is four floats, while the position in the texture counts texels.
    texels += written * 4;
    at += written;
  }
}
#else
size_t SceneRenderer::MaxInstanceTexels() {
  GLint texels = 0;
  glGetIntegerv(GL_MAX_TEXTURE_BUFFER_SIZE, &texels);
  return static_cast<size_t>(std::max(texels, 0));
}

// Gives the buffer new storage, which drops its contents, and ties the texture to it. In RGBA32F
// one texel is four floats, so an InstanceGpu spans exactly seven texels.
void SceneRenderer::ReserveInstances(size_t capacity) {
  glBindBuffer(GL_TEXTURE_BUFFER, instanceBuffer_);
  glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(capacity * sizeof(InstanceGpu)), nullptr,
               GL_DYNAMIC_DRAW);
  glBindTexture(GL_TEXTURE_BUFFER, instanceTexture_);
  glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, instanceBuffer_);
}

// The range must lie within the reserved capacity; UploadInstances sees to that by reserving
// before a full write and by skipping slots at or past n.
void SceneRenderer::WriteInstances(size_t first, const std::vector<InstanceGpu>& data) {
  glBindBuffer(GL_TEXTURE_BUFFER, instanceBuffer_);
  glBufferSubData(GL_TEXTURE_BUFFER, static_cast<GLintptr>(first * sizeof(InstanceGpu)),
                  static_cast<GLsizeiptr>(data.size() * sizeof(InstanceGpu)), data.data());
}
#endif

// Lays an instance out as the shader's FetchInstance reads it. Only three rows of the pose are
// kept, so its fourth row is taken to be (0, 0, 0, 1). Material values fill the spare fourth
// components. For an instance that is not drawn the zero rows put all vertices on one point, so
// its slot stays valid but yields no pixels.
SceneRenderer::InstanceGpu SceneRenderer::Pack(const MeshInstance& m) {
  InstanceGpu g{};
  if (!m.drawn) return g;  // size 0: draws nothing, were it ever drawn
  const Material& mat = Materials::At(m.material);
  for (int c = 0; c < 4; ++c) {
    g.row0[c] = m.pose.At(0, c);
    g.row1[c] = m.pose.At(1, c);
    g.row2[c] = m.pose.At(2, c);
  }
  g.size[0] = m.size.x;
  g.size[1] = m.size.y;
  g.size[2] = m.size.z;
  // The pattern number travels as a float; the shader adds 0.5 and truncates to get the integer
  // back.
  g.size[3] = static_cast<float>(mat.pattern);
  g.color[0] = mat.color.r;
  g.color[1] = mat.color.g;
  g.color[2] = mat.color.b;
  g.color[3] = mat.color.a;
  g.emissive[0] = mat.emissive.r;
  g.emissive[1] = mat.emissive.g;
  g.emissive[2] = mat.emissive.b;
  g.emissive[3] = mat.patternScale;
  g.pattern[0] = mat.patternColor.r;
  g.pattern[1] = mat.patternColor.g;
  g.pattern[2] = mat.patternColor.b;
  g.pattern[3] = mat.unlit ? 1.0f : 0.0f;
  return g;
}

// Brings the GPU copy up to the scene's build and returns how many instances were written. The
// changed list is relative to the build just before, so it is enough only when the GPU holds
// exactly that one: holding 41, build 42 can be sent in part, but build 43 needs a full write. A
// new series or a lack of room forces a full write too.
long SceneRenderer::UploadInstances(const RenderScene& scene) {
  // The same build again (a screenshot of the frame on screen): nothing to send.
  if (scene.series == series_ && scene.build == build_ && series_ != 0) return 0;
  const size_t n = std::min(scene.instances.size(), maxInstances_);
  // WebGL pays for each upload call far more than for its bytes (the whole city's
  // instances are a few rows of the texture): there everything goes at once.
  const bool whole = kWholeUploads || scene.allChanged || scene.series != series_ ||
                     scene.build != build_ + 1 || n > capacity_;
  // Recorded only after the decision above, which compares the scene with the old values.
  series_ = scene.series;
  build_ = scene.build;
  if (whole) {
    // Grows by half, with a floor of 256: 100 instances reserve 256, and 1000 reserve 1500, unless
    // maxInstances_ is lower. Reserving discards the old contents, which is fine here because the
    // full write follows.
    if (n > capacity_) {
      // Room to grow, so traffic coming and going does not send everything again.
      capacity_ = std::min(std::max<size_t>(n + n / 2, 256), std::max(maxInstances_, n));
      ReserveInstances(capacity_);
    }
    staging_.resize(n);
    for (size_t i = 0; i < n; ++i) staging_[i] = Pack(scene.instances[i]);
    WriteInstances(0, staging_);
    return static_cast<long>(n);
  }
  // Only the slots the build wrote, a run of neighbours at a time.
  changed_.assign(scene.changed.begin(), scene.changed.end());
  std::sort(changed_.begin(), changed_.end());
  // Finding runs relies on ascending slots without repeats. A slot listed twice, as in 4, 4, 5,
  // would break the run and be sent twice. The order also lets the loop below stop at the first
  // slot past n.
  changed_.erase(std::unique(changed_.begin(), changed_.end()), changed_.end());
  long written = 0;
  size_t i = 0;
  while (i < changed_.size() && changed_[i] < n) {
    size_t j = i;
    staging_.clear();
    // A run goes on while the slot number grows in step with the index. Slots 3, 4, 5, 9 make two
    // writes, one of three instances from slot 3 and one of a single instance at slot 9, and the
    // result is 4.
    while (j < changed_.size() && changed_[j] < n && changed_[j] == changed_[i] + (j - i)) {
      staging_.push_back(Pack(scene.instances[changed_[j]]));
      ++j;
    }
    WriteInstances(changed_[i], staging_);
    written += static_cast<long>(j - i);
    i = j;
  }
  return written;
}

// Draws the batches with whatever program is in use. The caller must have filled slotBuffer_ with
// the frame's lists and bound the instance texture. A negative kindLocation, as in the shadow
// pass, means the program has no mesh kind to set.
void SceneRenderer::DrawPass(const DrawLists::Pass& pass, GLint kindLocation, GlStats& stats) {
  for (const DrawBatch& batch : pass.batches) {
    // GL 3.3 has no base instance: point the slot attribute at the batch instead.
    const MeshGpu& m = meshes_[static_cast<size_t>(batch.mesh)];
    glBindVertexArray(m.vao);
    // The pointer call below captures the buffer bound now, so this must come first. batch.first
    // counts slots, so a batch starting at 40 begins at byte 160.
    glBindBuffer(GL_ARRAY_BUFFER, slotBuffer_);
    glVertexAttribIPointer(3, 1, GL_UNSIGNED_INT, sizeof(uint32_t),
                           reinterpret_cast<void*>(batch.first * sizeof(uint32_t)));
    if (kindLocation >= 0) glUniform1i(kindLocation, static_cast<int>(batch.mesh));
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(batch.count));
    ++stats.drawCalls;
    stats.triangles += static_cast<long>(m.indexCount / 3) * static_cast<long>(batch.count);
  }
}

void SceneRenderer::ShadowPass(GlStats& stats) {
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  // Clearing obeys the depth mask, which DrawCameras has already turned on for its own clear.
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  // Both faces: thin boxes and planes cast shadows too; the offset keeps acne away.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  glUseProgram(depthProgram_);
  SetMat4(depthProgram_, "uViewProj", lists_.lightViewProjection);
  DrawPass(lists_.shadow, -1, stats);
  glDisable(GL_POLYGON_OFFSET_FILL);
  // The viewport is left at the size of the shadow map, and culling stays off; DrawCameras sets
  // both again for each camera.
  glBindFramebuffer(GL_FRAMEBUFFER, target_);
}

// Goes straight after the depth clear and neither tests nor writes depth, so whatever is drawn
// next covers it. Depth testing and writing are left off for DrawCameras to turn on again.
void SceneRenderer::DrawSky(const CameraView& camera, const RenderScene& scene, GlStats& stats) {
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glUseProgram(skyProgram_);
  SetMat4(skyProgram_, "uInverseViewProj", camera.viewProjection.Inverse());
  SetColor3(skyProgram_, "uHorizon", camera.background);
  SetColor3(skyProgram_, "uZenith", Zenith(camera.background));
  SetVec3(skyProgram_, "uLightDir", scene.light.direction.Normalized());
  SetColor3(skyProgram_, "uSun", scene.light.color, scene.light.intensity);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
  ++stats.triangles;
}

void SceneRenderer::DrawParticles(const RenderScene& scene, const CameraView& camera,
                                  GlStats& stats) {
  if (camera.visibleParticles.empty()) return;
  // A copy, because the scene is read-only here and the camera's own list keeps its order.
  scratch_ = camera.visibleParticles;
  // Back to front, so smoke covers what is behind it.
  std::sort(scratch_.begin(), scratch_.end(), [&](uint32_t a, uint32_t b) {
    // Sorts by depth along the view direction and not by true distance, which is the order in
    // which screen-facing quads cover each other.
    return Dot(scene.particles[a].position - camera.position, camera.forward) >
           Dot(scene.particles[b].position - camera.position, camera.forward);
  });
  particleData_.resize(scratch_.size());
  for (size_t i = 0; i < scratch_.size(); ++i) {
    const ParticleInstance& p = scene.particles[scratch_[i]];
    particleData_[i] = {{p.position.x, p.position.y, p.position.z, p.size},
                        {p.color.r, p.color.g, p.color.b, p.color.a},
                        p.additive};
  }
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleData_.size() * sizeof(ParticleGpu)),
               particleData_.data(), GL_STREAM_DRAW);
  glUseProgram(particleProgram_);
  SetMat4(particleProgram_, "uViewProj", camera.viewProjection);
  SetVec3(particleProgram_, "uRight", camera.right);
  SetVec3(particleProgram_, "uUp", camera.up);
  SetVec3(particleProgram_, "uCameraPos", camera.position);
  glUniform2f(glGetUniformLocation(particleProgram_, "uFog"), camera.fogStart, camera.fogEnd);
  glEnable(GL_BLEND);
  // One function serves both kinds of particle: with output alpha 0 the background is kept in full
  // and light is added, with alpha a it is covered by that share. Fire and smoke can therefore
  // stay in one sorted draw.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_DEPTH_TEST);
  // Particles are still hidden by solid objects in front of them, but do not write depth, so their
  // overlapping quads blend instead of cutting each other off.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(particleVao_);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particleData_.size()));
  ++stats.drawCalls;
  stats.triangles += 2 * static_cast<long>(particleData_.size());
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Runs after the opaque meshes, whose depth decides which decals can be seen, and relies on the
// depth test DrawCameras turned on. It rebuilds the vertex list for each camera because the layer
// mask may differ.
void SceneRenderer::DrawDecals(const RenderScene& scene, const CameraView& camera, GlStats& stats) {
  decalData_.clear();
  for (const DecalQuad& d : scene.decals) {
    // Bit number d.layer of the mask decides: a mask of binary 101 shows layers 0 and 2 and skips
    // layer 1.
    if (!((camera.cullingMask >> d.layer) & 1u)) continue;
    auto v = [&](int i) {
      return DecalVertex{{d.corners[i].x, d.corners[i].y, d.corners[i].z},
                         {d.color.r, d.color.g, d.color.b, d.color.a}};
    };
    // Splits the quad along the diagonal from corner 0 to corner 2, so the corners must go round
    // the edge in order.
    decalData_.insert(decalData_.end(), {v(0), v(1), v(2), v(0), v(2), v(3)});
  }
  if (decalData_.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, decalBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(decalData_.size() * sizeof(DecalVertex)),
               decalData_.data(), GL_STREAM_DRAW);
  glUseProgram(decalProgram_);
  SetMat4(decalProgram_, "uViewProj", camera.viewProjection);
  SetVec3(decalProgram_, "uCameraPos", camera.position);
  glUniform2f(glGetUniformLocation(decalProgram_, "uFog"), camera.fogStart, camera.fogEnd);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  // Pulled towards the camera a little, so marks lie on the road, not in it.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -2.0f);
  glBindVertexArray(decalVao_);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(decalData_.size()));
  ++stats.drawCalls;
  stats.triangles += static_cast<long>(decalData_.size() / 3);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // The see-through meshes drawn next expect back-face culling to be on.
  glEnable(GL_CULL_FACE);
}

void SceneRenderer::Draw(const RenderScene& scene, int width, int height, GlStats& stats) {
  if (!ready_) return;
  stats.instances = static_cast<long>(scene.DrawnCount());
  glViewport(0, 0, width, height);
  // Without a camera there is nothing to draw from, so the picture is just a plain dark grey.
  if (scene.cameras.empty()) {
    glClearColor(0.12f, 0.12f, 0.14f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  GLint bound = 0;
  // Asks which framebuffer is bound instead of assuming the window's, so the caller can have the
  // scene drawn into a framebuffer of its own.
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
  const GLuint screen = static_cast<GLuint>(bound);
  const float scale = std::clamp(scene.quality.renderScale, 0.1f, 1.0f);
  // At a scale of 0.75, 1280 by 720 becomes 960 by 540. The lower bound of 1 keeps a tiny window
  // from asking for a target of size 0.
  const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
  // Compares the sizes and not the scale, so a scale that rounds to the full size also skips the
  // extra copy.
  if (w == width && h == height) {
    target_ = screen;
    DrawCameras(scene, width, height, stats);
    return;
  }
  EnsureScaledTarget(w, h);
  // Must be set before DrawCameras, because the shadow code binds target_ again when it is done.
  target_ = scaledFbo_;
  glBindFramebuffer(GL_FRAMEBUFFER, target_);
  DrawCameras(scene, w, h, stats);
  // Stretched over the whole picture, smoothed.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, scaledFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, screen);
  // Only colour is copied: GL allows linear filtering in a blit for colour alone, and the scene's
  // depth is not needed afterwards.
  glBlitFramebuffer(0, 0, w, h, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, screen);
  glViewport(0, 0, width, height);
  target_ = screen;
}

// Expects at least one camera, which Draw has checked, and target_ already bound. The shared work,
// that is instances, lists and shadow map, is done once before the loop over the cameras.
void SceneRenderer::DrawCameras(const RenderScene& scene, int width, int height, GlStats& stats) {
  glViewport(0, 0, width, height);
  const Color& first = scene.cameras.front().background;
  glClearColor(first.r, first.g, first.b, 1);
  // A clear leaves depth untouched while depth writes are off, so they are turned on first.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // The instances live on the GPU from frame to frame: only what the build wrote
  // goes again. The frame's slot lists go in one buffer.
  stats.instancesWritten = UploadInstances(scene);
  lists_.Make(scene, maxInstances_);
  glBindBuffer(GL_ARRAY_BUFFER, slotBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lists_.slots.size() * sizeof(uint32_t)),
               lists_.slots.data(), GL_STREAM_DRAW);
  // The instance texture gets its own unit, where it stays for all passes. Unit 0 is made active
  // again so that binding the shadow map does not disturb it.
  glActiveTexture(GL_TEXTURE0 + kInstanceUnit);
  glBindTexture(kInstanceTarget, instanceTexture_);
  glActiveTexture(GL_TEXTURE0);

  const CameraView* shadowCamera = &scene.cameras[static_cast<size_t>(lists_.shadowCamera)];
  const bool shadows = lists_.shadows;
  if (shadows) {
    EnsureShadowMap(scene.quality.shadowMapSize);
    ShadowPass(stats);
  }
  const Mat4 lightViewProj = shadows ? lists_.lightViewProjection : Mat4();

  GLint kindLoc = glGetUniformLocation(meshProgram_, "uMeshKind");
  for (size_t c = 0; c < scene.cameras.size(); ++c) {
    const CameraView& camera = scene.cameras[c];
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    // Each camera starts with empty depth, so a later one draws over the earlier ones whatever
    // their distances. Colour is kept, and without clearColor the earlier picture remains as the
    // background.
    glClear(GL_DEPTH_BUFFER_BIT);
    if (camera.clearColor) DrawSky(camera, scene, stats);

    glUseProgram(meshProgram_);
    SetMat4(meshProgram_, "uViewProj", camera.viewProjection);
    SetMat4(meshProgram_, "uLightViewProj", lightViewProj);
    SetVec3(meshProgram_, "uLightDir", scene.light.direction.Normalized());
    SetColor3(meshProgram_, "uSun", scene.light.color, scene.light.intensity);
    SetColor3(meshProgram_, "uAmbient", scene.light.ambient);
    SetVec3(meshProgram_, "uCameraPos", camera.position);
    SetColor3(meshProgram_, "uFogColor", camera.background);
    glUniform2f(glGetUniformLocation(meshProgram_, "uFog"), camera.fogStart, camera.fogEnd);
    // The shadow map belongs to a single camera; the others are drawn fully lit.
    bool useShadows = shadows && &camera == shadowCamera;
    glUniform1i(glGetUniformLocation(meshProgram_, "uShadows"), useShadows ? 1 : 0);
    // The shader compares depths from 0 to 1, so the slack in metres is divided by the depth range
    // of the light's view. For a range of 200 m, 0.04 m would become 0.0002.
    glUniform2f(glGetUniformLocation(meshProgram_, "uShadowBias"),
                kShadowBiasFlat / kShadowDepthRange, kShadowBiasSlope / kShadowDepthRange);
    glUniform1f(glGetUniformLocation(meshProgram_, "uShadowTexel"),
                shadowSize_ > 0 ? 1.0f / static_cast<float>(shadowSize_) : 0.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glUniform1i(glGetUniformLocation(meshProgram_, "uShadowMap"), 0);

    // The state is set in full for each camera, because DrawSky, the shadow pass and the particles
    // of the camera before leave parts of it changed.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);

    // Opaque meshes grouped by primitive: one instanced draw per primitive.
    DrawPass(lists_.opaque[c], kindLoc, stats);

    DrawDecals(scene, camera, stats);
    // DrawDecals may have switched programs. The uniforms set above are kept in the mesh program,
    // so selecting it again is enough.
    glUseProgram(meshProgram_);

    // See-through meshes (the mission marker) back to front over the opaque ones.
    if (!lists_.transparent[c].batches.empty()) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      // See-through meshes are tested against the solid ones but write no depth, so they do not
      // hide the particles drawn after them.
      glDepthMask(GL_FALSE);
      DrawPass(lists_.transparent[c], kindLoc, stats);
      glDepthMask(GL_TRUE);
      glDisable(GL_BLEND);
    }

    DrawParticles(scene, camera, stats);
  }
  // Leaves culling, depth testing and the vertex array off, so that later drawing in the same
  // context does not inherit them.
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

}  // namespace bt
