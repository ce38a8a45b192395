#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/render/Mat4.h"

namespace bt {

class Scene;

// A view into the scene. The enabled cameras on active objects draw in order of
// `depth` (higher later, over the earlier ones). Looks along its object's +z.
//
// Layers drawn: `cullingMask` is a bit mask over layer numbers (-1 = all). A scene
// file may list layer names in `cullingLayers` instead; when that list is not
// empty it sets the mask once, at creation.
class Camera : public Component {
 public:
  static constexpr const char* kTypeName = "Camera";

  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;
  bool orthographic = false;
  float orthographicSize = 5;  // half the view height in world units
  int cullingMask = -1;
  std::vector<std::string> cullingLayers;
  float depth = 0;
  // Clear to the background colour (the sky) before drawing; off draws over the
  // cameras before it, clearing only depth.
  bool clearColor = true;
  Color backgroundColor{0.56f, 0.74f, 0.92f, 1};
  // Linear fog towards the background colour between these view distances.
  float fogStart = 120;
  float fogEnd = 450;

  struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
  };

  // The enabled camera on an active object tagged "MainCamera", else the first
  // enabled camera on an active object; nullptr when there is none.
  static Camera* Main(Scene& scene);
  // Every camera of the scene that has been created (active or not), in creation order.
  static const std::vector<Camera*>& All(Scene& scene);

  bool DrawsLayer(int layer) const { return (static_cast<uint32_t>(cullingMask) >> layer) & 1u; }
  // The render surface's size (the screen), in pixels.
  int PixelWidth() const;
  int PixelHeight() const;
  float Aspect() const;

  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix() const;
  Mat4 ProjectionMatrix(float aspect) const;
  // Screen pixels (origin top-left, y down) and, in z, the distance in front of
  // the camera along its forward axis (negative behind it).
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // The ray from the near plane through a screen pixel position.
  Ray ScreenPointToRay(Vec2 screen) const;

  void OnCreate() override;

 protected:
  void OnRemove() override;

 private:
  // In the scene's camera list; a copy starts unlisted and lists itself at creation.
  struct Listed {
    bool value = false;
    Listed() = default;
    Listed(const Listed&) {}
    Listed& operator=(const Listed&) = delete;
  } registered_;
};

}  // namespace bt
