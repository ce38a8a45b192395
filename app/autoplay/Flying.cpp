#include <cmath>
#include <cstdio>

#include "app/autoplay/Bot.h"
#include "app/autoplay/Steps.h"
#include "engine/core/Object.h"

namespace bt::autoplay {

namespace {

// The helicopter's six buttons: throttle up and down, turn left and right,
// nose down (forward) and up (back).
constexpr const char* kUp = "HelicopterControls/Helicopter1";
constexpr const char* kDown = "HelicopterControls/Helicopter2";
constexpr const char* kTurnLeft = "HelicopterControls/Helicopter3";
constexpr const char* kTurnRight = "HelicopterControls/Helicopter4";
constexpr const char* kNoseDown = "HelicopterControls/Helicopter5";
constexpr const char* kNoseUp = "HelicopterControls/Helicopter6";

std::string WhereAloft(Vec3 p) {
  CityPoint c = City(p);
  char text[80];
  std::snprintf(text, sizeof text, "(u %.1f, v %.1f, height %.1f)", c.u, c.v, p.y);
  return text;
}

// What the pilot sees of the helicopter: where it is, how it moves, where its
// nose points (its nose is its own +x) and how far that dips.
struct Flight {
  Vec3 at, velocity;
  float nose = 0;      // heading of the nose, degrees
  float dip = 0;       // degrees the nose points below the horizon
  float turnRate = 0;  // degrees a second, clockwise
};

class Pilot {
 public:
  // Reads the helicopter; false when the player is not flying it.
  bool Look(const Eyes& eyes, double now, Flight& f) {
    Object* heli = eyes.Find("Helicopter");
    if (!heli || !eyes.Shown(kUp)) return false;
    Vec3 nose = heli->Rotation() * Vec3::Right();
    f.at = heli->Position();
    f.nose = HeadingOf(nose);
    f.dip = -std::asin(Clamp(nose.y, -1, 1)) * kRad2Deg;
    if (last_ < 0) {
      last_ = now;
      lastAt_ = f.at;
      lastNose_ = f.nose;
    }
    // Poses change at the physics steps: measure over a tenth of a second.
    float dt = static_cast<float>(now - last_);
    if (dt >= 0.099f) {
      velocity_ = (f.at - lastAt_) / dt;
      turnRate_ = DeltaAngle(lastNose_, f.nose) / dt;
      last_ = now;
      lastAt_ = f.at;
      lastNose_ = f.nose;
    }
    f.velocity = velocity_;
    f.turnRate = turnRate_;
    return true;
  }

  // Holds the throttle buttons so the height goes to `height` (metres), at most
  // `climb` m/s either way.
  void Height(Hands& hands, const Flight& f, float height, float climb) {
    float want = Clamp((height - f.at.y) * 0.8f, -climb, climb);
    const char* button = nullptr;
    if (f.velocity.y < want - 0.6f) button = kUp;
    if (f.velocity.y > want + 0.6f) button = kDown;
    Press(hands, Hands::kThrottle, button);
  }

  // Turns the nose to a heading; true once it points there.
  bool Turn(Hands& hands, const Flight& f, float heading) {
    // The turn runs on a little after the button is let go.
    float error = DeltaAngle(f.nose + f.turnRate * 0.35f, heading);
    const char* button = nullptr;
    if (error > 4) button = kTurnRight;
    if (error < -4) button = kTurnLeft;
    Press(hands, Hands::kYaw, button);
    return std::fabs(DeltaAngle(f.nose, heading)) < 15;
  }

  // Tips the nose to run at `speed` m/s along it (0: stop).
  void Speed(Hands& hands, const Flight& f, float speed) {
    float along = Dot(Flat(f.velocity), DirectionOf(f.nose));
    // The nose tipped down pulls forward, tipped up brakes; level it lets the
    // air slow the helicopter down.
    float dip = Clamp((speed - along) * 6, -30, 35);
    const char* button = nullptr;
    if (f.dip < dip - 4) button = kNoseDown;
    if (f.dip > dip + 4) button = kNoseUp;
    Press(hands, Hands::kTilt, button);
  }

  void Release(Hands& hands) {
    hands.Lift(Hands::kThrottle);
    hands.Lift(Hands::kYaw);
    hands.Lift(Hands::kTilt);
  }

 private:
  static void Press(Hands& hands, Hands::Finger finger, const char* button) {
    if (button) {
      hands.Hold(finger, button, true);
    } else {
      hands.Lift(finger);
    }
  }

  double last_ = -1;
  Vec3 lastAt_;
  float lastNose_ = 0;
  Vec3 velocity_;
  float turnRate_ = 0;
};

// Up to the cruising height, over to the target, down to its height.
class FlyStep : public Step {
 public:
  FlyStep(Target target, float cruise, float height, float radius, Sign until)
      : target_(std::move(target)),
        cruise_(cruise),
        height_(height),
        radius_(radius),
        until_(std::move(until)) {}

  std::string What() const override {
    return "fly to " + target_.what + (until_ ? " until " + until_.what : "");
  }

  Progress Tick(Bot& bot) override {
    const Eyes& eyes = bot.See();
    Hands& hands = bot.Fingers();
    double now = bot.Now();
    if (start_ < 0) start_ = now;
    Flight f;
    if (!pilot_.Look(eyes, now, f)) return Progress::Failed("the player is not flying");
    if (until_ && until_.holds(eyes)) {
      pilot_.Release(hands);
      return Progress::Done();
    }
    std::optional<Vec3> goal = target_.where(eyes);
    if (!goal) return Progress::Failed(target_.what + " is not there");
    Vec3 to = Flat(*goal - f.at);
    float distance = to.Length();
    float speed = Flat(f.velocity).Length();

    bool over = distance < radius_;
    if (over && !until_ && std::fabs(f.at.y - height_) < 1.5f && speed < 1.5f) {
      pilot_.Release(hands);
      return Progress::Done();
    }
    if (over && until_ && std::fabs(f.at.y - height_) < 1.0f) {
      if (arrived_ < 0) arrived_ = now;
      if (now - arrived_ > 5)
        return Progress::Failed("over " + target_.what + " " + WhereAloft(f.at) +
                                ", but not: " + until_.what);
    }
    if (now - start_ > 150)
      return Progress::Failed("not there after 150 s, at " + WhereAloft(f.at));

    // High enough to clear the roofs first; down once over the target.
    float height = distance > radius_ + 4 ? cruise_ : height_;
    bool high = f.at.y > std::min(cruise_, height_) - 3;
    pilot_.Height(hands, f, height, std::fabs(height - f.at.y) > 8 ? 6.0f : 2.5f);
    if (distance > 2.5f) {
      bool facing = pilot_.Turn(hands, f, HeadingOf(to));
      // Braking distance at about 2 m/s² of slowing.
      float want =
          high && facing ? Clamp(std::sqrt(2 * 1.5f * std::max(0.0f, distance - 1.5f)), 0, 10) : 0;
      pilot_.Speed(hands, f, want);
    } else {
      hands.Lift(Hands::kYaw);
      pilot_.Speed(hands, f, 0);
    }
    if (bot.Verbose() && now - lastLog_ >= 2) {
      lastLog_ = now;
      char line[200];
      std::snprintf(line, sizeof line,
                    "    at %s, %.0f m to go, %.1f m/s, climbing %.1f, nose %.0f dips %.0f",
                    WhereAloft(f.at).c_str(), distance, speed, f.velocity.y, f.nose, f.dip);
      bot.Say(line);
    }
    return Progress::Running();
  }

 private:
  Target target_;
  float cruise_, height_, radius_;
  Sign until_;
  Pilot pilot_;
  double start_ = -1;
  double arrived_ = -1;
  double lastLog_ = -10;
};

// Down onto the ground below, slowly, and the throttle off.
class LandStep : public Step {
 public:
  std::string What() const override { return "land"; }
  Progress Tick(Bot& bot) override {
    const Eyes& eyes = bot.See();
    Hands& hands = bot.Fingers();
    double now = bot.Now();
    if (start_ < 0) start_ = now;
    Flight f;
    if (!pilot_.Look(eyes, now, f)) return Progress::Failed("the player is not flying");
    hands.Lift(Hands::kYaw);
    pilot_.Speed(hands, f, 0);
    if (down_ < 0) {
      // Sinking at a walking pace until it stops sinking: it stands.
      if (now - start_ > 1 && f.velocity.y > -0.15f && f.at.y < lowest_ + 0.05f) {
        if (still_ < 0) still_ = now;
        if (now - still_ > 0.6) down_ = now;
      } else {
        still_ = -1;
      }
      lowest_ = std::min(lowest_, f.at.y);
      float want = -1.5f;
      hands.Hold(Hands::kThrottle, f.velocity.y > want ? kDown : kUp,
                 std::fabs(f.velocity.y - want) > 0.5f);
    } else {
      // On the skids: throttle down until the rotor is off.
      hands.Hold(Hands::kThrottle, kDown, true);
      if (now - down_ > 3) {
        pilot_.Release(hands);
        return Progress::Done();
      }
    }
    if (now - start_ > 90) return Progress::Failed("still in the air at " + WhereAloft(f.at));
    return Progress::Running();
  }

 private:
  Pilot pilot_;
  double start_ = -1;
  double still_ = -1;
  double down_ = -1;
  float lowest_ = 1e9f;
};

}  // namespace

std::unique_ptr<Step> FlyTo(Target target, float cruise, float height, float radius, Sign until) {
  return std::make_unique<FlyStep>(std::move(target), cruise, height, radius, std::move(until));
}

std::unique_ptr<Step> Land() {
  return std::make_unique<LandStep>();
}

}  // namespace bt::autoplay
