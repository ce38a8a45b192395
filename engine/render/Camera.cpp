/*
 * Keeps a list of each scene's created cameras, picks the main one, and converts between world
 * positions and pixels of the render surface. OnCreate puts a camera in the list and OnRemove
 * takes it out; the list holds raw pointers, so that pairing must stay intact. The conversions
 * read pose, lens fields and surface size anew on each call, so a changed field takes effect at
 * once.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderSurface.h"

namespace bt {

namespace {

// The cameras of one scene, so finding the main camera does not walk every object.
struct CameraList : SceneExtension {
  explicit CameraList(Scene&) {}
  std::vector<Camera*> cameras;
};

}  // namespace

const std::vector<Camera*>& Camera::All(Scene& scene) {
  return scene.Extension<CameraList>().cameras;
}

Camera* Camera::Main(Scene& scene) {
  const auto& cameras = All(scene);
  for (Camera* c : cameras) {
    if (c->IsActiveAndEnabled() && c->GetObject().CompareTag("MainCamera")) return c;
  }
  for (Camera* c : cameras) {
    if (c->IsActiveAndEnabled()) return c;
  }
  // Asked during the creation steps, before every camera has listed itself.
  if (!scene.Started() || scene.CurrentStep() == Step::Create) {
    Camera* first = nullptr;
    for (Camera* c : scene.FindComponents<Camera>()) {
      if (!c->Enabled()) continue;
      if (c->GetObject().CompareTag("MainCamera")) return c;
      if (!first) first = c;
    }
    return first;
  }
  return nullptr;
}

void Camera::OnCreate() {
  if (!cullingLayers.empty()) {
    uint32_t mask = 0;
    for (const std::string& name : cullingLayers) {
      int layer = Layers::Index(name);
      // Negative indices are skipped. Layers 0 and 3 give 1 | 8 = 9; if no name resolves, the mask
      // ends up 0 and no layer is drawn.
      if (layer >= 0) mask |= 1u << layer;
    }
    cullingMask = static_cast<int>(mask);
  }
  if (!registered_.value) {
    GetScene().Extension<CameraList>().cameras.push_back(this);
    registered_.value = true;
  }
}

void Camera::OnRemove() {
  if (!registered_.value) return;
  auto& list = GetScene().Extension<CameraList>().cameras;
  // Keeps the order of the remaining cameras, which Main's choice of the first match depends on.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  registered_.value = false;
}

int Camera::PixelWidth() const {
  const RenderSurface* s = Rt().FindService<RenderSurface>();
  return s ? s->width : RenderSurface{}.width;
}

int Camera::PixelHeight() const {
  const RenderSurface* s = Rt().FindService<RenderSurface>();
  return s ? s->height : RenderSurface{}.height;
}

float Camera::Aspect() const {
  int h = PixelHeight();
  return h > 0 ? static_cast<float>(PixelWidth()) / static_cast<float>(h) : 1.0f;
}

Mat4 Camera::ViewMatrix() const {
  return Mat4::View(GetObject().Position(), GetObject().Rotation());
}

Mat4 Camera::ProjectionMatrix() const {
  return ProjectionMatrix(Aspect());
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
  // Both projections divide by far minus near, so far is kept beyond near: 0 and 0 become 0.001
  // and 0.002.
  float nearC = std::max(nearClip, 1e-3f);
  float farC = std::max(farClip, nearC + 1e-3f);
  if (orthographic) return Mat4::Orthographic(orthographicSize, aspect, nearC, farC);
  return Mat4::Perspective(Clamp(fieldOfView, 1e-2f, 179.0f), aspect, nearC, farC);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 view = ViewMatrix().TransformPoint(world);
  Vec4 clip = ProjectionMatrix() * Vec4{view.x, view.y, view.z, 1};
  // Perspective w is the view depth, so it is negative behind the camera and mirrors x and y
  // there; check the returned z before using them.
  float w = orthographic ? 1.0f : clip.w;
  // A point level with the camera has w near 0; the floor avoids dividing by zero and keeps the
  // sign.
  if (std::fabs(w) < 1e-8f) w = w < 0 ? -1e-8f : 1e-8f;
  float ndcX = clip.x / w, ndcY = clip.y / w;
  return {(ndcX + 1) * 0.5f * static_cast<float>(PixelWidth()),
          (1 - ndcY) * 0.5f * static_cast<float>(PixelHeight()), view.z};
}

Camera::Ray Camera::ScreenPointToRay(Vec2 screen) const {
  float ndcX = 2 * screen.x / static_cast<float>(std::max(PixelWidth(), 1)) - 1;
  float ndcY = 1 - 2 * screen.y / static_cast<float>(std::max(PixelHeight(), 1));
  const Object& o = GetObject();
  Quat rot = o.Rotation();
  Vec3 pos = o.Position();
  float aspect = Aspect();
  if (orthographic) {
    // Orthographic rays are parallel: the pixel moves the origin, not the direction.
    Vec3 local{ndcX * orthographicSize * aspect, ndcY * orthographicSize, nearClip};
    return {pos + rot * local, rot * Vec3::Forward()};
  }
  float t = std::tan(Clamp(fieldOfView, 1e-2f, 179.0f) * kDeg2Rad * 0.5f);
  // z stays 1 until after the scaling by nearClip, which is what puts the origin on the near
  // plane.
  Vec3 dirView{ndcX * t * aspect, ndcY * t, 1};
  Vec3 dir = (rot * dirView).Normalized();
  // From the near plane, where the drawn picture starts.
  return {pos + rot * (dirView * nearClip), dir};
}

}  // namespace bt
