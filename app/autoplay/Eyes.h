#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace bt {
class Object;
class Runtime;
class Scene;
}  // namespace bt

namespace bt::autoplay {

// City coordinates, the map's own: u east and v north, in metres from the city's
// middle at world (-24, y, -85). Route plans are written in them.
struct CityPoint {
  float u = 0, v = 0;
};
Vec3 World(CityPoint p, float y = 0);
CityPoint City(Vec3 world);

// "(u 12.5, v -3.0)": a place as the map names it, in messages.
std::string Where(Vec3 world);

// The part of a vector along the ground (y dropped).
inline Vec3 Flat(Vec3 v) {
  return {v.x, 0, v.z};
}

// A heading in degrees: 0 north (+z), 90 east (+x), as the game counts them.
float HeadingOf(Vec3 direction);
Vec3 DirectionOf(float heading);

// What the bot sees of the game, as a player sees the screen: where things are,
// what the message lines say, which buttons are up. It only reads.
class Eyes {
 public:
  explicit Eyes(Runtime& rt) : rt_(rt) {}

  Scene* CurrentScene() const;
  // An object by name or path Parent/Child, active or not; nullptr when there is
  // none (or the name is not unique).
  Object* Find(std::string_view path) const;
  // The object is there and shown (it and its parents are active).
  bool Visible(std::string_view path) const;
  std::optional<Vec3> Position(std::string_view path) const;

  // A button or picture on the screen that a finger can press: its object shown
  // and its picture (if it has one) enabled.
  bool Shown(std::string_view widget) const;
  // Centre of a widget in screen pixels.
  std::optional<Vec2> Centre(std::string_view widget) const;
  // Half the shorter side of a widget's rectangle, in screen pixels.
  float Radius(std::string_view widget) const;

  // The text of a message line while it is shown.
  std::optional<std::string> Text(std::string_view label) const;
  bool Says(std::string_view label, std::string_view text) const;

  // The player on foot (the character), or the vehicle the view follows.
  Vec3 PlayerPosition() const;
  // Flat forward direction of the player's camera.
  Vec3 CameraForward() const;

  double GameTime() const;
  // The game's last diagnostic line ("" before the first).
  std::string LastLogLine() const;

 private:
  Runtime& rt_;
};

}  // namespace bt::autoplay
