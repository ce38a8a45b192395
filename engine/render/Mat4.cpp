/*
 * Builds the transforms that carry points from object to world to view to clip space, and cuts the
 * view volume out of the result for culling. Matrices act on column vectors, so in proj * view the
 * view applies first. Both projections look along +z and map depth to -1..1; the frustum's near
 * and far planes rely on that range, so the two must change together.
 */
#include "engine/render/Mat4.h"

#include <cmath>

namespace bt {

// The columns are the images of the three axes. The fourth row and column are not written, so this
// relies on a new Mat4 being the identity.
Mat4 Mat4::Rotation(Quat q) {
  Vec3 x = q * Vec3::Right();
  Vec3 y = q * Vec3::Up();
  Vec3 z = q * Vec3::Forward();
  Mat4 r;
  r.At(0, 0) = x.x, r.At(1, 0) = x.y, r.At(2, 0) = x.z;
  r.At(0, 1) = y.x, r.At(1, 1) = y.y, r.At(2, 1) = y.z;
  r.At(0, 2) = z.x, r.At(1, 2) = z.y, r.At(2, 2) = z.z;
  return r;
}

Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) {
  Mat4 r = Rotation(q);
  // Scaling columns rather than rows applies the scale before the rotation. With scale (2,1,1), no
  // rotation and t = (5,0,0), the point (1,0,0) lands on (7,0,0).
  for (int row = 0; row < 3; ++row) {
    r.At(row, 0) *= s.x;
    r.At(row, 1) *= s.y;
    r.At(row, 2) *= s.z;
  }
  r.At(0, 3) = t.x;
  r.At(1, 3) = t.y;
  r.At(2, 3) = t.z;
  return r;
}

Mat4 Mat4::View(Vec3 position, Quat rotation) {
  // Inverse of a rigid pose: transpose the rotation, rotate the negated position.
  Quat inv = rotation.Inverse();
  Mat4 r = Rotation(inv);
  // The offset must be rotated too, so that the camera's own position maps to the origin.
  // Unrotated at (0,0,-10), it gives t = (0,0,10): the world origin lies 10 ahead.
  Vec3 t = inv * -position;
  r.At(0, 3) = t.x;
  r.At(1, 3) = t.y;
  r.At(2, 3) = t.z;
  return r;
}

Mat4 Mat4::Perspective(float verticalFovDegrees, float aspect, float nearClip, float farClip) {
  float f = 1.0f / std::tan(verticalFovDegrees * kDeg2Rad * 0.5f);
  Mat4 r;
  r.At(0, 0) = f / aspect;
  r.At(1, 1) = f;
  // After the divide by w, which row 3 sets to the view depth, near gives -1 and far gives 1. For
  // near 1 and far 3 the terms are 2 and -3: depth 1 gives -1/1, depth 3 gives 3/3. The planes
  // must differ, and near must be above zero.
  r.At(2, 2) = (farClip + nearClip) / (farClip - nearClip);
  r.At(2, 3) = -2.0f * farClip * nearClip / (farClip - nearClip);
  r.At(3, 2) = 1.0f;
  r.At(3, 3) = 0.0f;
  return r;
}

Mat4 Mat4::Orthographic(float halfHeight, float aspect, float nearClip, float farClip) {
  Mat4 r;
  r.At(0, 0) = 1.0f / (halfHeight * aspect);
  r.At(1, 1) = 1.0f / halfHeight;
  // Depth is linear here and w stays 1. Near 1 and far 3 give the terms 1 and -2, so depth 1 maps
  // to -1 and depth 3 to 1.
  r.At(2, 2) = 2.0f / (farClip - nearClip);
  r.At(2, 3) = -(farClip + nearClip) / (farClip - nearClip);
  return r;
}

Vec4 Mat4::operator*(Vec4 v) const {
  return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z + At(0, 3) * v.w,
          At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z + At(1, 3) * v.w,
          At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z + At(2, 3) * v.w,
          At(3, 0) * v.x + At(3, 1) * v.y + At(3, 2) * v.z + At(3, 3) * v.w};
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a.At(row, k) * b.At(k, col);
      r.At(row, col) = s;
    }
  }
  return r;
}

// Drops w without dividing by it, so it suits affine matrices; for a projection, multiply a Vec4
// and divide by its w.
Vec3 Mat4::TransformPoint(Vec3 p) const {
  Vec4 r = *this * Vec4{p.x, p.y, p.z, 1};
  return {r.x, r.y, r.z};
}

// With w = 0 the translation falls away, but scale still applies, so a unit direction may not come
// back at unit length.
Vec3 Mat4::TransformDirection(Vec3 d) const {
  Vec4 r = *this * Vec4{d.x, d.y, d.z, 0};
  return {r.x, r.y, r.z};
}

// Divides the transposed cofactors by the determinant. This holds for any invertible matrix,
// projections included, and for either storage order, since transposing and inverting can be
// swapped.
Mat4 Mat4::Inverse() const {
  const float* a = m;
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
           a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
            a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
           a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  // The limit is absolute, so very small scales count as singular too: a uniform scale of 1e-7 has
  // determinant 1e-21 and yields the identity. Callers get no other sign of failure.
  if (std::fabs(det) < 1e-20f) return Identity();
  Mat4 r;
  for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
  return r;
}

Frustum Frustum::FromViewProjection(const Mat4& vp) {
  // Gribb–Hartmann: each clip-space bound -w <= x,y,z <= w is a row combination.
  Frustum f;
  auto row = [&](int r) { return Vec4{vp.At(r, 0), vp.At(r, 1), vp.At(r, 2), vp.At(r, 3)}; };
  Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  // Pairs in x, y, z order, lower bound first, with normals pointing inwards. The planes lie in
  // the space the matrix maps from: world space for proj * view.
  Vec4 combos[6] = {{r3.x + r0.x, r3.y + r0.y, r3.z + r0.z, r3.w + r0.w},
                    {r3.x - r0.x, r3.y - r0.y, r3.z - r0.z, r3.w - r0.w},
                    {r3.x + r1.x, r3.y + r1.y, r3.z + r1.z, r3.w + r1.w},
                    {r3.x - r1.x, r3.y - r1.y, r3.z - r1.z, r3.w - r1.w},
                    {r3.x + r2.x, r3.y + r2.y, r3.z + r2.z, r3.w + r2.w},
                    {r3.x - r2.x, r3.y - r2.y, r3.z - r2.z, r3.w - r2.w}};
  for (int i = 0; i < 6; ++i) {
    Vec3 n{combos[i].x, combos[i].y, combos[i].z};
    float len = n.Length();
    // Unit normals make plane distances comparable with a sphere's radius. A row with no direction
    // keeps its tiny normal instead of being divided by almost zero.
    if (len < 1e-12f) len = 1;
    f.planes[i] = {n / len, combos[i].w / len};
  }
  return f;
}

bool Frustum::IntersectsSphere(Vec3 center, float radius) const {
  for (const Plane& p : planes) {
    // A sphere is rejected only when wholly behind one plane: with radius 2, a distance of -1.5
    // stays and -2.5 goes. One just outside a corner can still pass, which costs a needless draw.
    if (p.Distance(center) < -radius) return false;
  }
  return true;
}

}  // namespace bt
