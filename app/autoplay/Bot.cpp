/*
 * Works through the plan with a cursor of mission and step that completes at most one step per
 * call, so the game runs a frame before the next. Each call reports what changed on the screen,
 * checks the mission's time, then ticks the current step. Finishing and getting stuck both lift
 * the fingers.
 */
#include "app/autoplay/Bot.h"

#include <cstdio>

#include "app/scenario/ScreenText.h"
#include "engine/core/Runtime.h"

namespace bt::autoplay {

namespace {

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

// shown_ starts with an empty entry per watched line, so Observe can use one index for both lists.
Bot::Bot(Runtime& rt, std::ostream& out, std::vector<Mission> plan, int lastMission)
    : rt_(rt),
      out_(out),
      eyes_(rt),
      hands_(rt, eyes_),
      plan_(std::move(plan)),
      lastMission_(lastMission),
      shown_(MessageLines().size()) {}

void Bot::Say(const std::string& text) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "[%8.2f s] ", Now());
  // Said at once: in the window the run goes on while someone watches.
  out_ << stamp << text << std::endl;
}

void Bot::Observe() {
  const std::vector<std::string>& lines = MessageLines();
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string now = eyes_.Text(lines[i]).value_or("");
    // A line that goes blank is stored without a word, so the same message is said again when it
    // returns.
    if (now != shown_[i] && !now.empty()) Say(Quoted(now));
    shown_[i] = now;
  }
  // Hidden money leaves money_ alone, keeping the last amount for the closing report.
  std::string money = eyes_.Text("CoinsText").value_or("");
  if (!money.empty() && money != money_) {
    money_ = money;
    Say("money " + money);
  }
}

Bot::Status Bot::Stuck(const std::string& why) {
  hands_.LiftAll();
  const Mission& m = plan_[mission_];
  std::string where = m.number ? "mission " + std::to_string(m.number) : "the start screen";
  reason_ = "stuck in " + where + " (" + m.goal + "): " + why;
  return Status::Stuck;
}

Bot::Status Bot::BeforeFrame() {
  Observe();
  while (mission_ < plan_.size()) {
    Mission& m = plan_[mission_];
    if (m.number > lastMission_) break;
    if (step_ == 0 && !stepStarted_) {
      missionStart_ = Now();
      Say(m.number ? "mission " + std::to_string(m.number) + ": " + m.goal : m.goal);
    }
    // With a budget of 360 s and a start at 100 s, the mission fails once the clock passes 460 s.
    if (Now() - missionStart_ > m.budget) {
      std::string what = step_ < m.steps.size() ? m.steps[step_]->What() : "the end";
      return Stuck("out of time (" + std::to_string(static_cast<int>(m.budget)) +
                   " s of game time) at: " + what);
    }
    // The next mission starts within this same call, so no game time falls between the two
    // budgets.
    if (step_ >= m.steps.size()) {
      ++mission_;
      step_ = 0;
      stepStarted_ = false;
      continue;
    }
    Step& s = *m.steps[step_];
    if (!stepStarted_) {
      stepStarted_ = true;
      if (verbose_) Say("  " + s.What());
    }
    Progress p = s.Tick(*this);
    if (p.state == Progress::State::Failed) return Stuck(s.What() + ": " + p.why);
    if (p.state == Progress::State::Running) return Status::Playing;
    ++step_;
    stepStarted_ = false;
    return Status::Playing;
  }
  hands_.LiftAll();
  return Status::Finished;
}

}  // namespace bt::autoplay
