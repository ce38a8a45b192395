/*
 * Draws the icons in code instead of loading image files. A picture is a stack of signed distance
 * functions, painted in order on a float canvas and converted at the end to 8-bit RGBA. One list
 * pairs names with drawing functions; listing, checking and drawing by name all go through it.
 * Drawing runs the function afresh on each request, so a caller that needs a picture often should
 * keep the result. Design coordinates start at the top left with y pointing down, which is why
 * angles flip the sign of y.
 */
#include "engine/render/Pictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Math.h"

namespace bt {

namespace {

using Sdf = std::function<float(Vec2)>;

// Signed distances in design units (negative inside).
float Circle(Vec2 p, Vec2 c, float r) {
  return (p - c).Length() - r;
}

// The absolute value folds the disc around its edge, so half the thickness lies on each side of r.
// A radius of 56 with thickness 5 covers 53.5 to 58.5.
float Ring(Vec2 p, Vec2 c, float r, float thickness) {
  return std::fabs(Circle(p, c, r)) - thickness * 0.5f;
}

// `half` includes the rounded corners: the maths uses a box smaller by `radius` and grows it back
// at the end. With half width 62 and radius 4, a point 62 to the right of the centre has qx = 4,
// and 4 - 4 = 0 puts it on the edge.
float RoundBox(Vec2 p, Vec2 c, Vec2 half, float radius) {
  float qx = std::fabs(p.x - c.x) - half.x + radius;
  float qy = std::fabs(p.y - c.y) - half.y + radius;
  float outside = Vec2{std::max(qx, 0.0f), std::max(qy, 0.0f)}.Length();
  // The first term is the distance outside the inner box and is zero within it; the second is
  // negative within it and zero outside.
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float Segment(Vec2 p, Vec2 a, Vec2 b, float thickness) {
  Vec2 pa = p - a, ba = b - a;
  float len2 = ba.x * ba.x + ba.y * ba.y;
  // h is the place of the nearest point along the line, held between 0 and 1, which gives the
  // stroke round ends. Equal end points make it a disc and avoid a division by zero.
  float h = len2 > 0 ? Clamp01((pa.x * ba.x + pa.y * ba.y) / len2) : 0;
  return (pa - ba * h).Length() - thickness * 0.5f;
}

// Any simple polygon (after Inigo Quilez's sdPolygon).
float Polygon(Vec2 p, const std::vector<Vec2>& v) {
  // Needs at least one point. Squared distances are compared in the loop so that one square root
  // at the end is enough.
  float d = (p - v[0]).x * (p - v[0]).x + (p - v[0]).y * (p - v[0]).y;
  // Starts as outside and flips at each counted edge, so the points may run in either direction
  // and the outline may be concave.
  float s = 1;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    Vec2 e = v[j] - v[i], w = p - v[i];
    float len2 = e.x * e.x + e.y * e.y;
    float h = len2 > 0 ? Clamp01((w.x * e.x + w.y * e.y) / len2) : 0;
    Vec2 b = w - e * h;
    d = std::min(d, b.x * b.x + b.y * b.y);
    // An edge that crosses the point's row upwards with the point on its left, or downwards
    // with it on its right, takes the point from outside to inside or back.
    const bool fromBelow = p.y >= v[i].y;
    const bool toAbove = p.y < v[j].y;
    const bool onTheLeft = e.x * w.y > e.y * w.x;
    if ((fromBelow && toAbove && onTheLeft) || (!fromBelow && !toAbove && !onTheLeft)) s = -s;
  }
  return s * std::sqrt(d);
}

// Part of a ring between two angles (degrees, 0 = right, counter-clockwise on screen).
float Arc(Vec2 p, Vec2 c, float r, float thickness, float fromDeg, float toDeg) {
  Vec2 d = p - c;
  // y grows downwards on the canvas, so it is negated to make angles run counter-clockwise as
  // seen.
  float a = std::atan2(-d.y, d.x) * kRad2Deg;
  // Measuring from fromDeg lets an arc pass through 0 degrees: 200 to 90 covers 250 degrees, not
  // the short way back.
  float span = Repeat360(toDeg - fromDeg);
  float rel = Repeat360(a - fromDeg);
  if (rel <= span) return Ring(p, c, r, thickness);
  // Outside the span the nearest part is one of the two ends, each a small disc, so arcs have
  // round tips like Segment().
  auto end = [&](float deg) {
    Vec2 e{c.x + std::cos(deg * kDeg2Rad) * r, c.y - std::sin(deg * kDeg2Rad) * r};
    return (p - e).Length() - thickness * 0.5f;
  };
  return std::min(end(fromDeg), end(toDeg));
}

// With y pointing down, a positive angle turns clockwise on screen: a point straight above the
// centre goes to its right at 90 degrees.
Vec2 Rotate(Vec2 p, Vec2 c, float deg) {
  float s = std::sin(deg * kDeg2Rad), co = std::cos(deg * kDeg2Rad);
  Vec2 d = p - c;
  return {c.x + d.x * co - d.y * s, c.y + d.x * s + d.y * co};
}

std::vector<Vec2> Rotated(std::vector<Vec2> pts, Vec2 c, float deg) {
  for (Vec2& p : pts) p = Rotate(p, c, deg);
  return pts;
}

// A float canvas in premultiplied colour; shapes are painted over each other with
// one pixel of anti-aliasing.
class Canvas {
 public:
  // The width fixes the scale for both axes, so shapes are not stretched; a height in design units
  // follows from it. Pixels start fully transparent.
  Canvas(int width, int height, float designWidth)
      : w_(width),
        h_(height),
        unitsPerPixel_(designWidth / static_cast<float>(width)),
        px_(static_cast<size_t>(width) * height * 4, 0.0f) {}

  // Calls the function for each pixel of the canvas, at the pixel's centre, however small the
  // shape is.
  void Paint(const Sdf& sdf, Color c) {
    for (int y = 0; y < h_; ++y) {
      for (int x = 0; x < w_; ++x) {
        Vec2 p{(static_cast<float>(x) + 0.5f) * unitsPerPixel_,
               (static_cast<float>(y) + 0.5f) * unitsPerPixel_};
        // Dividing turns the distance into pixels, so the soft edge stays one pixel wide at any
        // canvas size.
        float d = sdf(p) / unitsPerPixel_;
        // On the outline the cover is 0.5; half a pixel inside it reaches 1, and half a pixel
        // outside it reaches 0.
        float cover = Clamp01(0.5f - d);
        if (cover <= 0) continue;
        float a = c.a * cover;
        float* o = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
        // Premultiplied "over" blending: the new colour is weighted by its alpha and what lies
        // below keeps the rest. Half-transparent paint on an opaque pixel gives an alpha of 0.5 +
        // 1 * 0.5 = 1.
        o[0] = c.r * a + o[0] * (1 - a);
        o[1] = c.g * a + o[1] * (1 - a);
        o[2] = c.b * a + o[2] * (1 - a);
        o[3] = a + o[3] * (1 - a);
      }
    }
  }
  // The shape, with a dark rim around it so it reads over the bright city.
  void PaintOutlined(const Sdf& sdf, Color c, float rim = 3, Color rimColor = {0, 0, 0, 0.55f}) {
    // Subtracting from a distance grows the shape by that many units. The rim is a larger copy
    // painted first, so it also lies beneath the shape and would show through a translucent
    // colour.
    Paint([&](Vec2 p) { return sdf(p) - rim; }, rimColor);
    Paint(sdf, c);
  }

  // Converts to straight alpha, so the colour has to be divided by the alpha again. A stored 0.25
  // with alpha 0.5 becomes 0.5, written as 128.
  Picture Finish() const {
    Picture pic;
    pic.width = w_;
    pic.height = h_;
    pic.rgba.resize(px_.size());
    for (size_t i = 0; i < px_.size(); i += 4) {
      float a = px_[i + 3];
      for (int k = 0; k < 3; ++k) {
        // Untouched pixels have alpha 0 and become black here instead of dividing by zero.
        float straight = a > 1e-6f ? px_[i + k] / a : 0;
        pic.rgba[i + k] = static_cast<uint8_t>(std::lround(Clamp01(straight) * 255));
      }
      pic.rgba[i + 3] = static_cast<uint8_t>(std::lround(Clamp01(a) * 255));
    }
    return pic;
  }

 private:
  int w_, h_;
  float unitsPerPixel_;
  // Four floats per pixel, row after row from the top; colour is already multiplied by alpha.
  std::vector<float> px_;
};

const Color kWhite{1, 1, 1, 1};
const Color kGunMetal{0.16f, 0.17f, 0.19f, 1};
const Color kGunEdge{0.34f, 0.36f, 0.4f, 1};
const Color kWood{0.55f, 0.3f, 0.14f, 1};
const Color kButtonBase{0.05f, 0.06f, 0.08f, 0.5f};

// --- Weapons: side views facing right, 256 × 128 design units ---

Picture Pistol() {
  Canvas c(256, 128, 256);
  Sdf slide = [](Vec2 p) { return RoundBox(p, {128, 46}, {62, 13}, 4); };
  // Taking 3 from a polygon's distance makes it 3 units larger all round and rounds its corners.
  Sdf grip = [](Vec2 p) { return Polygon(p, {{82, 56}, {118, 56}, {110, 112}, {72, 112}}) - 3; };
  Sdf guard = [](Vec2 p) { return Arc(p, {128, 62}, 14, 5, 180, 360); };
  // The smallest distance belongs to the nearest part, so min joins the parts into one outline.
  Sdf all = [&](Vec2 p) { return std::min({slide(p), grip(p), guard(p)}); };
  // A pale halo 4 units wide goes down first, so the dark gun stands out on a dark background.
  c.Paint([&](Vec2 p) { return all(p) - 4; }, {1, 1, 1, 0.85f});
  c.Paint(all, kGunMetal);
  c.Paint([](Vec2 p) { return RoundBox(p, {132, 38}, {56, 3}, 2); }, kGunEdge);
  c.Paint([](Vec2 p) { return RoundBox(p, {95, 84}, {12, 18}, 3); }, {0.1f, 0.1f, 0.11f, 1});
  c.Paint([](Vec2 p) { return RoundBox(p, {188, 32}, {3, 3}, 1); }, kGunMetal);
  return c.Finish();
}

Picture Ak() {
  Canvas c(256, 128, 256);
  Sdf stock = [](Vec2 p) { return Polygon(p, {{8, 44}, {70, 48}, {70, 66}, {14, 80}}) - 2; };
  Sdf receiver = [](Vec2 p) { return RoundBox(p, {110, 54}, {44, 11}, 3); };
  Sdf grip = [](Vec2 p) { return Polygon(p, {{96, 62}, {110, 62}, {104, 92}, {90, 90}}) - 2; };
  Sdf mag = [](Vec2 p) { return Polygon(p, {{126, 62}, {146, 62}, {160, 104}, {140, 108}}) - 2; };
  Sdf guard = [](Vec2 p) { return RoundBox(p, {176, 53}, {22, 8}, 3); };
  Sdf barrel = [](Vec2 p) { return Segment(p, {150, 47}, {248, 47}, 5); };
  Sdf gas = [](Vec2 p) { return Segment(p, {150, 41}, {214, 41}, 4); };
  Sdf sight = [](Vec2 p) { return Polygon(p, {{232, 45}, {238, 45}, {236, 36}}) - 1; };
  Sdf all = [&](Vec2 p) {
    return std::min(
        {stock(p), receiver(p), grip(p), mag(p), guard(p), barrel(p), gas(p), sight(p)});
  };
  c.Paint([&](Vec2 p) { return all(p) - 4; }, {1, 1, 1, 0.85f});
  c.Paint(all, kGunMetal);
  // The wood goes over the metal silhouette, so these two paints must follow the paint of the
  // whole outline.
  c.Paint(stock, kWood);
  c.Paint(guard, kWood);
  c.Paint(
      [](Vec2 p) {
        // The grip's polygon without its 2 units of growth, which leaves a thin dark metal edge
        // around the wood.
        return Polygon(p, {{96, 62}, {110, 62}, {104, 92}, {90, 90}});
      },
      {0.42f, 0.24f, 0.12f, 1});
  c.Paint([](Vec2 p) { return RoundBox(p, {110, 46}, {40, 2}, 1); }, kGunEdge);
  return c.Finish();
}

Picture M4() {
  Canvas c(256, 128, 256);
  Sdf stock = [](Vec2 p) { return Polygon(p, {{10, 42}, {56, 46}, {56, 64}, {10, 72}}) - 2; };
  Sdf tube = [](Vec2 p) { return Segment(p, {50, 52}, {80, 52}, 10); };
  Sdf receiver = [](Vec2 p) { return RoundBox(p, {114, 54}, {38, 12}, 3); };
  Sdf handle = [](Vec2 p) { return RoundBox(p, {110, 36}, {26, 5}, 2); };
  Sdf grip = [](Vec2 p) { return Polygon(p, {{92, 64}, {106, 64}, {100, 94}, {86, 92}}) - 2; };
  Sdf mag = [](Vec2 p) { return Polygon(p, {{124, 64}, {142, 64}, {146, 102}, {128, 104}}) - 2; };
  Sdf guard = [](Vec2 p) { return RoundBox(p, {180, 52}, {28, 10}, 4); };
  Sdf barrel = [](Vec2 p) { return Segment(p, {200, 50}, {250, 50}, 5); };
  Sdf sight = [](Vec2 p) { return Polygon(p, {{214, 47}, {222, 47}, {218, 30}}) - 1; };
  Sdf all = [&](Vec2 p) {
    return std::min({stock(p), tube(p), receiver(p), handle(p), grip(p), mag(p), guard(p),
                     barrel(p), sight(p)});
  };
  c.Paint([&](Vec2 p) { return all(p) - 4; }, {1, 1, 1, 0.85f});
  c.Paint(all, {0.1f, 0.1f, 0.11f, 1});
  // Handguard vents, so it reads as the M4 next to the AK.
  for (int i = 0; i < 5; ++i) {
    // The centres run from 162 to 198, inside the handguard's span of 152 to 208.
    float x = 162 + i * 9.0f;
    c.Paint([x](Vec2 p) { return RoundBox(p, {x, 52}, {2.5f, 5}, 1.5f); }, kGunEdge);
  }
  c.Paint([](Vec2 p) { return RoundBox(p, {114, 47}, {34, 2}, 1); }, kGunEdge);
  return c.Finish();
}

// --- Round control buttons, 128 × 128 design units ---

Canvas ButtonBase(Color ring = kWhite, Color base = kButtonBase) {
  // The ring reaches 58.5 units from the centre and so covers the disc's edge at 58. The canvas is
  // returned unfinished for the caller to paint its symbol on.
  Canvas c(128, 128, 128);
  c.Paint([](Vec2 p) { return Circle(p, {64, 64}, 58); }, base);
  c.Paint([](Vec2 p) { return Ring(p, {64, 64}, 56, 5); }, ring);
  return c;
}

// Symmetric about x = 64, so a turn about the button's centre keeps the arrow balanced.
std::vector<Vec2> UpArrowShape() {
  return {{64, 26}, {98, 62}, {76, 62}, {76, 100}, {52, 100}, {52, 62}, {30, 62}};
}

Picture ArrowButton(float degrees) {
  Canvas c = ButtonBase();
  // Turns clockwise about the centre of the button: 90 makes the up arrow point right.
  std::vector<Vec2> shape = Rotated(UpArrowShape(), {64, 64}, degrees);
  c.Paint([&](Vec2 p) { return Polygon(p, shape) - 1; }, kWhite);
  return c.Finish();
}

Picture RotateButton(bool left) {
  Canvas c = ButtonBase();
  // An arc over the top, with the arrowhead on the side the turn goes to.
  c.Paint([](Vec2 p) { return Arc(p, {64, 66}, 30, 9, 20, 160); }, kWhite);
  // The two heads mirror each other about x = 64, so the tip at 34 becomes 94. The arc is
  // symmetric and serves both directions.
  std::vector<Vec2> head = left ? std::vector<Vec2>{{20, 70}, {48, 70}, {34, 92}}
                                : std::vector<Vec2>{{80, 70}, {108, 70}, {94, 92}};
  c.Paint([&](Vec2 p) { return Polygon(p, head) - 1; }, kWhite);
  return c.Finish();
}

Picture PauseButton() {
  Canvas c = ButtonBase();
  // The bars sit 14 units to the left and right of the centre.
  c.Paint([](Vec2 p) { return RoundBox(p, {50, 64}, {8, 26}, 3); }, kWhite);
  c.Paint([](Vec2 p) { return RoundBox(p, {78, 64}, {8, 26}, 3); }, kWhite);
  return c.Finish();
}

Picture CameraButton() {
  Canvas c = ButtonBase();
  Sdf body = [](Vec2 p) {
    float box = RoundBox(p, {64, 70}, {32, 22}, 6);
    float bump = RoundBox(p, {52, 46}, {10, 6}, 2);
    float lens = Circle(p, {64, 70}, 13);
    // max with a negated distance cuts a shape out: the lens becomes a hole of radius 13 through
    // which the button's base shows. The disc of radius 7 painted below leaves a ring-shaped gap.
    return std::max(std::min(box, bump), -lens);
  };
  c.Paint(body, kWhite);
  c.Paint([](Vec2 p) { return Circle(p, {64, 70}, 7); }, kWhite);
  return c.Finish();
}

Picture CarButton() {
  Canvas c = ButtonBase();
  Sdf car = [](Vec2 p) {
    float body = RoundBox(p, {64, 72}, {40, 12}, 6);
    float cabin = Polygon(p, {{42, 62}, {52, 44}, {80, 44}, {90, 62}});
    float wheels = std::min(Circle(p, {42, 86}, 10), Circle(p, {86, 86}, 10));
    return std::min({body, cabin, wheels});
  };
  c.Paint(car, kWhite);
  c.Paint(
      [](Vec2 p) {
        // Painted after the white body so that the window stays visible inside the cabin.
        return Polygon(p, {{55, 58}, {58, 50}, {75, 50}, {80, 58}});
      },
      {0.2f, 0.3f, 0.45f, 1});
  c.Paint(
      [](Vec2 p) {
        return std::min(Circle(p, {42, 86}, 5), Circle(p, {86, 86}, 5));
      },
      {0.2f, 0.2f, 0.2f, 1});
  return c.Finish();
}

Picture JumpButton() {
  Canvas c = ButtonBase();
  // Returns a function that holds its own copy of y, since it is used after this call has
  // returned. For 52 the tip is at y = 44 and the feet at y = 70.
  auto chevron = [](float y) {
    return [y](Vec2 p) {
      return std::min(Segment(p, {36, y + 18}, {64, y - 8}, 12),
                      Segment(p, {64, y - 8}, {92, y + 18}, 12));
    };
  };
  c.Paint(chevron(52), kWhite);
  c.Paint(chevron(80), {1, 1, 1, 0.7f});
  return c.Finish();
}

Picture FireButton() {
  Canvas c = ButtonBase(kWhite, {0.75f, 0.08f, 0.05f, 0.75f});
  c.Paint([](Vec2 p) { return Ring(p, {64, 64}, 24, 6); }, kWhite);
  c.Paint(
      [](Vec2 p) {
        // Four ticks from 16 to 36 units from the centre, which cross the ring at 24 and leave the
        // middle free for the dot.
        return std::min({Segment(p, {64, 28}, {64, 48}, 6), Segment(p, {64, 80}, {64, 100}, 6),
                         Segment(p, {28, 64}, {48, 64}, 6), Segment(p, {80, 64}, {100, 64}, 6)});
      },
      kWhite);
  c.Paint([](Vec2 p) { return Circle(p, {64, 64}, 5); }, kWhite);
  return c.Finish();
}

Picture SwitchWeaponButton() {
  Canvas c = ButtonBase();
  // Two arcs of 120 degrees leave gaps at the left and right. The arrowheads below are half-turn
  // copies of each other: the corner (80, 34) matches (48, 94).
  c.Paint([](Vec2 p) { return Arc(p, {64, 64}, 30, 8, 30, 150); }, kWhite);
  c.Paint([](Vec2 p) { return Arc(p, {64, 64}, 30, 8, 210, 330); }, kWhite);
  c.Paint([](Vec2 p) { return Polygon(p, {{80, 34}, {100, 52}, {76, 56}}) - 1; }, kWhite);
  c.Paint([](Vec2 p) { return Polygon(p, {{48, 94}, {28, 76}, {52, 72}}) - 1; }, kWhite);
  return c.Finish();
}

Picture MissileButton() {
  Canvas c = ButtonBase(kWhite, {0.6f, 0.1f, 0.05f, 0.7f});
  // Laid out pointing up and turned by 45 degrees, so the nose points to the upper right. Body and
  // fins must turn about the same centre to stay joined.
  std::vector<Vec2> body =
      Rotated({{58, 96}, {58, 44}, {64, 26}, {70, 44}, {70, 96}}, {64, 64}, 45);
  std::vector<Vec2> fins = Rotated({{50, 100}, {58, 84}, {70, 84}, {78, 100}}, {64, 64}, 45);
  c.Paint([&](Vec2 p) { return std::min(Polygon(p, body), Polygon(p, fins)) - 1; }, kWhite);
  return c.Finish();
}

Picture BombButton() {
  Canvas c = ButtonBase();
  c.Paint([](Vec2 p) { return Circle(p, {58, 72}, 24); }, kWhite);
  c.Paint([](Vec2 p) { return RoundBox(p, {74, 48}, {7, 7}, 2); }, kWhite);
  // The fuse runs from the cap on the body to beside the spark, which is painted last.
  c.Paint([](Vec2 p) { return Arc(p, {90, 46}, 10, 4, 90, 200); }, kWhite);
  c.Paint([](Vec2 p) { return Circle(p, {98, 34}, 6); }, {1, 0.75f, 0.1f, 1});
  return c.Finish();
}

Picture StickBase() {
  Canvas c(128, 128, 128);
  // Without ButtonBase(), because the stick needs a fainter disc and its own ring.
  c.Paint([](Vec2 p) { return Circle(p, {64, 64}, 60); }, {0, 0, 0, 0.3f});
  c.Paint([](Vec2 p) { return Ring(p, {64, 64}, 58, 4); }, {1, 1, 1, 0.8f});
  return c.Finish();
}

Picture StickKnob() {
  Canvas c(128, 128, 128);
  c.Paint([](Vec2 p) { return Circle(p, {64, 64}, 60); }, {0.9f, 0.9f, 0.92f, 0.85f});
  // The ring spans 52 to 56 units and lies wholly within the knob's disc of 60.
  c.Paint([](Vec2 p) { return Ring(p, {64, 64}, 54, 4); }, {0.5f, 0.5f, 0.55f, 0.9f});
  return c.Finish();
}

Picture AimCross() {
  Canvas c(128, 128, 128);
  Sdf cross = [](Vec2 p) {
    // The strokes run from 24 to 50 units from the centre, so they cross the ring at 30 and keep
    // clear of the centre dot.
    return std::min({Ring(p, {64, 64}, 30, 4), Segment(p, {64, 14}, {64, 40}, 4),
                     Segment(p, {64, 88}, {64, 114}, 4), Segment(p, {14, 64}, {40, 64}, 4),
                     Segment(p, {88, 64}, {114, 64}, 4), Circle(p, {64, 64}, 3)});
  };
  // There is no disc behind the cross, so the dark rim has to separate it from a bright scene. As
  // one joined shape it gets a single rim, with no dark lines where the parts meet.
  c.PaintOutlined(cross, kWhite, 2.5f, {0, 0, 0, 0.6f});
  return c.Finish();
}

// --- Settings and menu ---

Picture GraphicsLevel(bool selected) {
  Canvas c(256, 96, 256);
  if (selected) {
    c.Paint([](Vec2 p) { return RoundBox(p, {128, 48}, {122, 42}, 16); }, {0.16f, 0.62f, 0.26f, 1});
    // The absolute value turns the box into a frame. Its middle line is inset by 3 and it reaches
    // 3 to each side, so its outer edge meets the panel's edge at 122.
    c.Paint([](Vec2 p) { return std::fabs(RoundBox(p, {128, 48}, {119, 39}, 13)) - 3; }, kWhite);
    c.Paint(
        [](Vec2 p) {
          // The strokes share the point (208, 62), where their round ends make a smooth corner for
          // the tick.
          return std::min(Segment(p, {196, 50}, {208, 62}, 8), Segment(p, {208, 62}, {230, 34}, 8));
        },
        kWhite);
  } else {
    c.Paint(
        [](Vec2 p) {
          return RoundBox(p, {128, 48}, {122, 42}, 16);
        },
        {0.18f, 0.19f, 0.22f, 0.8f});
    c.Paint(
        [](Vec2 p) {
          // A thinner frame than the selected one: 4 units wide, stopping one unit short of the
          // panel's edge.
          return std::fabs(RoundBox(p, {128, 48}, {119, 39}, 13)) - 2;
        },
        {0.65f, 0.66f, 0.7f, 1});
  }
  return c.Finish();
}

Picture PlayButton() {
  Canvas c(256, 128, 256);
  // A shadow: a little larger than the button and 2 units lower, so more of it shows along the
  // bottom edge.
  c.Paint([](Vec2 p) { return RoundBox(p, {128, 64}, {120, 56}, 24); }, {0, 0, 0, 0.4f});
  c.Paint([](Vec2 p) { return RoundBox(p, {128, 62}, {116, 52}, 22); }, {0.18f, 0.68f, 0.28f, 1});
  c.Paint(
      [](Vec2 p) {
        return std::fabs(RoundBox(p, {128, 62}, {112, 48}, 19)) - 2.5f;
      },
      {1, 1, 1, 0.8f});
  c.Paint([](Vec2 p) { return Polygon(p, {{108, 34}, {156, 62}, {108, 90}}) - 3; }, kWhite);
  return c.Finish();
}

Picture ResetButton() {
  Canvas c = ButtonBase(kWhite, {0.7f, 0.15f, 0.1f, 0.75f});
  // Runs counter-clockwise from 120 round to 60, which is 300 degrees and leaves a gap at the top.
  // The arrowhead covers the end at 120.
  c.Paint([](Vec2 p) { return Arc(p, {64, 66}, 28, 9, 120, 60); }, kWhite);
  c.Paint([](Vec2 p) { return Polygon(p, {{40, 24}, {62, 40}, {38, 50}}) - 1; }, kWhite);
  return c.Finish();
}

Picture Coin() {
  Canvas c(128, 128, 128);
  // Goes from the largest disc to the smaller ones, so what stays visible of the first is a darker
  // rim 8 units wide.
  c.Paint([](Vec2 p) { return Circle(p, {64, 64}, 58); }, {0.72f, 0.52f, 0.08f, 1});
  c.Paint([](Vec2 p) { return Circle(p, {64, 64}, 50); }, {0.98f, 0.8f, 0.22f, 1});
  c.Paint([](Vec2 p) { return Ring(p, {64, 64}, 40, 4); }, {0.8f, 0.6f, 0.1f, 1});
  // A dollar sign from an S of two arcs and a bar.
  c.Paint(
      [](Vec2 p) {
        // Both arcs pass over 250 degrees and meet at (64, 64): the upper one ends at its bottom,
        // the lower one at its top.
        return std::min({Arc(p, {64, 52}, 12, 7, 20, 270), Arc(p, {64, 76}, 12, 7, 200, 90),
                         Segment(p, {64, 30}, {64, 98}, 5)});
      },
      {0.6f, 0.42f, 0.05f, 1});
  return c.Finish();
}

Picture Loading() {
  Canvas c(128, 128, 128);
  for (int i = 0; i < 8; ++i) {
    float a = static_cast<float>(i) * 45 * kDeg2Rad;
    // Dot 0 is on the right and the others follow counter-clockwise on screen, 45 degrees apart.
    Vec2 center{64 + std::cos(a) * 40, 64 - std::sin(a) * 40};
    // Rises from 0.25 for the first dot to 1 for the last, so the circle looks as if it were
    // turning.
    float alpha = 0.25f + 0.75f * static_cast<float>(i) / 7;
    c.Paint([center](Vec2 p) { return Circle(p, center, 9); }, {1, 1, 1, alpha});
  }
  return c.Finish();
}

Picture Panel() {
  Canvas c(64, 64, 64);
  // Leaves one unit free on each side, which gives the soft edge room inside the picture.
  c.Paint([](Vec2 p) { return RoundBox(p, {32, 32}, {31, 31}, 10); }, kWhite);
  return c.Finish();
}

Picture White() {
  Picture p;
  p.width = p.height = 4;
  // 4 x 4 pixels of 4 bytes make 64, so the size and this count must change together.
  p.rgba.assign(64, 255);
  return p;
}

// The map's marks, 64 x 64, each with a dark rim so it reads over roads and roofs.
// The player: a disc with a pointed nose turned to a heading (degrees clockwise
// from north), which reads the right way round however small it is drawn.
Picture MapPlayer(float heading) {
  Canvas c(64, 64, 64);
  // At heading 0 the nose points up, at 90 to the right. Its tip is 29 units from the centre, and
  // with the rim of 3 it just reaches the canvas edge at 32 for any heading.
  const std::vector<Vec2> nose = Rotated({{32, 3}, {46, 25}, {18, 25}}, {32, 32}, heading);
  c.PaintOutlined(
      [&](Vec2 p) {
        return std::min(Circle(p, {32, 32}, 15), Polygon(p, nose));
      },
      {0.2f, 0.55f, 1, 1}, 3);
  c.Paint([](Vec2 p) { return Circle(p, {32, 32}, 6); }, kWhite);
  return c.Finish();
}

// A round mark the map tints: the red marker.
Picture MapDot() {
  Canvas c(64, 64, 64);
  // White, so that multiplying by a tint gives the tint itself. Radius and rim come to 26, inside
  // the canvas's 32.
  c.PaintOutlined([](Vec2 p) { return Circle(p, {32, 32}, 22); }, kWhite, 4);
  return c.Finish();
}

// Where the mission arrow leads: a diamond with a hole, tinted by the map.
Picture MapTarget() {
  Canvas c(64, 64, 64);
  const std::vector<Vec2> diamond = {{32, 4}, {60, 32}, {32, 60}, {4, 32}};
  c.PaintOutlined([&](Vec2 p) { return Polygon(p, diamond); }, kWhite, 3);
  // The hole is dark paint, not a cut: over the opaque white the pixel keeps an alpha of 1.
  c.Paint([](Vec2 p) { return Circle(p, {32, 32}, 8); }, {0, 0, 0, 0.6f});
  return c.Finish();
}

// A white sign on a coloured disc: the gun store (a cross hair), the garage (a
// car) and a building to buy or save in (a house).
Picture MapSign(const Sdf& sign, Color disc) {
  // The sign is painted without a rim of its own, so it should stay within the disc's radius of
  // 27.
  Canvas c(64, 64, 64);
  c.PaintOutlined([](Vec2 p) { return Circle(p, {32, 32}, 27); }, disc, 3);
  c.Paint(sign, kWhite);
  return c.Finish();
}

Picture MapGunStore() {
  return MapSign(
      [](Vec2 p) {
        return std::min({Ring(p, {32, 32}, 13, 5), Segment(p, {32, 12}, {32, 52}, 4),
                         Segment(p, {12, 32}, {52, 32}, 4)});
      },
      {0.78f, 0.3f, 0.12f, 1});
}

Picture MapGarage() {
  return MapSign(
      [](Vec2 p) {
        // Body, cabin and two wheels become one white silhouette; the cabin's base overlaps the
        // top of the body so that no gap shows.
        return std::min({RoundBox(p, {32, 35}, {19, 7}, 3),
                         Polygon(p, {{20, 29}, {25, 19}, {39, 19}, {44, 29}}),
                         Circle(p, {22, 44}, 5), Circle(p, {42, 44}, 5)});
      },
      {0.2f, 0.4f, 0.75f, 1});
}

Picture MapHouse(Color disc) {
  return MapSign(
      [](Vec2 p) {
        // The roof's base at y = 30 overlaps the walls, which start at y = 29, so no seam appears
        // between them.
        return std::min(Polygon(p, {{32, 13}, {50, 30}, {14, 30}}),
                        RoundBox(p, {32, 39}, {12, 10}, 1));
      },
      disc);
}

// Floats over the thing the mission arrow leads to: a chevron pointing down at it.
Picture TargetMarker() {
  Canvas c(64, 64, 64);
  // The outline is concave at the top, which Polygon() handles because it counts edge crossings.
  const std::vector<Vec2> chevron = {{6, 10}, {32, 30}, {58, 10}, {58, 28}, {32, 58}, {6, 28}};
  c.PaintOutlined([&](Vec2 p) { return Polygon(p, chevron); }, kWhite, 3);
  return c.Finish();
}

// The name is a borrowed pointer, so it must point to a literal or to text that lives as long as
// the list.
struct Entry {
  const char* name;
  std::function<Picture()> draw;
};

// Both lists are built on first use and then kept, so the returned reference stays valid. Their
// order is also the order of PictureNames().
const std::vector<Entry>& Entries() {
  static const std::vector<Entry> entries = {
      {"Pistol", Pistol},
      {"AK", Ak},
      {"M4", M4},
      {"AimCross", AimCross},
      {"ArrowUp", [] { return ArrowButton(0); }},
      {"ArrowRight", [] { return ArrowButton(90); }},
      {"ArrowDown", [] { return ArrowButton(180); }},
      {"ArrowLeft", [] { return ArrowButton(270); }},
      {"RotateLeft", [] { return RotateButton(true); }},
      {"RotateRight", [] { return RotateButton(false); }},
      {"Pause", PauseButton},
      {"Camera", CameraButton},
      {"Car", CarButton},
      {"Jump", JumpButton},
      {"Fire", FireButton},
      {"SwitchWeapon", SwitchWeaponButton},
      {"Missile", MissileButton},
      {"Bomb", BombButton},
      {"StickBase", StickBase},
      {"StickKnob", StickKnob},
      {"GraphicsSelected", [] { return GraphicsLevel(true); }},
      {"GraphicsUnselected", [] { return GraphicsLevel(false); }},
      {"Play", PlayButton},
      {"Reset", ResetButton},
      {"Coin", Coin},
      {"Loading", Loading},
      {"Panel", Panel},
      {"White", White},
      {"MapDot", MapDot},
      {"MapTarget", MapTarget},
      {"MapGunStore", MapGunStore},
      {"MapGarage", MapGarage},
      {"MapHouseForSale",
       [] {
         return MapHouse({0.85f, 0.62f, 0.1f, 1});
       }},
      {"MapHouseOwned",
       [] {
         return MapHouse({0.2f, 0.6f, 0.28f, 1});
       }},
      {"TargetMarker", TargetMarker},
  };
  // The player mark at sixteen headings, one every 22.5 degrees.
  static const std::vector<Entry> all = [] {
    std::vector<Entry> out = entries;
    for (int i = 0; i < kMapHeadings; ++i) {
      // MapPlayerName() returns text from a static list, so the stored pointer stays good. The
      // index is captured by value because the function runs long after the loop; with sixteen
      // headings, index 4 draws 90 degrees.
      out.push_back({MapPlayerName(i),
                     [i] { return MapPlayer(static_cast<float>(i) * 360.0f / kMapHeadings); }});
    }
    return out;
  }();
  return all;
}

}  // namespace

const char* MapPlayerName(int heading) {
  // Filled once and left unchanged, since a later change could invalidate the pointers handed out.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (int i = 0; i < kMapHeadings; ++i) out.push_back("MapPlayer" + std::to_string(i));
    return out;
  }();
  // C++ keeps the sign of a remainder, so the count is added before the second one. With sixteen
  // headings, -1 gives 15 and 17 gives 1.
  return names[static_cast<size_t>(((heading % kMapHeadings) + kMapHeadings) % kMapHeadings)]
      .c_str();
}

// Packs red into the top byte and alpha into the lowest, so opaque red is 0xFF0000FF. x and y must
// lie within the picture, as they are not checked here.
uint32_t Picture::At(int x, int y) const {
  size_t i = (static_cast<size_t>(y) * width + x) * 4;
  return (uint32_t{rgba[i]} << 24) | (uint32_t{rgba[i + 1]} << 16) | (uint32_t{rgba[i + 2]} << 8) |
         rgba[i + 3];
}

const std::vector<std::string>& PictureNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Entry& e : Entries()) out.emplace_back(e.name);
    return out;
  }();
  return names;
}

// An exact, case-sensitive search that draws nothing, so it is cheap enough for checking names.
bool IsPictureName(std::string_view name) {
  for (const Entry& e : Entries()) {
    if (name == e.name) return true;
  }
  return false;
}

// Replaces `out` in both cases: with the new drawing, or with an empty picture when the name is
// unknown, so old pixels do not remain after a failure.
bool DrawPicture(std::string_view name, Picture& out) {
  for (const Entry& e : Entries()) {
    if (name == e.name) {
      out = e.draw();
      return true;
    }
  }
  out = Picture{};
  return false;
}

}  // namespace bt
