#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/autoplay/Eyes.h"
#include "app/autoplay/Hands.h"
#include "app/autoplay/Steps.h"

namespace bt {
class Runtime;
}  // namespace bt

namespace bt::autoplay {

// A mission as the bot plays it: what it is for, its steps in order and the
// game time it may take (from the end of the one before, so walking to the
// marker counts too).
struct Mission {
  int number = 0;  // 0: the start screen
  std::string goal;
  StepList steps;
  float budget = 360;  // seconds of game time
};

// The ten missions in order, after the start screen's Play (app/autoplay/Missions.cpp).
std::vector<Mission> GamePlan();

// Plays the game through the player's own inputs: before every frame it looks at
// the screen, prints what changed there (each message with its game time, the
// money) and moves its fingers for the next frame.
class Bot {
 public:
  enum class Status { Playing, Finished, Stuck };

  // Plays the plan's missions up to `lastMission` (10: the whole game).
  Bot(Runtime& rt, std::ostream& out, std::vector<Mission> plan, int lastMission = 10);

  Status BeforeFrame();

  const Eyes& See() const { return eyes_; }
  Hands& Fingers() { return hands_; }
  double Now() const { return eyes_.GameTime(); }
  // "[  12.34 s] text"
  void Say(const std::string& text);

  // Where it got stuck (the mission and the step), once Stuck.
  const std::string& Reason() const { return reason_; }
  // The money as the screen shows it ("$35000").
  const std::string& Money() const { return money_; }
  bool Verbose() const { return verbose_; }
  void SetVerbose(bool verbose) { verbose_ = verbose; }

 private:
  void Observe();
  Status Stuck(const std::string& why);

  Runtime& rt_;
  std::ostream& out_;
  Eyes eyes_;
  Hands hands_;
  std::vector<Mission> plan_;
  int lastMission_;
  size_t mission_ = 0;
  size_t step_ = 0;
  bool stepStarted_ = false;
  double missionStart_ = 0;
  std::string reason_;
  std::string money_;
  bool verbose_ = false;
  // What each watched line showed last frame ("" when hidden).
  std::vector<std::string> shown_;
};

}  // namespace bt::autoplay
