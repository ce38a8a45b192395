/*
 * Plans walking routes over a flat grid of cells laid across part of a scene at one floor height.
 * Build sizes the grid and marks cells covered by solid colliders; Block and Unblock add and clear
 * temporary obstacles in a second layer, so those can change without scanning the scene again.
 * Plan then runs an A* search over cells open in both layers and shortens the result to a few
 * straight legs. Build has to come first, since the other methods rely on its origin, size and
 * layers.
 */
#include "app/autoplay/WalkMap.h"

#include <algorithm>
#include <cmath>
#include <queue>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace bt::autoplay {

namespace {

// Body height above the floor: below it is a step (kerb, pavement), above it a
// roof or a sign one walks under.
constexpr float kFeet = 0.35f;
// With the floor at 0, a kerb whose top is at 0.2 and a sign whose underside is at 2.5 are both
// ignored, while a box from 0.2 to 1.0 blocks.
constexpr float kHead = 1.8f;

// Things that move by themselves, and the ground itself (the hillside and the
// plateau are solid boxes one walks on).
bool LeftOut(const Object& o, const RigidBody* body) {
  if (o.Name() == "Terrain") return true;
  if (!body) return false;
  // The name tested is that of the object carrying the body, since the collider may sit on a child
  // of it. Solids with other names stay in the map, even if they have a body.
  const std::string& mover = body->GetObject().Name();
  return mover == "Car(Clone)" || mover == "Audience";
}

// An upright box along the world axes, given by its lowest and highest corners.
struct Box {
  Vec3 lo, hi;
};

// Encloses a collider in a world-aligned box. The result can be larger than the shape but covers
// its turned corners: a 2 by 2 box turned 45 degrees about y comes out about 2.83 wide both ways.
Box WorldBox(const Collider& c) {
  const Object& o = c.GetObject();
  ShapeDesc d = c.Describe();
  Vec3 s = o.Scale();
  // A mirrored object has a negative scale, which would otherwise give negative half sizes.
  s = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
  Vec3 half;
  switch (d.kind) {
    case ColliderShape::Box:
      half = Scale(d.size, s) * 0.5f;
      break;
    case ColliderShape::Sphere: {
      float r = d.radius * std::max({s.x, s.y, s.z});
      half = {r, r, r};
      break;
    }
    case ColliderShape::Capsule: {
      float r = d.radius * std::max({s.x, s.y, s.z});
      half = {r, r, r};
      // The height includes the round ends, so half of it reaches from the centre to the tip. A
      // capsule shorter than its own width counts as a sphere, hence the maximum with the radius.
      // Height 2, radius 0.5, upright and unscaled gives half sizes 0.5, 1, 0.5.
      float axis = d.height * 0.5f * (d.direction == 0 ? s.x : d.direction == 1 ? s.y : s.z);
      (d.direction == 0 ? half.x : d.direction == 1 ? half.y : half.z) = std::max(axis, r);
      break;
    }
  }
  Vec3 centre = Scale(d.center, s);
  Quat q = o.Rotation();
  Vec3 p = o.Position();
  // Starts inside out, so the first corner sets both ends.
  Box b{{1e9f, 1e9f, 1e9f}, {-1e9f, -1e9f, -1e9f}};
  for (int k = 0; k < 8; ++k) {
    // The three bits of k pick the signs of x, y and z: k = 5 is +x, -y, +z.
    Vec3 corner{(k & 1) ? half.x : -half.x, (k & 2) ? half.y : -half.y, (k & 4) ? half.z : -half.z};
    Vec3 w = p + q * (centre + corner);
    b.lo = {std::min(b.lo.x, w.x), std::min(b.lo.y, w.y), std::min(b.lo.z, w.z)};
    b.hi = {std::max(b.hi.x, w.x), std::max(b.hi.y, w.y), std::max(b.hi.z, w.z)};
  }
  return b;
}

}  // namespace

void WalkMap::Build(Scene& scene, Vec3 a, Vec3 b, float floorY, const Object* self, float margin,
                    float clearance) {
  // The margin leaves room around the two points for a detour; cells outside the grid count as
  // closed, so no route can leave it.
  x0_ = std::min(a.x, b.x) - margin;
  z0_ = std::min(a.z, b.z) - margin;
  float x1 = std::max(a.x, b.x) + margin;
  float z1 = std::max(a.z, b.z) + margin;
  floorY_ = floorY;
  width_ = static_cast<int>(std::ceil((x1 - x0_) / kCell));
  height_ = static_cast<int>(std::ceil((z1 - z0_) / kCell));
  solid_.assign(static_cast<size_t>(width_ * height_), 0);
  // A rebuild also drops temporary blocks, whose cell numbers would mean other places in the new
  // grid.
  blocked_.assign(solid_.size(), 0);
  for (Collider* c : scene.FindComponents<Collider>()) {
    if (!c->Enabled() || c->isTrigger) continue;
    const Object& o = c->GetObject();
    // The walker's own colliders would otherwise close the cells it stands on.
    if (self && (&o == self || o.IsDescendantOf(*self))) continue;
    if (LeftOut(o, o.GetComponentInParent<RigidBody>())) continue;
    Box box = WorldBox(*c);
    if (box.hi.y < floorY + kFeet || box.lo.y > floorY + kHead) continue;
    // Solids are widened by the clearance so that the search can treat the walker as a point.
    Mark(box.lo.x - clearance, box.lo.z - clearance, box.hi.x + clearance, box.hi.z + clearance,
         solid_, 1);
  }
}

void WalkMap::Mark(float x0, float z0, float x1, float z1, std::vector<uint8_t>& cells,
                   uint8_t value) {
  // Clamped to the grid. For a box wholly outside it the first index ends up above the last, so
  // the loops do nothing.
  int i0 = std::max(0, static_cast<int>(std::floor((x0 - x0_) / kCell)));
  int j0 = std::max(0, static_cast<int>(std::floor((z0 - z0_) / kCell)));
  int i1 = std::min(width_ - 1, static_cast<int>(std::floor((x1 - x0_) / kCell)));
  int j1 = std::min(height_ - 1, static_cast<int>(std::floor((z1 - z0_) / kCell)));
  for (int j = j0; j <= j1; ++j) {
    for (int i = i0; i <= i1; ++i) cells[static_cast<size_t>(Index(i, j))] = value;
  }
}

// Closes a square of side twice the radius, not a circle. Blocks add up until Unblock clears them
// all together.
void WalkMap::Block(Vec3 centre, float radius) {
  Mark(centre.x - radius, centre.z - radius, centre.x + radius, centre.z + radius, blocked_, 1);
}

void WalkMap::Unblock() {
  std::fill(blocked_.begin(), blocked_.end(), 0);
}

bool WalkMap::CellOf(Vec3 p, int& i, int& j) const {
  // Rounds down, as a plain cast would turn -0.5 into 0 and take a point just outside for one
  // inside. The indices are written even when the answer is false.
  i = static_cast<int>(std::floor((p.x - x0_) / kCell));
  j = static_cast<int>(std::floor((p.z - z0_) / kCell));
  return i >= 0 && j >= 0 && i < width_ && j < height_;
}

Vec3 WalkMap::CentreOf(int i, int j) const {
  return {x0_ + (static_cast<float>(i) + 0.5f) * kCell, floorY_,
          z0_ + (static_cast<float>(j) + 0.5f) * kCell};
}

bool WalkMap::Contains(Vec3 p) const {
  int i, j;
  return CellOf(p, i, j);
}

bool WalkMap::Open(int i, int j) const {
  // Answering false outside the grid lets the searches below probe neighbours without bounds
  // checks of their own.
  if (i < 0 || j < 0 || i >= width_ || j >= height_) return false;
  size_t k = static_cast<size_t>(Index(i, j));
  return !solid_[k] && !blocked_[k];
}

bool WalkMap::Free(Vec3 p) const {
  int i, j;
  return CellOf(p, i, j) && Open(i, j);
}

bool WalkMap::LineOpen(int i0, int j0, int i1, int j1) const {
  // Four samples per cell along the longer axis, from centre to centre. From (0, 0) to (2, 1) that
  // is 8 steps, touching (0, 0), (1, 0), (1, 1) and (2, 1). With both ends in one cell there are
  // no steps, and t stays 0 instead of dividing by zero.
  int steps = 4 * std::max(std::abs(i1 - i0), std::abs(j1 - j0));
  for (int k = 0; k <= steps; ++k) {
    float t = steps ? static_cast<float>(k) / static_cast<float>(steps) : 0;
    float fi = static_cast<float>(i0) + 0.5f + t * static_cast<float>(i1 - i0);
    float fj = static_cast<float>(j0) + 0.5f + t * static_cast<float>(j1 - j0);
    if (!Open(static_cast<int>(fi), static_cast<int>(fj))) return false;
  }
  return true;
}

// The open cell nearest to (i, j), ring by ring; of those about as near (a
// metre more), the one nearest to (ti, tj): a car is reached on the side one
// comes from.
bool WalkMap::NearestOpen(int& i, int& j, int ti, int tj) const {
  if (Open(i, j)) return true;
  constexpr int kSlack = 2;  // cells
  int found = -1;
  int best = -1;
  float bestD = 1e30f;
  // Gives up after ring 39. Once a ring has an open cell, two more are searched: a first find in
  // ring 3 ends the search after ring 5.
  for (int r = 1; r < 40 && (found < 0 || r <= found + kSlack); ++r) {
    for (int dj = -r; dj <= r; ++dj) {
      for (int di = -r; di <= r; ++di) {
        // Only the rim of the square, as its inside was covered by smaller rings.
        if (std::max(std::abs(di), std::abs(dj)) != r || !Open(i + di, j + dj)) continue;
        if (found < 0) found = r;
        float dx = static_cast<float>(i + di - ti), dz = static_cast<float>(j + dj - tj);
        float d = dx * dx + dz * dz;
        if (d < bestD) {
          bestD = d;
          best = Index(i + di, j + dj);
        }
      }
    }
  }
  // On failure i and j keep their values.
  if (best < 0) return false;
  i = best % width_;
  j = best / width_;
  return true;
}

// Fills `way` with the points to walk to in order, leaving out the starting cell. It returns false
// with `way` empty when either point is off the grid, has no open cell near it, or no route joins
// them; on success there is at least one point.
bool WalkMap::Plan(Vec3 from, Vec3 to, std::vector<Vec3>& way) const {
  way.clear();
  int si, sj, gi, gj;
  if (!CellOf(from, si, sj) || !CellOf(to, gi, gj)) return false;
  // A walker brushing a wall stands in its margin: start from the open cell
  // next to it. A goal inside a solid (a counter, a car) is reached beside it.
  bool goalOpen = Open(gi, gj);
  // The goal's cell may be moved here, which is why its openness was noted before. The second
  // search already uses the corrected start.
  if (!NearestOpen(si, sj, gi, gj) || !NearestOpen(gi, gj, si, sj)) return false;

  const size_t n = solid_.size();
  std::vector<float> cost(n, 1e30f);
  std::vector<int> from_(n, -1);
  std::vector<uint8_t> done(n, 0);
  using Entry = std::pair<float, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
  // The distance on an empty grid with diagonal steps, in cells: 5 across and 2 along gives 5 +
  // 0.83. It never exceeds the real cost, so the route is the shortest once the goal is taken from
  // the queue.
  auto heuristic = [&](int i, int j) {
    float dx = static_cast<float>(std::abs(i - gi)), dz = static_cast<float>(std::abs(j - gj));
    return std::max(dx, dz) + 0.41421356f * std::min(dx, dz);
  };
  int start = Index(si, sj), goal = Index(gi, gj);
  cost[static_cast<size_t>(start)] = 0;
  open.push({heuristic(si, sj), start});
  while (!open.empty()) {
    int k = open.top().second;
    open.pop();
    // A cell is queued again whenever a cheaper way to it turns up; the older entries surface
    // later and are dropped here.
    if (done[static_cast<size_t>(k)]) continue;
    done[static_cast<size_t>(k)] = 1;
    if (k == goal) break;
    int i = k % width_, j = k / width_;
    for (int dj = -1; dj <= 1; ++dj) {
      for (int di = -1; di <= 1; ++di) {
        if ((!di && !dj) || !Open(i + di, j + dj)) continue;
        // No cutting corners past a solid.
        if (di && dj && (!Open(i + di, j) || !Open(i, j + dj))) continue;
        int next = Index(i + di, j + dj);
        float c = cost[static_cast<size_t>(k)] + ((di && dj) ? 1.41421356f : 1.0f);
        if (c >= cost[static_cast<size_t>(next)]) continue;
        cost[static_cast<size_t>(next)] = c;
        from_[static_cast<size_t>(next)] = k;
        open.push({c + heuristic(i + di, j + dj), next});
      }
    }
  }
  // The queue ran empty before the goal was reached.
  if (!done[static_cast<size_t>(goal)]) return false;

  std::vector<int> cells;
  for (int k = goal; k != -1; k = from_[static_cast<size_t>(k)]) cells.push_back(k);
  std::reverse(cells.begin(), cells.end());
  // Straight legs: from each corner, on to the farthest cell in plain sight.
  size_t at = 0;
  while (at + 1 < cells.size()) {
    size_t next = at + 1;
    int ai = cells[at] % width_, aj = cells[at] / width_;
    // Tries the far end first and works back. If no longer line is open, the next cell of the
    // route is taken untested, since the search already allowed that step, so the loop always
    // moves on.
    for (size_t k = cells.size() - 1; k > at + 1; --k) {
      if (LineOpen(ai, aj, cells[k] % width_, cells[k] / width_)) {
        next = k;
        break;
      }
    }
    way.push_back(CentreOf(cells[next] % width_, cells[next] / width_));
    at = next;
  }
  // An open goal is walked to exactly, not just to its cell's centre. `way` is empty here when
  // start and goal share a cell. For a closed goal the route ends at the centre of the open cell
  // chosen beside it.
  if (goalOpen) {
    if (way.empty()) way.push_back(to);
    way.back() = {to.x, floorY_, to.z};
  } else if (way.empty()) {
    way.push_back(CentreOf(gi, gj));
  }
  return true;
}

}  // namespace bt::autoplay
