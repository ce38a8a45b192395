/*
 * Builds the conditions, places and timed steps from which a mission's step list is put together.
 * Signs and targets are closures: they keep names and text, and look at the screen afresh through
 * the Eyes passed to each call. The steps wrap them in small state machines whose Tick answers
 * Running, Done or Failed. The waiting steps start their clock on the first Tick and not in the
 * constructor, so a whole plan can be built long before its steps run. A step object keeps that
 * start time and so serves for one run only.
 */
#include "app/autoplay/Steps.h"

#include "app/autoplay/Bot.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace bt::autoplay {

// --- Signs ---

Sign TextShown(const std::string& label, const std::string& text) {
  std::string what = label + " says \"";
  // Only the description gets the escaped line break, to stay on one line; the comparison below
  // uses the text with its real newline.
  for (char c : text) what += c == '\n' ? std::string("\\n") : std::string(1, c);
  return {what + "\"", [=](const Eyes& e) { return e.Says(label, text); }};
}

Sign ButtonShown(const std::string& widget) {
  return {widget + " is on screen", [=](const Eyes& e) { return e.Shown(widget); }};
}

Sign ObjectShown(const std::string& path) {
  return {path + " is there", [=](const Eyes& e) { return e.Visible(path); }};
}

Sign OnFoot() {
  return {"the player is on foot", [](const Eyes& e) { return e.Visible("PlayerTransform"); }};
}

// Takes over just the test, so the sign passed in needs one: calling an empty std::function
// throws.
Sign Not(Sign sign) {
  return {"not: " + sign.what, [holds = sign.holds](const Eyes& e) { return !holds(e); }};
}

Sign AllOf(Sign a, Sign b) {
  return {a.what + " and " + b.what,
          [x = a.holds, y = b.holds](const Eyes& e) { return x(e) && y(e); }};
}

Sign AnyOf(Sign a, Sign b) {
  return {a.what + " or " + b.what,
          [x = a.holds, y = b.holds](const Eyes& e) { return x(e) || y(e); }};
}

// --- Targets ---

Target Place(const std::string& path) {
  return {path, [=](const Eyes& e) -> std::optional<Vec3> {
            // A hidden object counts as no place at all, so callers have to handle nullopt on any
            // frame.
            if (!e.Visible(path)) return std::nullopt;
            return e.Position(path);
          }};
}

Target Spot(const std::string& what, CityPoint point, float y) {
  // Converted once, here: a spot is fixed, unlike the other targets, which are looked up again at
  // each call.
  Vec3 p = World(point, y);
  return {what, [p](const Eyes&) -> std::optional<Vec3> { return p; }};
}

// The driver's door of the car of that name standing nearest to a place.
Target Door(const std::string& car, CityPoint near) {
  // The reference point for the search. The label cuts the coordinates to whole numbers, so {9,
  // -36} reads "near 9, -36".
  Vec3 p = World(near);
  return {car + " near " + std::to_string(static_cast<int>(near.u)) + ", " +
              std::to_string(static_cast<int>(near.v)),
          [=](const Eyes& e) -> std::optional<Vec3> {
            Object* best = nullptr;
            for (Object* o : e.CurrentScene()->FindAll(car)) {
              if (!o->ActiveInHierarchy()) continue;
              // Strictly nearer wins, so of two cars equally far the first one found stays. The
              // choice is made anew at each call and can change if cars move.
              if (!best || Distance(o->Position(), p) < Distance(best->Position(), p)) best = o;
            }
            Object* door = best ? best->FindChild("CarExitPosition") : nullptr;
            if (!door) return std::nullopt;
            return door->Position();
          }};
}

// --- Waiting and tapping ---

namespace {

class WaitStep : public Step {
 public:
  WaitStep(Sign sign, float seconds) : sign_(std::move(sign)), seconds_(seconds) {}
  std::string What() const override { return "wait until " + sign_.what; }
  Progress Tick(Bot& bot) override {
    // The negative start marks a step that has not ticked yet.
    if (start_ < 0) start_ = bot.Now();
    // Looked at before the clock, so a sign that shows on the very frame the time runs out still
    // counts as success.
    if (sign_.holds(bot.See())) return Progress::Done();
    if (bot.Now() - start_ > seconds_)
      return Progress::Failed("not within " + std::to_string(static_cast<int>(seconds_)) + " s");
    return Progress::Running();
  }

 private:
  Sign sign_;
  float seconds_;
  double start_ = -1;
};

class PauseStep : public Step {
 public:
  explicit PauseStep(float seconds) : seconds_(seconds) {}
  std::string What() const override { return "wait " + std::to_string(seconds_) + " s"; }
  Progress Tick(Bot& bot) override {
    if (start_ < 0) {
      start_ = bot.Now();
      // Once, on the first tick, so that nothing held by an earlier step stays pressed during the
      // pause.
      bot.Fingers().LiftAll();
    }
    return bot.Now() - start_ >= seconds_ ? Progress::Done() : Progress::Running();
  }

 private:
  float seconds_;
  double start_ = -1;
};

class TapStep : public Step {
 public:
  TapStep(std::string widget, float seconds) : widget_(std::move(widget)), seconds_(seconds) {}
  std::string What() const override { return "tap " + widget_; }
  // Needs two ticks at least: one puts the finger down, the next lifts it. Done means the tap was
  // made, not that the game reacted, so plans follow it with a wait for the effect where that
  // matters.
  Progress Tick(Bot& bot) override {
    Hands& hands = bot.Fingers();
    if (pressed_) {
      // Down for one frame, lifted for the next, as a quick tap.
      hands.Lift(Hands::kTap);
      return Progress::Done();
    }
    if (start_ < 0) start_ = bot.Now();
    // Press also refuses while the tap finger is still down; the step then tries again each tick
    // until its time is up.
    if (bot.See().Shown(widget_) && hands.Press(Hands::kTap, widget_)) {
      pressed_ = true;
      return Progress::Running();
    }
    if (bot.Now() - start_ > seconds_) return Progress::Failed(widget_ + " is not on screen");
    return Progress::Running();
  }

 private:
  std::string widget_;
  float seconds_;
  double start_ = -1;
  bool pressed_ = false;
};

class SceneStep : public Step {
 public:
  SceneStep(std::string scene, float seconds) : scene_(std::move(scene)), seconds_(seconds) {}
  std::string What() const override { return "wait for the " + scene_ + " scene"; }
  Progress Tick(Bot& bot) override {
    if (start_ < 0) start_ = bot.Now();
    // There may be no current scene, hence the null check before its name is compared.
    Scene* s = bot.See().CurrentScene();
    if (s && s->Name() == scene_) return Progress::Done();
    if (bot.Now() - start_ <= seconds_) return Progress::Running();
    // What the game said about it (a scene file it could not load).
    std::string said = bot.See().LastLogLine();
    return Progress::Failed("it did not open" + (said.empty() ? "" : ": " + said));
  }

 private:
  std::string scene_;
  float seconds_;
  double start_ = -1;
};

}  // namespace

std::unique_ptr<Step> WaitForScene(const std::string& scene, float seconds) {
  return std::make_unique<SceneStep>(scene, seconds);
}

std::unique_ptr<Step> WaitFor(Sign sign, float seconds) {
  return std::make_unique<WaitStep>(std::move(sign), seconds);
}

std::unique_ptr<Step> Pause(float seconds) {
  return std::make_unique<PauseStep>(seconds);
}

std::unique_ptr<Step> Tap(const std::string& widget, float seconds) {
  return std::make_unique<TapStep>(widget, seconds);
}

}  // namespace bt::autoplay
