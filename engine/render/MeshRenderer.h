#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace bt {

// The primitive meshes. Each fits the unit cube centred on its origin, so the
// object's Scale() is the mesh's size in metres:
//   Box; Sphere; Capsule and Cylinder (upright, along y); Plane (flat at y = 0,
//   facing up); Ramp (a wedge rising from height 0 at z = -0.5 to the top at
//   z = +0.5); Arrow (flat, pointing along +z); Wheel (a cylinder on the x axle,
//   so turning the object about x rolls it); Cone (tip up).
enum class MeshKind { Box, Sphere, Capsule, Cylinder, Plane, Ramp, Arrow, Wheel, Cone, Count };

// MeshKind::Count when unknown.
MeshKind ParseMeshKind(std::string_view name);

// Draws one primitive mesh with a named material (see Materials) at its object's
// pose. Size: `size` × the object's own Scale(); `center` shifts the mesh in the
// object's local frame (metres, not scaled).
class MeshRenderer : public Component {
 public:
  static constexpr const char* kTypeName = "MeshRenderer";

  std::string mesh = "Box";
  std::string material = "Default";
  Vec3 center;
  Vec3 size = Vec3::One();
  bool castShadows = true;

  MeshKind Kind() const;
  // The material's index in Materials (Default's look for an unknown name).
  int MaterialIndex() const;

  // Its slot among the scene's drawn mesh instances (see BuildRenderScene).
  static constexpr uint32_t kNoSlot = ~0u;
  uint32_t RenderSlot() const { return renderSlot_.value; }
  void SetRenderSlot(uint32_t slot) { renderSlot_.value = slot; }

 protected:
  // A renderer that goes gives its slot up.
  void OnRemove() override;

 private:
  // A copy of a renderer (a spawned car) gets a slot of its own.
  struct Slot {
    uint32_t value = kNoSlot;
    Slot() = default;
    Slot(const Slot&) {}
    Slot& operator=(const Slot&) { return *this; }
  };
  Slot renderSlot_;
  // Parsed names, refreshed when the strings change (the game swaps materials).
  mutable std::string parsedMesh_;
  mutable MeshKind kind_ = MeshKind::Count;
  mutable std::string parsedMaterial_;
  mutable int materialIndex_ = -1;
  mutable int materialVersion_ = -1;
};

}  // namespace bt
