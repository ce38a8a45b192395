/*
 * Turns a renderer's mesh and material names into a mesh kind and a material index, caching both
 * until a string or the material table changes, and gives up the render slot on removal.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/Materials.h"
#include "engine/render/RenderScene.h"

namespace bt {

namespace {
constexpr const char* kMeshNames[] = {"Box",  "Sphere", "Capsule", "Cylinder", "Plane",
                                      "Ramp", "Arrow",  "Wheel",   "Cone"};
static_assert(sizeof(kMeshNames) / sizeof(kMeshNames[0]) == static_cast<size_t>(MeshKind::Count));
}  // namespace

MeshKind ParseMeshKind(std::string_view name) {
  for (size_t i = 0; i < static_cast<size_t>(MeshKind::Count); ++i) {
    if (name == kMeshNames[i]) return static_cast<MeshKind>(i);
  }
  return MeshKind::Count;
}

MeshKind MeshRenderer::Kind() const {
  // Count means not parsed yet. The box fallback replaces it, so an unknown name is parsed once,
  // not on each call.
  if (kind_ == MeshKind::Count || parsedMesh_ != mesh) {
    parsedMesh_ = mesh;
    kind_ = ParseMeshKind(mesh);
    // An unknown name draws a box: still visible, and the scene check names it.
    if (kind_ == MeshKind::Count) kind_ = MeshKind::Box;
  }
  return kind_;
}

void MeshRenderer::OnRemove() {
  if (RenderSlot() != kNoSlot) ForgetMeshRenderer(*this);
}

int MeshRenderer::MaterialIndex() const {
  // The version test matters for a name that fell back to Default and was defined later.
  if (materialIndex_ < 0 || parsedMaterial_ != material ||
      materialVersion_ != Materials::Version()) {
    parsedMaterial_ = material;
    materialIndex_ = Materials::Resolve(material);
    materialVersion_ = Materials::Version();
  }
  return materialIndex_;
}

}  // namespace bt
