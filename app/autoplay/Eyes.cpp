/*
 * Answers the bot's questions about the scene and converts between world and city coordinates.
 * Most lookups by name go through Find and report a missing object as null, an empty optional,
 * false or 0, so callers can ask at any time. Nothing is cached: each answer comes from the scene
 * as it stands at the call.
 */
#include "app/autoplay/Eyes.h"

#include <cmath>
#include <cstdio>

#include "app/scenario/GameBridge.h"
#include "app/scenario/ScreenText.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScreenPicture.h"
#include "engine/ui/Widget.h"

namespace bt::autoplay {

namespace {
// The city's middle in world coordinates. City (12.5, -3) becomes world x -11.5, z -88, and City()
// takes the same offsets off again.
constexpr float kCityX = -24.0f;
constexpr float kCityZ = -85.0f;
}  // namespace

Vec3 World(CityPoint p, float y) {
  return {p.u + kCityX, y, p.v + kCityZ};
}

CityPoint City(Vec3 world) {
  return {world.x - kCityX, world.z - kCityZ};
}

std::string Where(Vec3 world) {
  CityPoint c = City(world);
  char text[64];
  std::snprintf(text, sizeof text, "(u %.1f, v %.1f)", c.u, c.v);
  return text;
}

float HeadingOf(Vec3 direction) {
  // x comes first, so the angle counts from +z towards +x: (1, 0, 0) gives 90 and (-1, 0, 0) gives
  // -90. The result lies within -180 to 180, so compare headings by their wrapped difference.
  return std::atan2(direction.x, direction.z) * kRad2Deg;
}

Vec3 DirectionOf(float heading) {
  return {std::sin(heading * kDeg2Rad), 0, std::cos(heading * kDeg2Rad)};
}

Scene* Eyes::CurrentScene() const {
  return rt_.CurrentScene();
}

Object* Eyes::Find(std::string_view path) const {
  Scene* scene = rt_.CurrentScene();
  if (!scene) return nullptr;
  bool ambiguous = false;
  Object* o = scene->FindPath(path, &ambiguous);
  // A name that fits several objects counts as not found, rather than letting the bot act on an
  // arbitrary one.
  return ambiguous ? nullptr : o;
}

bool Eyes::Visible(std::string_view path) const {
  Object* o = Find(path);
  // An object already marked for removal counts as gone, even while it is still active.
  return o && o->ActiveInHierarchy() && !o->PendingRemoval();
}

std::optional<Vec3> Eyes::Position(std::string_view path) const {
  Object* o = Find(path);
  if (!o) return std::nullopt;
  return o->Position();
}

bool Eyes::Shown(std::string_view widget) const {
  Object* o = Find(widget);
  if (!o || !o->ActiveInHierarchy()) return false;
  // The first picture component found decides, in this order; a bare Widget without one counts as
  // shown.
  if (auto* picture = o->GetComponent<RawImage>()) return picture->Enabled();
  if (auto* picture = o->GetComponent<ScreenPicture>()) return picture->Enabled();
  if (auto* panel = o->GetComponent<Image>()) return panel->Enabled();
  return o->GetComponent<Widget>() != nullptr;
}

std::optional<Vec2> Eyes::Centre(std::string_view widget) const {
  Object* o = Find(widget);
  Vec2 centre;
  if (!o || !bridge::WidgetCentre(rt_, *o, centre)) return std::nullopt;
  return centre;
}

float Eyes::Radius(std::string_view widget) const {
  Object* o = Find(widget);
  if (!o) return 0;
  auto* w = o->GetComponent<Widget>();
  if (!w) return 0;
  Rect r = w->ScreenRect();
  // A 200 by 120 pixel rectangle gives 60, the largest circle that fits inside it.
  return std::fmin(r.width, r.height) * 0.5f;
}

std::optional<std::string> Eyes::Text(std::string_view label) const {
  Scene* scene = rt_.CurrentScene();
  if (!scene) return std::nullopt;
  return ReadableText(*scene, label);
}

bool Eyes::Says(std::string_view label, std::string_view text) const {
  std::optional<std::string> t = Text(label);
  // The whole text must match exactly; a label with no readable text never does.
  return t && *t == text;
}

Vec3 Eyes::PlayerPosition() const {
  // The position marker rides on the player or on the vehicle the player is in.
  if (auto p = Position("PlayerPos")) return *p;
  if (auto p = Position("PlayerTransform")) return *p;
  // With neither object found this is the world origin, which callers can't tell from a real
  // position.
  return {};
}

Vec3 Eyes::CameraForward() const {
  Object* camera = Find("PlayerCamera");
  if (!camera) return Vec3::Forward();
  Vec3 f = camera->Forward();
  f.y = 0;
  // Looking straight up or down leaves almost no ground part to normalize, so north stands in for
  // it.
  return f.SqrLength() > 1e-8f ? f.Normalized() : Vec3::Forward();
}

double Eyes::GameTime() const {
  return rt_.time.time;
}

std::string Eyes::LastLogLine() const {
  const auto& lines = rt_.log.Lines();
  return lines.empty() ? std::string() : lines.back();
}

}  // namespace bt::autoplay
