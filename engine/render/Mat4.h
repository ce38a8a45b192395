#pragma once

#include "engine/core/Math.h"

namespace bt {

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
};

// 4×4 matrix, column-major (m[column * 4 + row]) so it uploads to GL as is.
// Points are columns: world = M * local.
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  float& At(int row, int col) { return m[col * 4 + row]; }
  float At(int row, int col) const { return m[col * 4 + row]; }

  static Mat4 Identity() { return {}; }
  static Mat4 Rotation(Quat q);
  // A pose with a scale: a point is scaled, then rotated, then moved by t.
  static Mat4 TRS(Vec3 t, Quat q, Vec3 s);
  // World → view for a camera at `position` looking along its rotated +z. View
  // space keeps the world's handedness: x right, y up, z forward.
  static Mat4 View(Vec3 position, Quat rotation);
  // View → clip for GL: z forward in view space maps to -1 at `nearClip` and +1
  // at `farClip`; w is the view depth.
  static Mat4 Perspective(float verticalFovDegrees, float aspect, float nearClip, float farClip);
  // `halfHeight` world units above and below the view centre.
  static Mat4 Orthographic(float halfHeight, float aspect, float nearClip, float farClip);

  Vec4 operator*(Vec4 v) const;
  friend Mat4 operator*(const Mat4& a, const Mat4& b);
  Vec3 TransformPoint(Vec3 p) const;
  Vec3 TransformDirection(Vec3 d) const;
  // General inverse (identity when singular).
  Mat4 Inverse() const;
};

// A plane n·p + d = 0 with n pointing into the kept half-space.
struct Plane {
  Vec3 normal;
  float d = 0;
  float Distance(Vec3 p) const { return Dot(normal, p) + d; }
};

// The six planes of a view-projection matrix, for culling bounding spheres.
struct Frustum {
  Plane planes[6];
  static Frustum FromViewProjection(const Mat4& viewProjection);
  bool IntersectsSphere(Vec3 center, float radius) const;
};

}  // namespace bt
