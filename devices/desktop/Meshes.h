#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/MeshRenderer.h"

namespace bt {

// A vertex of a unit primitive. `round` marks capsule vertices: xyz is the point
// on a unit hemisphere and w is 1, so the vertex shader keeps the caps round
// whatever the capsule's proportions (a tall thin player is not egg-shaped).
struct MeshVertex {
  float position[3];
  float normal[3];
  float round[4];
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // triangles, counter-clockwise seen from outside
};

// The primitive in the unit cube centred on the origin (see MeshKind).
MeshData BuildMesh(MeshKind kind);

}  // namespace bt
