#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace bt {

class MeshRenderer;
class Object;
class Scene;

// The box a mesh renderer fills in the world, as an axis-aligned box: its
// middle and half sizes in metres.
struct WorldBox {
  Vec3 center;
  Vec3 half;
  float Top() const { return center.y + half.y; }
};
WorldBox BoxOf(const MeshRenderer& renderer);

// The highest point drawn by the object and its active children, or its own
// position when nothing of it is drawn.
float TopOf(const Object& object);

// What the city is made of, seen from above.
enum class MapGround { Land, Park, Pavement, Road, Building, Count };

// One piece of the city's ground plan: east-west from x0 to x1, south-north
// from z0 to z1 (world metres).
struct MapPiece {
  MapGround ground;
  float x0, z0, x1, z1;
};

// The city's ground plan taken from the scene's drawn boxes: roads, pavements,
// parks and the hills ("Road", "Pavement", "Grass", "Terrain" looks) and the
// buildings (the "Building" layer), drawn in that order (each kind over the
// ones before). The ground slab under everything, the rooms below the streets
// and small fittings (signs, floors) are left out.
std::vector<MapPiece> GatherMapPieces(Scene& scene);

}  // namespace bt
