#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/autoplay/Bot.h"
#include "app/autoplay/Steps.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace bt::autoplay {

namespace {

constexpr const char* kSteeringPad = "SteeringPad";
constexpr const char* kPedalPad = "PedalPad";

// A route as a polyline on the ground, measured along its length.
class Route {
 public:
  void Set(std::vector<Vec3> points) {
    points_ = std::move(points);
    along_.assign(points_.size(), 0);
    for (size_t i = 1; i < points_.size(); ++i)
      along_[i] = along_[i - 1] + Flat(points_[i] - points_[i - 1]).Length();
  }
  float Length() const { return along_.empty() ? 0 : along_.back(); }
  const std::vector<Vec3>& Points() const { return points_; }

  // The nearest point's distance along the route, searched from `from` on
  // (metres along), and how far it lies to the left of it.
  float Project(Vec3 p, float from, float ahead, float* left = nullptr) const {
    float best = 1e9f, bestAlong = from, bestLeft = 0;
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
      if (along_[i + 1] < from || along_[i] > from + ahead) continue;
      Vec3 a = Flat(points_[i]), b = Flat(points_[i + 1]);
      Vec3 ab = b - a;
      float len2 = ab.SqrLength();
      float t = len2 > 0 ? Clamp(Dot(Flat(p) - a, ab) / len2, 0, 1) : 0;
      Vec3 q = a + ab * t;
      float d = (Flat(p) - q).Length();
      if (d < best) {
        best = d;
        bestAlong = along_[i] + t * std::sqrt(len2);
        Vec3 dir = len2 > 0 ? ab * (1 / std::sqrt(len2)) : Vec3::Forward();
        Vec3 leftDir{-dir.z, 0, dir.x};
        bestLeft = Dot(Flat(p) - q, leftDir);
      }
    }
    if (left) *left = bestLeft;
    return bestAlong;
  }

  // The point `s` metres along, moved `left` metres to the left of the route.
  Vec3 At(float s, float left = 0) const {
    s = Clamp(s, 0, Length());
    size_t i = 0;
    while (i + 2 < points_.size() && along_[i + 1] < s) ++i;
    Vec3 a = Flat(points_[i]), b = Flat(points_[i + 1]);
    float len = along_[i + 1] - along_[i];
    Vec3 dir = len > 0 ? (b - a) * (1 / len) : Vec3::Forward();
    Vec3 p = a + dir * (s - along_[i]);
    return p + Vec3{-dir.z, 0, dir.x} * left;
  }

  // Heading of the route (degrees) `s` metres along.
  float HeadingAt(float s) const {
    s = Clamp(s, 0, Length());
    size_t i = 0;
    while (i + 2 < points_.size() && along_[i + 1] <= s) ++i;
    return HeadingOf(points_[i + 1] - points_[i]);
  }

 private:
  std::vector<Vec3> points_;
  std::vector<float> along_;
};

// Speed one may drive at where the route turns by `turn` degrees within the
// next 10 m (a car turns on a circle of about 5 m at walking pace).
float CornerSpeed(float turn) {
  if (turn < 8) return 1e9f;
  return Clamp(15 - turn * 0.12f, 4.0f, 14);
}

// On the driving controls: the steering pad under one finger, the pedal pad
// under another.
class DriveStep : public Step {
 public:
  DriveStep(std::vector<CityPoint> route, Sign until, DriveOptions options)
      : plan_(std::move(route)), until_(std::move(until)), options_(options) {}

  std::string What() const override {
    std::string to = plan_.empty() ? "nowhere" : Where(World(plan_.back()));
    return "drive to " + to + (until_ ? " until " + until_.what : "");
  }

  Progress Tick(Bot& bot) override {
    const Eyes& eyes = bot.See();
    Hands& hands = bot.Fingers();
    double now = bot.Now();
    Object* marker = eyes.Find("PlayerPos");
    Object* car = marker ? marker->Parent() : nullptr;
    if (!car || car->Name() == "PlayerTransform" || !eyes.Shown(kPedalPad))
      return Progress::Failed("the player is not driving");
    Vec3 at = car->Position();
    Vec3 forward = Flat(car->Forward()).Normalized();

    if (last_ < 0) {
      std::vector<Vec3> points{at};
      for (CityPoint p : plan_) points.push_back(World(p));
      route_.Set(points);
      last_ = now;
      lastAt_ = at;
      progressTime_ = now;
    }
    // Poses move at the physics steps, not every frame: measure over a few.
    float dt = static_cast<float>(now - last_);
    if (dt >= 0.099f) {
      speed_ = Dot(at - lastAt_, forward) / dt;
      last_ = now;
      lastAt_ = at;
    }
    // Backwards, the rear leads: the way it moves and its speed that way.
    const float way = options_.backwards ? -1.0f : 1.0f;
    Vec3 heading = forward * way;
    float speed = speed_ * way;

    if (until_ && until_.holds(eyes)) done_ = true;
    if (done_) {
      // Brake to a stop before handing over (to get out, say).
      if (std::fabs(speed_) < 0.5f) {
        hands.Lift(Hands::kStick);
        hands.Lift(Hands::kPedal);
        return Progress::Done();
      }
      Control(hands, 0, speed_ > 0 ? -1.0f : 1.0f);
      return Progress::Running();
    }

    along_ = route_.Project(at, along_ - 2, 30);
    float left = route_.Length() - along_;
    if (along_ > bestAlong_ + 1) {
      bestAlong_ = along_;
      progressTime_ = now;
    }
    if (left < options_.arriveRadius && (!options_.stopAtEnd || std::fabs(speed_) < 0.8f)) {
      if (!until_) {
        hands.Lift(Hands::kStick);
        hands.Lift(Hands::kPedal);
        return Progress::Done();
      }
      if (arrived_ < 0) arrived_ = now;
      if (now - arrived_ > 4)
        return Progress::Failed("reached the end of the route " + Where(route_.Points().back()) +
                                ", but not: " + until_.what);
      Control(hands, 0, std::fabs(speed_) > 0.3f ? (speed_ > 0 ? -1.0f : 1.0f) : 0.0f);
      return Progress::Running();
    }

    // Out of a jam: the other way for a moment, the wheels turned.
    if (now < reverseUntil_) {
      Control(hands, reverseSteer_, -way);
      return Progress::Running();
    }

    // How fast: the turns ahead, the route's end, and what stands in the lane.
    float target = options_.backwards ? std::min(options_.cruise, 4.0f) : options_.cruise;
    for (float d = 0; d <= 40; d += 2) {
      float turn =
          std::fabs(DeltaAngle(route_.HeadingAt(along_ + d), route_.HeadingAt(along_ + d + 10)));
      target = std::min(target, std::sqrt(Sq(CornerSpeed(turn)) + 2 * 3.0f * d));
    }
    if (options_.stopAtEnd)
      target = std::min(target, std::max(left > 0.6f ? 1.2f : 0.0f, std::sqrt(5 * left)));
    Object* blocker = nullptr;
    float gap = Gap(eyes, *car, offset_, &blocker);
    if (gap < 1e8f) target = std::min(target, std::max(0.0f, (gap - 3) * 0.8f));

    // Stuck behind something that does not move: pull out into the other lane
    // when it is clear, and back in once past.
    bool held = gap < 8 && target < 1;
    if (held) {
      if (heldSince_ < 0) heldSince_ = now;
      if (!options_.backwards && offset_ == 0 && now - heldSince_ > 2.5 &&
          Gap(eyes, *car, kOvertake) > 20) {
        offset_ = kOvertake;
        overtakeUntil_ = along_ + 25;
        heldSince_ = -1;
      } else if (now - heldSince_ > 12) {
        reverseUntil_ = now + 1.5;
        reverseSteer_ = offset_ == 0 ? -1.0f : 1.0f;
        heldSince_ = -1;
      }
      progressTime_ = now;
    } else {
      heldSince_ = -1;
    }
    if (offset_ != 0 && along_ > overtakeUntil_ && Gap(eyes, *car, 0) > 12) offset_ = 0;

    if (now - progressTime_ > 6) {
      // Against a wall or a kerb that will not give: back off and try again.
      reverseUntil_ = now + 1.5;
      reverseSteer_ = steer_ >= 0 ? -1.0f : 1.0f;
      progressTime_ = now;
      if (++reversals_ > 6)
        return Progress::Failed("no way forward at " + Where(at) + " (" +
                                std::to_string(static_cast<int>(left)) + " m before the end)");
    }

    float lookahead = Clamp(std::fabs(speed_) * 0.9f, 4.5f, 14);
    Vec3 aim = route_.At(along_ + lookahead, offset_);
    float angle = DeltaAngle(HeadingOf(heading), HeadingOf(aim - at));
    // Backwards, turning the wheels right swings the rear to the left.
    steer_ = Clamp(angle / 22, -1, 1) * way;
    float throttle = Clamp((target - speed) * 0.35f + (target > 0.5f ? 0.2f : 0), -1, 1);
    // At a standstill a pull back would drive the other way, not brake.
    if (speed < 0.3f && throttle < 0) throttle = 0;
    Control(hands, steer_, throttle * way);
    if (bot.Verbose() && now - lastLog_ >= 2) {
      lastLog_ = now;
      char line[200];
      std::snprintf(
          line, sizeof line,
          "    at %s, %.1f m/s (aim %.1f), %.0f m to go, gap %.0f, lane %.1f, steer %.2f, "
          "pedal %.2f",
          Where(at).c_str(), speed_, target, left, std::min(gap, 999.0f), offset_, steer_,
          throttle);
      bot.Say(line);
      if (blocker)
        bot.Say("      in the way: " + blocker->Name() + " at " + Where(blocker->Position()));
    }
    return Progress::Running();
  }

 private:
  static constexpr float kOvertake = 4.5f;  // metres to the left: the other lane
  static float Sq(float v) { return v * v; }

  void Control(Hands& hands, float steer, float throttle) {
    hands.Stick(Hands::kStick, kSteeringPad, {steer, 0});
    hands.Stick(Hands::kPedal, kPedalPad, {0, throttle});
  }

  // Metres of free road ahead along the route (moved `offset` to the left):
  // other cars and pedestrians that stand in it.
  float Gap(const Eyes& eyes, const Object& car, float offset, Object** what = nullptr) const {
    Scene* scene = eyes.CurrentScene();
    float gap = 1e9f;
    Vec3 at = car.Position();
    for (const char* name : {"Car(Clone)", "Cars", "Audience", "CopCar"}) {
      bool person = name[0] == 'A';
      for (Object* o : scene->FindAll(name)) {
        if (o == &car || !o->ActiveInHierarchy()) continue;
        Vec3 p = o->Position();
        if ((Flat(p - at)).Length() > 35) continue;
        float left;
        float s = route_.Project(p, along_, 30, &left);
        if (s <= along_ + 0.5f) continue;
        if (std::fabs(left - offset) > (person ? 1.8f : 2.6f)) continue;
        float g = s - along_ - (person ? 2.5f : 4.5f);
        if (g < gap) {
          gap = g;
          if (what) *what = o;
        }
      }
    }
    return gap;
  }

  std::vector<CityPoint> plan_;
  Sign until_;
  DriveOptions options_;
  Route route_;
  double last_ = -1;
  Vec3 lastAt_;
  float speed_ = 0;
  float along_ = 0;
  float bestAlong_ = 0;
  double progressTime_ = 0;
  double arrived_ = -1;
  bool done_ = false;
  float steer_ = 0;
  float offset_ = 0;
  float overtakeUntil_ = 0;
  double heldSince_ = -1;
  double reverseUntil_ = -1;
  float reverseSteer_ = 0;
  int reversals_ = 0;
  double lastLog_ = -10;
};

}  // namespace

std::unique_ptr<Step> Drive(std::vector<CityPoint> route, Sign until, DriveOptions options) {
  return std::make_unique<DriveStep>(std::move(route), std::move(until), options);
}

}  // namespace bt::autoplay
