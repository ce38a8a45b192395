// Exact ray and sphere tests against the collider shapes. Bullet casts rays at
// convex shapes with GJK, which misses or lands centimetres off on large boxes
// (a 1 km ground box is not hit at all), so ray casts find their candidates in
// Bullet's broadphase and test the shapes here. A sphere swept along a segment
// is a ray against the shape grown by the sphere's radius.

#include <algorithm>
#include <cmath>

#include "engine/physics/Queries.h"
#include "engine/physics/Records.h"

namespace bt::physics {

namespace {

constexpr btScalar kParallel = btScalar(1e-9);

// Slab test in the box's frame. A ray starting inside does not hit it.
bool RayBox(const btVector3& half, const btVector3& a, const btVector3& d, btScalar& t,
            btVector3& n) {
  btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
  int axis = -1;
  btScalar side = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < kParallel) {
      if (std::fabs(a[i]) > half[i]) return false;
      continue;
    }
    btScalar t1 = (-half[i] - a[i]) / d[i], t2 = (half[i] - a[i]) / d[i];
    btScalar lo = std::min(t1, t2), hi = std::max(t1, t2);
    if (lo > enter) {
      enter = lo;
      axis = i;
      side = d[i] > 0 ? -1 : 1;
    }
    leave = std::min(leave, hi);
  }
  if (axis < 0 || enter > leave || enter < 0 || enter > 1) return false;
  t = enter;
  n.setZero();
  n[axis] = side;
  return true;
}

// First entry of a ray into a sphere at `c`; false when the ray starts inside.
bool RaySphere(const btVector3& c, btScalar r, const btVector3& a, const btVector3& d,
               btScalar& t) {
  btVector3 m = a - c;
  btScalar cc = m.dot(m) - r * r;
  if (cc <= 0) return false;
  btScalar bb = m.dot(d), dd = d.dot(d);
  btScalar disc = bb * bb - dd * cc;
  if (disc < 0 || dd <= 0) return false;
  t = (-bb - std::sqrt(disc)) / dd;
  return t >= 0 && t <= 1;
}

bool RayCapsule(int up, btScalar halfHeight, btScalar r, const btVector3& a, const btVector3& d,
                btScalar& t, btVector3& n) {
  // Inside the capsule (within r of its segment): no hit.
  btScalar along = std::clamp(a[up], -halfHeight, halfHeight);
  btVector3 onAxis(0, 0, 0);
  onAxis[up] = along;
  if ((a - onAxis).length2() <= r * r) return false;
  bool found = false;
  btScalar best = 2;
  // The side: a cylinder about the axis, clipped to the segment.
  int u = (up + 1) % 3, v = (up + 2) % 3;
  btScalar qa = d[u] * d[u] + d[v] * d[v];
  btScalar qb = a[u] * d[u] + a[v] * d[v];
  btScalar qc = a[u] * a[u] + a[v] * a[v] - r * r;
  btScalar disc = qb * qb - qa * qc;
  if (qa > kParallel && disc >= 0) {
    btScalar s = (-qb - std::sqrt(disc)) / qa;
    btScalar h = a[up] + d[up] * s;
    if (s >= 0 && s <= 1 && std::fabs(h) <= halfHeight) {
      best = s;
      found = true;
      btVector3 p = a + d * s;
      n = p;
      n[up] = 0;
    }
  }
  // The caps.
  for (btScalar end : {halfHeight, -halfHeight}) {
    btVector3 c(0, 0, 0);
    c[up] = end;
    btScalar s;
    if (RaySphere(c, r, a, d, s) && s < best) {
      btVector3 p = a + d * s;
      // Only the half of the sphere beyond the segment is the capsule's surface.
      if ((end > 0 && p[up] >= end) || (end < 0 && p[up] <= end) || !found) {
        best = s;
        found = true;
        n = p - c;
      }
    }
  }
  if (!found) return false;
  t = best;
  return true;
}

// Distance from `a` to the box (0 inside it), in the box's frame.
btScalar BoxDistance(const btVector3& half, const btVector3& a) {
  btVector3 out(0, 0, 0);
  for (int i = 0; i < 3; ++i) out[i] = std::max(std::fabs(a[i]) - half[i], btScalar(0));
  return out.length();
}

// A ray against the box grown by `r` on every side, its edges and corners
// rounded: six face rectangles pushed out by r and twelve edge capsules (whose
// caps are the corners). A ray starting within r of the box does not hit it.
bool RayRoundedBox(const btVector3& half, btScalar r, const btVector3& a, const btVector3& d,
                   btScalar& t, btVector3& n) {
  if (BoxDistance(half, a) <= r) return false;
  btScalar best = 2;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < kParallel) continue;
    const int j = (i + 1) % 3, k = (i + 2) % 3;
    for (btScalar side : {btScalar(1), btScalar(-1)}) {
      if (d[i] * side >= 0) continue;  // leaving that face, not entering it
      const btScalar s = (side * (half[i] + r) - a[i]) / d[i];
      if (s < 0 || s > 1 || s >= best) continue;
      const btVector3 p = a + d * s;
      if (std::fabs(p[j]) > half[j] || std::fabs(p[k]) > half[k]) continue;
      best = s;
      n.setZero();
      n[i] = side;
    }
  }
  for (int axis = 0; axis < 3; ++axis) {
    const int j = (axis + 1) % 3, k = (axis + 2) % 3;
    for (btScalar sj : {btScalar(1), btScalar(-1)}) {
      for (btScalar sk : {btScalar(1), btScalar(-1)}) {
        btVector3 c(0, 0, 0);
        c[j] = sj * half[j];
        c[k] = sk * half[k];
        btScalar s;
        btVector3 m;
        if (RayCapsule(axis, half[axis], r, a - c, d, s, m) && s < best) {
          best = s;
          n = m;
        }
      }
    }
  }
  if (best > 1) return false;
  t = best;
  return true;
}

// Distance from `a` to a capsule's segment along `up`, in the capsule's frame.
btScalar SegmentDistance(int up, btScalar halfHeight, const btVector3& a) {
  btVector3 onAxis(0, 0, 0);
  onAxis[up] = std::clamp(a[up], -halfHeight, halfHeight);
  return (a - onAxis).length();
}

}  // namespace

bool SweepShape(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                const btVector3& to, btScalar radius, btScalar& fraction, btVector3& normal) {
  btTransform inv = pose.inverse();
  btVector3 a = inv * from;
  btVector3 d = inv * to - a;
  btScalar t = 0;
  btVector3 n(0, 1, 0);
  bool hit = false;
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      hit = radius > 0 ? RayRoundedBox(half, radius, a, d, t, n) : RayBox(half, a, d, t, n);
      break;
    }
    case SPHERE_SHAPE_PROXYTYPE:
      hit = RaySphere(btVector3(0, 0, 0),
                      static_cast<const btSphereShape&>(shape).getRadius() + radius, a, d, t);
      if (hit) n = a + d * t;
      break;
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& c = static_cast<const btCapsuleShape&>(shape);
      hit = RayCapsule(c.getUpAxis(), c.getHalfHeight(), c.getRadius() + radius, a, d, t, n);
      break;
    }
    default:
      return false;
  }
  if (!hit) return false;
  fraction = t;
  normal = (pose.getBasis() * n).normalized();
  return true;
}

bool ShapeWithin(const btCollisionShape& shape, const btTransform& pose, const btVector3& point,
                 btScalar radius) {
  const btVector3 a = pose.invXform(point);
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      return BoxDistance(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), a) <
             radius;
    case SPHERE_SHAPE_PROXYTYPE:
      return a.length() < static_cast<const btSphereShape&>(shape).getRadius() + radius;
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& c = static_cast<const btCapsuleShape&>(shape);
      return SegmentDistance(c.getUpAxis(), c.getHalfHeight(), a) < c.getRadius() + radius;
    }
    default:
      return false;
  }
}

bool RayShape(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
              const btVector3& to, btScalar& fraction, btVector3& normal) {
  return SweepShape(shape, pose, from, to, 0, fraction, normal);
}

}  // namespace bt::physics
