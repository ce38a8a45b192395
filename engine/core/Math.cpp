/*
 * Vector, angle and quaternion arithmetic for poses, with angles in degrees at the interface and
 * radians inside the trigonometric calls. Near-zero vectors normalize to zero and near-zero
 * quaternions to identity, which several functions build on. Euler multiplies three AngleAxis
 * turns and EulerAngles undoes that same order, so the two must change together.
 */
#include "engine/core/Math.h"

#include <algorithm>

namespace bt {

Vec3 Vec3::Normalized() const {
  float len = Length();
  if (len < 1e-8f) return Zero();
  return *this / len;
}

float Dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Distance(Vec3 a, Vec3 b) {
  return (a - b).Length();
}
Vec3 Scale(Vec3 a, Vec3 b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}
Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * Clamp01(t);
}

float Angle(Vec3 a, Vec3 b) {
  float denom = std::sqrt(a.SqrLength() * b.SqrLength());
  if (denom < 1e-12f) return 0;
  // Rounding can push the ratio slightly past 1, where acos returns NaN.
  return std::acos(Clamp(Dot(a, b) / denom, -1, 1)) * kRad2Deg;
}

float Clamp(float v, float lo, float hi) {
  return std::min(std::max(v, lo), hi);
}
float Clamp01(float v) {
  return Clamp(v, 0, 1);
}
float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}

float Repeat360(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  if (r < 0) r += 360.0f;
  // A tiny negative remainder plus 360 can round to 360 itself, which lies outside the range.
  if (r >= 360.0f) r = 0;
  return r;
}

float DeltaAngle(float a, float b) {
  // From 350 to 10, the difference -340 wraps to 20; from 10 to 350, 340 becomes -20.
  float d = Repeat360(b - a);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float LerpAngle(float a, float b, float t) {
  return a + DeltaAngle(a, b) * Clamp01(t);
}

float MoveTowards(float current, float target, float maxDelta) {
  // Returning the target itself prevents overshoot and ends on the exact value.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  Vec3 n = axis.Normalized();
  float half = degrees * kDeg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(Vec3 d) {
  // Applied z first, then x, then y: q = qy * qx * qz.
  return AngleAxis(d.y, Vec3::Up()) * AngleAxis(d.x, Vec3::Right()) *
         AngleAxis(d.z, Vec3::Forward());
}

Quat Quat::Normalized() const {
  float len = std::sqrt(x * x + y * y + z * z + w * w);
  // A NaN length passes the first comparison as false, hence the separate finite check.
  if (len < 1e-12f || !std::isfinite(len)) return Identity();
  return {x / len, y / len, z / len, w / len};
}

bool Quat::IsFinite() const {
  return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w);
}

Quat operator*(Quat a, Quat b) {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
      a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vec3 operator*(Quat q, Vec3 v) {
  Vec3 u{q.x, q.y, q.z};
  // Rotates without building a matrix; the shortcut holds only for unit quaternions.
  Vec3 t = Cross(u, v) * 2.0f;
  return v + t * q.w + Cross(u, t);
}

Vec3 Quat::EulerAngles() const {
  // Rotation matrix entries of q = qy * qx * qz; m[row][col].
  float xx = x * x, yy = y * y, zz = z * z;
  float xy = x * y, xz = x * z, yz = y * z, wx = w * x, wy = w * y, wz = w * z;
  float m12 = 2 * (yz - wx);  // row 1, col 2
  float sx = Clamp(-m12, -1, 1);
  float ax = std::asin(sx);
  float ay, az;
  // Near 90 degrees about x, the entries fed to atan2 all shrink toward zero and their ratios
  // become rounding noise.
  if (std::fabs(sx) < 0.99999f) {
    float m02 = 2 * (xz + wy), m22 = 1 - 2 * (xx + yy);
    float m10 = 2 * (xy + wz), m11 = 1 - 2 * (xx + zz);
    ay = std::atan2(m02, m22);
    az = std::atan2(m10, m11);
  } else {
    // Gimbal lock: fold the roll into the heading.
    float m00 = 1 - 2 * (yy + zz), m20 = 2 * (xz - wy);
    ay = std::atan2(-m20, m00);
    az = 0;
  }
  return {Repeat360(ax * kRad2Deg), Repeat360(ay * kRad2Deg), Repeat360(az * kRad2Deg)};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.Normalized();
  if (f.SqrLength() < 1e-12f) return Identity();
  Vec3 r = Cross(up, f);
  if (r.SqrLength() < 1e-12f) {
    // Looking straight along `up`: any right vector will do.
    r = Cross(Vec3::Forward(), f);
    // The second cross product vanishes too when `up` and the direction both lie along z.
    if (r.SqrLength() < 1e-12f) r = Vec3::Right();
  }
  r = r.Normalized();
  Vec3 u = Cross(f, r);
  // Columns of the matrix are r, u, f.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  // Each branch solves one component first, and s is four times it. Taking w for a positive trace,
  // else the largest diagonal entry, keeps the divisor away from zero; identity has trace 3, so s
  // = 4 and w = 1.
  float trace = m00 + m11 + m22;
  Quat q;
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

Quat Quat::FromTo(Vec3 from, Vec3 to) {
  Vec3 a = from.Normalized(), b = to.Normalized();
  float d = Dot(a, b);
  if (d > 0.999999f) return Identity();
  // Opposite directions have a cross product near zero, so an axis perpendicular to `a` is picked
  // for the half turn.
  if (d < -0.999999f) {
    Vec3 axis = Cross(Vec3::Right(), a);
    if (axis.SqrLength() < 1e-6f) axis = Cross(Vec3::Up(), a);
    return AngleAxis(180, axis);
  }
  Vec3 c = Cross(a, b);
  // Sine times axis and 1 + cosine are the half-angle quaternion scaled by one common factor,
  // which normalizing removes.
  return Quat{c.x, c.y, c.z, 1 + d}.Normalized();
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  float cosom = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // q and -q are the same rotation; flipping b makes the blend take the shorter arc.
  if (cosom < 0) {
    cosom = -cosom;
    b = {-b.x, -b.y, -b.z, -b.w};
  }
  float k0, k1;
  // For nearly equal rotations sin(om) is close to zero, so linear weights replace the division
  // and the final Normalized restores unit length.
  if (cosom > 0.9995f) {
    k0 = 1 - t;
    k1 = t;
  } else {
    float om = std::acos(cosom);
    float so = std::sin(om);
    k0 = std::sin((1 - t) * om) / so;
    k1 = std::sin(t * om) / so;
  }
  return Quat{a.x * k0 + b.x * k1, a.y * k0 + b.y * k1, a.z * k0 + b.z * k1, a.w * k0 + b.w * k1}
      .Normalized();
}

float Angle(Quat a, Quat b) {
  // atan2 of the relative rotation stays exact near zero, where acos loses digits.
  Quat d = a.Inverse() * b;
  float v = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // The absolute value treats d and -d alike and keeps the result within 0..180.
  return 2.0f * std::atan2(v, std::fabs(d.w)) * kRad2Deg;
}

}  // namespace bt
