#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace bt {
class Object;
class Scene;
}  // namespace bt

namespace bt::autoplay {

// Where a person can walk on one floor of the world, as a grid of half-metre
// cells, and the shortest way across it. Built from what stands in the way at
// body height on that floor (walls, buildings, lamp posts, trees, benches,
// parked cars...); what moves by itself (traffic, pedestrians) is left out and
// met on the way.
class WalkMap {
 public:
  static constexpr float kCell = 0.5f;  // metres

  // The rectangle spanned by `a` and `b` (plus `margin` round it) on the floor
  // at height floorY. Solid colliders of `self` and below it do not count.
  // `clearance` is how far a walker keeps from a solid (its radius and a bit).
  void Build(Scene& scene, Vec3 a, Vec3 b, float floorY, const Object* self, float margin = 25,
             float clearance = 0.65f);
  bool Contains(Vec3 p) const;
  bool Free(Vec3 p) const;
  // Marks a round obstacle until the next Build (a pedestrian in the way).
  void Block(Vec3 centre, float radius);
  void Unblock();

  // The way from `from` to `to` as a few straight legs (the first point is the
  // first corner, the last is `to` or the free cell nearest to it). False when
  // no way exists.
  bool Plan(Vec3 from, Vec3 to, std::vector<Vec3>& way) const;

 private:
  int Index(int i, int j) const { return j * width_ + i; }
  bool CellOf(Vec3 p, int& i, int& j) const;
  Vec3 CentreOf(int i, int j) const;
  bool Open(int i, int j) const;
  bool LineOpen(int i0, int j0, int i1, int j1) const;
  bool NearestOpen(int& i, int& j, int ti, int tj) const;
  void Mark(float x0, float z0, float x1, float z1, std::vector<uint8_t>& cells, uint8_t value);

  float x0_ = 0, z0_ = 0, floorY_ = 0;
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> solid_;    // static obstacles
  std::vector<uint8_t> blocked_;  // marked by Block
};

}  // namespace bt::autoplay
