/*
 * Turns the scene's enabled mesh renderers into flat, coloured-by-kind rectangles for a map seen
 * from above. GatherMapPieces walks each root that isn't a template, has BoxOf wrap every renderer
 * in a world-aligned box, and lets Classify name its ground or drop it. The rectangles are then
 * sorted by kind, so a caller can paint them front to back of the list. TopOf uses the same boxes
 * for heights.
 */
#include "game/player/MapGeometry.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"

namespace bt {

namespace {

// Bigger than any block or hill: the ground slab the whole map stands on.
constexpr float kGroundSlab = 500;  // metres across
// The store rooms lie 40 m below their buildings.
constexpr float kBelowStreets = -10;  // metres
// A building part lower or narrower than this is a fitting, not a building.
constexpr float kBuildingMin = 1;  // metres

struct Look {
  const char* material;
  MapGround ground;
};
constexpr Look kLooks[] = {{"Terrain", MapGround::Land},
                           {"Grass", MapGround::Park},
                           {"Pavement", MapGround::Pavement},
                           {"Road", MapGround::Road}};

// Writes *out only when it returns true. The material is tested before the layer, so a "Road"
// renderer on the building layer counts as road and skips the size test.
bool Classify(const Object& object, const MeshRenderer& renderer, const WorldBox& box,
              int buildingLayer, MapGround* out) {
  if (box.center.y < kBelowStreets) return false;
  if (box.half.x * 2 > kGroundSlab || box.half.z * 2 > kGroundSlab) return false;
  for (const Look& look : kLooks) {
    if (renderer.material == look.material) {
      *out = look.ground;
      return true;
    }
  }
  if (object.Layer() != buildingLayer || renderer.Kind() != MeshKind::Box) return false;
  // One short side is enough to drop a part: a floor 20 by 0.3 by 20 m goes.
  if (box.half.y * 2 < kBuildingMin || box.half.x * 2 < kBuildingMin ||
      box.half.z * 2 < kBuildingMin)
    return false;
  *out = MapGround::Building;
  return true;
}

}  // namespace

WorldBox BoxOf(const MeshRenderer& renderer) {
  const Object& o = renderer.GetObject();
  const Vec3 scale = o.Scale();
  const Vec3 half{renderer.size.x * scale.x * 0.5f, renderer.size.y * scale.y * 0.5f,
                  renderer.size.z * scale.z * 0.5f};
  const Quat rot = o.Rotation();
  // Our objects do not pass their scale on: the offset is in unscaled metres.
  const Vec3 center = o.Position() + rot * renderer.center;
  const Vec3 ax = rot * Vec3{half.x, 0, 0}, ay = rot * Vec3{0, half.y, 0},
             az = rot * Vec3{0, 0, half.z};
  // Summing the absolute parts of the three turned half-axes gives the enclosing box. Half sizes 2
  // and 5 turned 45 degrees about y give (2 + 5) * 0.707, about 4.95, along both x and z.
  auto extent = [&](float Vec3::*axis) {
    return std::fabs(ax.*axis) + std::fabs(ay.*axis) + std::fabs(az.*axis);
  };
  return {center, {extent(&Vec3::x), extent(&Vec3::y), extent(&Vec3::z)}};
}

float TopOf(const Object& object) {
  float top = object.Position().y;
  bool drawn = false;
  for (const MeshRenderer* r : object.GetComponentsInChildren<MeshRenderer>()) {
    if (!r->Enabled()) continue;
    const float t = BoxOf(*r).Top();
    // The first box replaces the object's own height, so a pivot at 5 over a box topping out at 3
    // gives 3.
    top = drawn ? std::max(top, t) : t;
    drawn = true;
  }
  return top;
}

std::vector<MapPiece> GatherMapPieces(Scene& scene) {
  const int buildingLayer = Layers::Find("Building");
  std::vector<MapPiece> pieces;
  for (Object* root : scene.Roots()) {
    if (root->IsTemplate()) continue;
    root->ForEachInHierarchy(
        [&](Object& o) {
          for (const MeshRenderer* r : o.GetComponents<MeshRenderer>()) {
            if (!r->Enabled()) continue;
            const WorldBox box = BoxOf(*r);
            MapGround ground;
            if (!Classify(o, *r, box, buildingLayer, &ground)) continue;
            pieces.push_back({ground, box.center.x - box.half.x, box.center.z - box.half.z,
                              box.center.x + box.half.x, box.center.z + box.half.z});
          }
        },
        false);
  }
  // Stable, so pieces of one kind keep the order of the walk.
  std::stable_sort(pieces.begin(), pieces.end(), [](const MapPiece& a, const MapPiece& b) {
    return static_cast<int>(a.ground) < static_cast<int>(b.ground);
  });
  return pieces;
}

}  // namespace bt
