#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay/Eyes.h"
#include "engine/core/Math.h"

namespace bt::autoplay {

class Bot;

// How a step is getting on, told every frame.
struct Progress {
  enum class State { Running, Done, Failed };
  State state = State::Running;
  std::string why;  // what went wrong, when Failed

  static Progress Running() { return {}; }
  static Progress Done() { return {State::Done, {}}; }
  static Progress Failed(std::string why) { return {State::Failed, std::move(why)}; }
};

// Something the bot can see on the screen, with the words that say what it is.
struct Sign {
  std::string what;
  std::function<bool(const Eyes&)> holds;
  explicit operator bool() const { return static_cast<bool>(holds); }
};

// A place to go, found again every frame (cars move, a pickup can vanish).
struct Target {
  std::string what;
  std::function<std::optional<Vec3>(const Eyes&)> where;
};

// One thing the bot does in a mission. Tick runs before every frame until the
// step is done, looks at the screen and moves the bot's fingers.
class Step {
 public:
  virtual ~Step() = default;
  virtual std::string What() const = 0;
  virtual Progress Tick(Bot& bot) = 0;
};
using StepList = std::vector<std::unique_ptr<Step>>;

// --- Signs ---
Sign TextShown(const std::string& label, const std::string& text);
Sign ButtonShown(const std::string& widget);
Sign ObjectShown(const std::string& path);
Sign OnFoot();
Sign Not(Sign sign);
Sign AnyOf(Sign a, Sign b);
Sign AllOf(Sign a, Sign b);

// --- Targets ---
Target Place(const std::string& path);
Target Spot(const std::string& what, CityPoint point, float y = 0);
// The driver's door of the car of that name standing nearest to a place.
Target Door(const std::string& car, CityPoint near);

// --- Steps ---
// Waits for a sign (at most `seconds` of game time).
std::unique_ptr<Step> WaitFor(Sign sign, float seconds);
// Waits for a scene to open (at most `seconds`); says why not, if the game did.
std::unique_ptr<Step> WaitForScene(const std::string& scene, float seconds);
// Waits a while, hands off the controls.
std::unique_ptr<Step> Pause(float seconds);
// Taps a button once it is on screen (waiting at most `seconds` for it).
std::unique_ptr<Step> Tap(const std::string& widget, float seconds = 5);
// Walks there on the move stick, round what stands in the way. Done once within
// `radius` of it, or, with `until`, once that sign shows.
std::unique_ptr<Step> Walk(Target target, float radius, Sign until = {});

struct DriveOptions {
  float cruise = 11;          // m/s on the straight
  bool stopAtEnd = true;      // brake to a standstill at the route's end
  float arriveRadius = 3.0f;  // metres from the last point that count as there
  bool backwards = false;     // in reverse all the way (out of a parking place)
};
// Drives the car the bot sits in along a route of lane points (city
// coordinates), keeping behind traffic and round what stops in the way. Done
// at the route's end or, with `until`, once that sign shows.
std::unique_ptr<Step> Drive(std::vector<CityPoint> route, Sign until = {},
                            DriveOptions options = {});

// Flies the helicopter with its six buttons: up to `cruise` metres, over to the
// target and down to `height` there. Done once within `radius` of it (across)
// and at that height, or, with `until`, once that sign shows.
std::unique_ptr<Step> FlyTo(Target target, float cruise, float height, float radius,
                            Sign until = {});
// Sets the helicopter down where it is and lets the rotor run down.
std::unique_ptr<Step> Land();

}  // namespace bt::autoplay
