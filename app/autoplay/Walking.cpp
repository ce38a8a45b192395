#include <cmath>
#include <cstdio>

#include "app/autoplay/Bot.h"
#include "app/autoplay/Steps.h"
#include "app/autoplay/WalkMap.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace bt::autoplay {

namespace {

constexpr const char* kMoveStick = "MoveStick";
constexpr const char* kJump = "PlayerControls/JumpButton";

float FlatDistance(Vec3 a, Vec3 b) {
  return Flat(a - b).Length();
}

// On foot: the move stick pushed the way to go, seen from the camera (the
// character walks relative to the view, as the player sees it).
class WalkStep : public Step {
 public:
  WalkStep(Target target, float radius, Sign until)
      : target_(std::move(target)), radius_(radius), until_(std::move(until)) {}

  std::string What() const override {
    return "walk to " + target_.what + (until_ ? " until " + until_.what : "");
  }

  Progress Tick(Bot& bot) override {
    const Eyes& eyes = bot.See();
    Hands& hands = bot.Fingers();
    double now = bot.Now();
    if (until_ && until_.holds(eyes)) {
      hands.Lift(Hands::kStick);
      return Progress::Done();
    }
    Object* player = eyes.Find("PlayerTransform");
    if (!player || !player->ActiveInHierarchy())
      return Progress::Failed("the player is not on foot");
    std::optional<Vec3> goal = target_.where(eyes);
    if (!goal) return Progress::Failed(target_.what + " is not there");
    Vec3 at = player->Position();
    if (start_ < 0) {
      start_ = now;
      bestTime_ = now;
      movedTime_ = now;
      anchor_ = at;
    }

    float left = FlatDistance(at, *goal);
    if (left <= radius_) {
      hands.Lift(Hands::kStick);
      if (!until_) return Progress::Done();
      if (arrived_ < 0) arrived_ = now;
      if (now - arrived_ > 4)
        return Progress::Failed("reached " + target_.what + " " + Where(*goal) +
                                ", but not: " + until_.what);
      return Progress::Running();
    }
    arrived_ = -1;

    bool floorChanged = std::fabs(at.y - floorY_) > 1.5f;
    bool goalMoved = FlatDistance(*goal, plannedGoal_) > 2;
    if (way_.empty() || floorChanged || goalMoved || !map_.Contains(at)) {
      bool rebuild = floorChanged || way_.empty() || !map_.Contains(at) || !map_.Contains(*goal);
      if (!Replan(bot, *player, at, *goal, rebuild))
        return Progress::Failed("no way from " + Where(at) + " to " + target_.what + " " +
                                Where(*goal));
    }

    // Progress is the way still to go; a walker that makes none is blocked
    // (a pedestrian, a car, a corner the map did not know).
    float togo = FlatDistance(at, way_[leg_]);
    for (size_t k = leg_ + 1; k < way_.size(); ++k) togo += FlatDistance(way_[k - 1], way_[k]);
    if (FlatDistance(at, anchor_) > 1) {
      anchor_ = at;
      movedTime_ = now;
    }
    if (jumping_) {
      hands.Lift(Hands::kTap);
      jumping_ = false;
    }
    if (now - movedTime_ > 25) {
      hands.Lift(Hands::kStick);
      return Progress::Failed("no way forward at " + Where(at) + " to " + target_.what);
    }
    if (togo < best_ - 0.3f) {
      best_ = togo;
      bestTime_ = now;
    } else if (now - bestTime_ > 1.5 && now - lastDodge_ > 1.5) {
      // Go round whatever stands near, and step aside for a moment; held fast
      // (wedged against a car, on a ledge), jump as well.
      lastDodge_ = now;
      map_.Unblock();
      BlockMovers(eyes, at);
      Replan(bot, *player, at, *goal, false);
      dodgeUntil_ = now + 0.6;
      dodgeSide_ = -dodgeSide_;
      if (now - movedTime_ > 2.5) jumping_ = hands.Press(Hands::kTap, kJump);
    }

    while (leg_ + 1 < way_.size() && FlatDistance(at, way_[leg_]) < 0.6f) ++leg_;
    Vec3 dir = Flat(way_[leg_] - at);
    // At the end of the way but not at the goal (it lies in a solid's margin, a
    // door in a wall): straight on to it, as close as the solid lets one.
    if (leg_ + 1 == way_.size() && dir.Length() < 0.6f) dir = Flat(*goal - at);
    dir = dir.Normalized();
    if (now < dodgeUntil_) dir = Vec3{dir.z * dodgeSide_, 0, -dir.x * dodgeSide_};
    float speed = Clamp(left / 2.0f, 0.4f, 1.0f);

    Vec3 forward = eyes.CameraForward();
    Vec3 right{forward.z, 0, -forward.x};
    hands.Stick(Hands::kStick, kMoveStick, {Dot(dir, right) * speed, Dot(dir, forward) * speed});
    return Progress::Running();
  }

 private:
  bool Replan(Bot& bot, const Object& player, Vec3 at, Vec3 goal, bool rebuild) {
    if (rebuild) {
      floorY_ = at.y;
      // At street level the floor is the ground, whatever bump or dip the
      // walker stands in (a pavement is then a step up, not a wall).
      float floor = std::fabs(at.y) < 1 ? 0 : at.y;
      map_.Build(*bot.See().CurrentScene(), at, goal, floor, &player);
    }
    plannedGoal_ = goal;
    leg_ = 0;
    best_ = 1e9f;
    bestTime_ = bot.Now();
    if (!map_.Plan(at, goal, way_)) {
      // Those standing round may close the way for now: try without them.
      map_.Unblock();
      if (!map_.Plan(at, goal, way_)) return false;
    }
    if (bot.Verbose()) {
      std::string legs;
      for (const Vec3& p : way_) legs += " " + Where(p);
      char y[32];
      std::snprintf(y, sizeof y, " y %.1f", at.y);
      bot.Say("    from " + Where(at) + y + ", way:" + legs);
    }
    return true;
  }

  // Pedestrians and traffic close by, as obstacles for the next plan.
  void BlockMovers(const Eyes& eyes, Vec3 at) {
    Scene* scene = eyes.CurrentScene();
    for (const char* name : {"Audience", "Car(Clone)"}) {
      for (Object* o : scene->FindAll(name)) {
        if (!o->ActiveInHierarchy()) continue;
        Vec3 p = o->Position();
        if (FlatDistance(p, at) < 8) map_.Block(p, name[0] == 'A' ? 1.0f : 3.0f);
      }
    }
  }

  Target target_;
  float radius_;
  Sign until_;
  WalkMap map_;
  float floorY_ = -1000;
  Vec3 plannedGoal_{1e9f, 0, 1e9f};
  std::vector<Vec3> way_;
  size_t leg_ = 0;
  double start_ = -1;
  float best_ = 1e9f;
  double bestTime_ = 0;
  double lastDodge_ = -10;
  double dodgeUntil_ = -1;
  float dodgeSide_ = 1;
  double arrived_ = -1;
  Vec3 anchor_;
  double movedTime_ = 0;
  bool jumping_ = false;
};

}  // namespace

std::unique_ptr<Step> Walk(Target target, float radius, Sign until) {
  return std::make_unique<WalkStep>(std::move(target), radius, std::move(until));
}

}  // namespace bt::autoplay
