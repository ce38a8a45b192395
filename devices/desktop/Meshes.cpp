#include "devices/desktop/Meshes.h"

#include <cmath>

#include "engine/core/Math.h"

namespace bt {

namespace {

constexpr int kSegments = 24;

class Builder {
 public:
  uint32_t Vertex(Vec3 p, Vec3 n, Vec3 round = {}, float isRound = 0) {
    MeshVertex v{{p.x, p.y, p.z}, {n.x, n.y, n.z}, {round.x, round.y, round.z, isRound}};
    data_.vertices.push_back(v);
    return static_cast<uint32_t>(data_.vertices.size() - 1);
  }
  // Adds a triangle facing the way its vertex normals point. The world is
  // left-handed (x right, y up, z forward) and is drawn without a mirror, so a
  // face seen from outside winds counter-clockwise on screen exactly when the
  // right-handed cross product of its edges points inward.
  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    Vec3 pa = P(a), pb = P(b), pc = P(c);
    Vec3 cross = Cross(pb - pa, pc - pa);
    Vec3 outward = N(a) + N(b) + N(c);
    if (Dot(cross, outward) > 0) std::swap(b, c);
    data_.indices.insert(data_.indices.end(), {a, b, c});
  }
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  // A flat face with one normal.
  void Face(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    Quad(Vertex(a, n), Vertex(b, n), Vertex(c, n), Vertex(d, n));
  }
  void FlatTriangle(Vec3 a, Vec3 b, Vec3 c, Vec3 n) {
    Triangle(Vertex(a, n), Vertex(b, n), Vertex(c, n));
  }

  MeshData Take() { return std::move(data_); }

 private:
  Vec3 P(uint32_t i) const {
    const float* p = data_.vertices[i].position;
    return {p[0], p[1], p[2]};
  }
  Vec3 N(uint32_t i) const {
    const float* n = data_.vertices[i].normal;
    return {n[0], n[1], n[2]};
  }
  MeshData data_;
};

void Box(Builder& b) {
  const float h = 0.5f;
  b.Face({h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});
  b.Face({-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
  b.Face({-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});
  b.Face({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
  b.Face({-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
  b.Face({-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});
}

Vec3 Ring(int i, float radius, float y) {
  float a = static_cast<float>(i) / kSegments * 2 * kPi;
  return {std::cos(a) * radius, y, std::sin(a) * radius};
}

// Upright cylinder or cone: `topRadius` 0 makes a cone.
void Tube(Builder& b, float bottomRadius, float topRadius) {
  const float h = 0.5f;
  float slope = bottomRadius - topRadius;  // side normals tilt up by the taper
  for (int i = 0; i < kSegments; ++i) {
    Vec3 b0 = Ring(i, bottomRadius, -h), b1 = Ring(i + 1, bottomRadius, -h);
    Vec3 t0 = Ring(i, topRadius, h), t1 = Ring(i + 1, topRadius, h);
    Vec3 n0 = Vec3{Ring(i, 1, 0).x, slope, Ring(i, 1, 0).z}.Normalized();
    Vec3 n1 = Vec3{Ring(i + 1, 1, 0).x, slope, Ring(i + 1, 1, 0).z}.Normalized();
    uint32_t vb0 = b.Vertex(b0, n0), vb1 = b.Vertex(b1, n1);
    uint32_t vt0 = b.Vertex(t0, n0), vt1 = b.Vertex(t1, n1);
    if (topRadius > 0) {
      b.Quad(vb0, vb1, vt1, vt0);
      b.FlatTriangle({0, h, 0}, t0, t1, {0, 1, 0});
    } else {
      b.Triangle(vb0, vb1, vt0);
    }
    b.FlatTriangle({0, -h, 0}, b1, b0, {0, -1, 0});
  }
}

void Sphere(Builder& b) {
  const int rings = 12;
  std::vector<uint32_t> grid;
  for (int r = 0; r <= rings; ++r) {
    float phi = static_cast<float>(r) / rings * kPi;
    for (int s = 0; s <= kSegments; ++s) {
      float theta = static_cast<float>(s) / kSegments * 2 * kPi;
      Vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
      grid.push_back(b.Vertex(n * 0.5f, n));
    }
  }
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < kSegments; ++s) {
      uint32_t a = grid[r * (kSegments + 1) + s], c = grid[(r + 1) * (kSegments + 1) + s];
      if (r != 0) b.Triangle(a, grid[r * (kSegments + 1) + s + 1], c);
      if (r != rings - 1)
        b.Triangle(grid[r * (kSegments + 1) + s + 1], grid[(r + 1) * (kSegments + 1) + s + 1], c);
    }
  }
}

// Two hemispheres joined at their rims; the vertex shader places each cap at the
// ends of the capsule's height, sized by its width.
void Capsule(Builder& b) {
  const int capRings = 6;
  std::vector<uint32_t> rows[2];
  for (int cap = 0; cap < 2; ++cap) {
    float sign = cap == 0 ? 1.0f : -1.0f;
    for (int r = 0; r <= capRings; ++r) {
      float phi = static_cast<float>(r) / capRings * kPi * 0.5f;  // 0 at the pole
      for (int s = 0; s <= kSegments; ++s) {
        float theta = static_cast<float>(s) / kSegments * 2 * kPi;
        Vec3 n{std::sin(phi) * std::cos(theta), sign * std::cos(phi),
               std::sin(phi) * std::sin(theta)};
        // The unit-cube position is for patterns and bounds; the round part is what places it.
        Vec3 p{n.x * 0.5f, sign * (0.25f + 0.25f * std::cos(phi)), n.z * 0.5f};
        rows[cap].push_back(b.Vertex(p, n, n, 1));
      }
    }
    for (int r = 0; r < capRings; ++r) {
      for (int s = 0; s < kSegments; ++s) {
        uint32_t a = rows[cap][r * (kSegments + 1) + s];
        uint32_t a1 = rows[cap][r * (kSegments + 1) + s + 1];
        uint32_t c = rows[cap][(r + 1) * (kSegments + 1) + s];
        uint32_t c1 = rows[cap][(r + 1) * (kSegments + 1) + s + 1];
        if (r != 0) b.Triangle(a, a1, c);
        b.Triangle(a1, c1, c);
      }
    }
  }
  // The straight part between the two rims.
  size_t rim = static_cast<size_t>(capRings) * (kSegments + 1);
  for (int s = 0; s < kSegments; ++s) {
    b.Quad(rows[0][rim + s], rows[0][rim + s + 1], rows[1][rim + s + 1], rows[1][rim + s]);
  }
}

void Plane(Builder& b) {
  const float h = 0.5f;
  b.Face({-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}, {0, 1, 0});
}

// Rises towards +z: the sloped top runs from the bottom front edge to the top back edge.
void Ramp(Builder& b) {
  const float h = 0.5f;
  Vec3 slope = Vec3{0, 1, -1}.Normalized();
  b.Face({-h, -h, -h}, {h, -h, -h}, {h, h, h}, {-h, h, h}, slope);
  b.Face({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
  b.Face({-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
  b.FlatTriangle({h, -h, -h}, {h, -h, h}, {h, h, h}, {1, 0, 0});
  b.FlatTriangle({-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-1, 0, 0});
}

// A flat arrow pointing along +z: a shaft and a head, extruded over the height.
void Arrow(Builder& b) {
  const float h = 0.5f;
  const Vec3 outline[] = {{-0.18f, 0, -h}, {0.18f, 0, -h}, {0.18f, 0, 0.05f}, {h, 0, 0.05f},
                          {0, 0, h},       {-h, 0, 0.05f}, {-0.18f, 0, 0.05f}};
  const int n = 7;
  for (float y : {h, -h}) {
    Vec3 normal{0, y > 0 ? 1.0f : -1.0f, 0};
    auto at = [&](int i) { return Vec3{outline[i].x, y, outline[i].z}; };
    // The shaft and the head, each convex.
    b.Face(at(0), at(1), at(2), at(6), normal);
    b.FlatTriangle(at(3), at(4), at(5), normal);
  }
  for (int i = 0; i < n; ++i) {
    Vec3 a = outline[i], c = outline[(i + 1) % n];
    Vec3 edge = c - a;
    // The outline runs counter-clockwise seen from above in x-right, z-up terms,
    // so the outward side of each edge is its right-hand perpendicular.
    Vec3 normal = Vec3{edge.z, 0, -edge.x}.Normalized();
    b.Face({a.x, -h, a.z}, {c.x, -h, c.z}, {c.x, h, c.z}, {a.x, h, a.z}, normal);
  }
}

MeshData Swizzled(MeshData data) {
  // Turns an upright cylinder onto the x axle: y → x, x → -y.
  for (MeshVertex& v : data.vertices) {
    float px = v.position[0], py = v.position[1];
    v.position[0] = py;
    v.position[1] = -px;
    float nx = v.normal[0], ny = v.normal[1];
    v.normal[0] = ny;
    v.normal[1] = -nx;
  }
  return data;
}

}  // namespace

MeshData BuildMesh(MeshKind kind) {
  Builder b;
  switch (kind) {
    case MeshKind::Box:
      Box(b);
      break;
    case MeshKind::Sphere:
      Sphere(b);
      break;
    case MeshKind::Capsule:
      Capsule(b);
      break;
    case MeshKind::Cylinder:
      Tube(b, 0.5f, 0.5f);
      break;
    case MeshKind::Plane:
      Plane(b);
      break;
    case MeshKind::Ramp:
      Ramp(b);
      break;
    case MeshKind::Arrow:
      Arrow(b);
      break;
    case MeshKind::Wheel:
      Tube(b, 0.5f, 0.5f);
      return Swizzled(b.Take());
    case MeshKind::Cone:
      Tube(b, 0.5f, 0.0f);
      break;
    case MeshKind::Count:
      Box(b);
      break;
  }
  return b.Take();
}

}  // namespace bt
