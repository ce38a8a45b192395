/*
 * Joins the bot to a running game, one frame at a time. The caller asks for the bot's move, runs a
 * frame if the answer is Playing, and repeats; any other answer ends the play and Report says how
 * it went. RunAutoplay is that loop without a window: it sets up the game, starts the recorder if
 * asked, loads the start screen, and turns the outcome into an exit status. PlayerTookOver and
 * Stop serve a hand-over to a person while the game goes on.
 */
#include "app/autoplay/Autoplay.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/CameraWatch.h"
#include "app/GameSetup.h"
#include "app/Options.h"
#include "app/autoplay/Bot.h"
#include "app/scenario/InputRecorder.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/services/Ads.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Widget.h"

namespace bt::autoplay {

Autoplay::Autoplay(Runtime& rt, std::ostream& out, const AutoplayOptions& options)
    : rt_(rt),
      out_(out),
      options_(options),
      bot_(std::make_unique<Bot>(rt, out, GamePlan(), options.lastMission)) {
  bot_->SetVerbose(options.verbose);
}

// Defined here, where Bot is a complete type: the header only declares it, and the unique_ptr
// needs the full class to delete it.
Autoplay::~Autoplay() = default;

Autoplay::Status Autoplay::BeforeFrame() {
  switch (bot_->BeforeFrame()) {
    case Bot::Status::Playing:
      return Status::Playing;
    case Bot::Status::Finished:
      return Status::Finished;
    case Bot::Status::Stuck:
      return Status::Stuck;
  }
  // Reached only by a value outside the three cases; counting it as stuck ends the caller's loop.
  return Status::Stuck;
}

// The bot's own touches are told apart by their id. Keys and the mouse button count only as they
// go down, so one held since earlier does not end the play.
bool Autoplay::PlayerTookOver() const {
  const Input* in = rt_.FindService<Input>();
  if (!in) return false;
  for (const Touch& t : in->Touches()) {
    if (!Hands::Ours(t.id)) return true;
  }
  for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
    if (in->GetKeyDown(static_cast<Key>(k))) return true;
  }
  return in->MouseWentDown();
}

void Autoplay::Stop() {
  // Copied before the lift, because the tests below need to know which controls the bot was
  // holding.
  const std::vector<std::string> held = bot_->Fingers().Widgets();
  bot_->Fingers().LiftAll();
  Input* in = rt_.FindService<Input>();
  Scene* scene = rt_.CurrentScene();
  // The bot's fingers are up by now, even when there is no input or scene in which to free a
  // player's finger.
  if (!in || !scene) return;
  auto onHeld = [&](Vec2 at) {
    for (const std::string& name : held) {
      const Object* o = scene->FindPath(name);
      if (o && FrameOf(*o, ScreenOf(rt_)).rect.Contains(at)) return true;
    }
    return false;
  };
  // The input spreads a lift and a press of one pointer over two frames, so the
  // press lands after the bot's finger has left the control.
  for (const Touch& t : in->Touches()) {
    const bool down = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    // A touch elsewhere on the screen is left alone: lifting and pressing it again would break off
    // a gesture that was already heard.
    if (Hands::Ours(t.id) || !down || !onHeld(t.position)) continue;
    in->PushTouch(t.id, TouchPhase::Ended, t.position);
    in->PushTouch(t.id, TouchPhase::Began, t.position);
  }
  if (in->MouseHeld() && onHeld(in->MousePosition())) {
    in->PushMouseButton(false, in->MousePosition());
    in->PushMouseButton(true, in->MousePosition());
  }
}

void Autoplay::Report(Status status, double wallSeconds) {
  char times[160];
  std::snprintf(times, sizeof times, "game time %.1f s (%ld frames), wall time %.1f s",
                rt_.time.time, rt_.time.frameCount, wallSeconds);
  std::string money = bot_->Money().empty() ? "" : "; money " + bot_->Money();
  if (status == Status::Finished) {
    // With lastMission 3 this reads "missions 1 to 3 completed"; from 10 on it names the whole
    // game.
    std::string done = options_.lastMission >= 10
                           ? "all ten missions completed"
                           : "missions 1 to " + std::to_string(options_.lastMission) + " completed";
    out_ << "autoplay: " << done << "; " << times << money << "\n";
  } else {
    out_ << "autoplay: " << bot_->Reason() << "\n";
    out_ << "autoplay: gave up; " << times << money << "\n";
  }
}

int RunAutoplay(const AutoplayOptions& options, const std::string& recordPath, std::ostream& out) {
  auto start = std::chrono::steady_clock::now();
  Runtime rt;
  GameConfig config;
  config.seed = options.seed;
  config.screenWidth = options.screenWidth;
  config.screenHeight = options.screenHeight;
  std::string error;
  // A fresh saved game that lives only as long as the run: the player's own is
  // neither read nor written.
  auto store = std::make_unique<MemoryStore>(std::make_shared<MemoryStore::State>());
  if (!SetUpGame(rt, config, std::move(store), &error)) {
    out << "blocktown: " << error << "\n";
    return 2;
  }
  // No advert is ever ready, as in the window's attract mode: the run and its
  // recording then play the same headless and in the window.
  if (auto* ads = dynamic_cast<HeadlessAds*>(rt.FindService<AdService>())) ads->SetReady(false);
  out << "autoplay: seed " << options.seed << ", a fresh saved game, screen " << options.screenWidth
      << "x" << options.screenHeight << "\n";
  InputRecorder* recorder = nullptr;
  if (!recordPath.empty()) {
    InputRecorder::Setup setup;
    setup.seed = options.seed;
    setup.screenWidth = options.screenWidth;
    setup.screenHeight = options.screenHeight;
    setup.who = "the autoplay";
    recorder = InputRecorder::Start(rt, recordPath, setup, &error);
    if (!recorder) {
      out << "blocktown: " << error << "\n";
      return 2;
    }
  }
  if (!rt.LoadSceneNow("StartScreen")) return 2;
  // Built once the start screen is loaded, so the bot has a scene to look at from its first move.
  Autoplay autoplay(rt, out, options);
  // The frame a scene's load runs, as a script's `load` does.
  rt.Frame(Runtime::kHeadlessFrame);
  CameraWatch cameras;
  Autoplay::Status status;
  // The bot moves before the frame that takes its input, and the camera is checked after it. No
  // frame runs once the bot has finished or got stuck.
  while ((status = autoplay.BeforeFrame()) == Autoplay::Status::Playing) {
    rt.Frame(Runtime::kHeadlessFrame);
    cameras.Look(rt);
  }
  // No recorder counts as success. The file is finished even after a stuck run, and a failure is
  // told only after the report, so the run's result is printed either way.
  const bool recorded = !recorder || recorder->Finish(&error);
  // Counted from the top of the function, so setting up and loading are included.
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  autoplay.Report(status, wall);
  // A run the bot finished with the camera in a wall is not a pass.
  out << "autoplay: " << cameras.Summary() << "\n";
  if (!recorded) {
    out << "blocktown: " << error << "\n";
    return 1;
  }
  // Zero needs both a finished plan and no frame counted by the camera watch.
  return status == Autoplay::Status::Finished && cameras.Frames() == 0 ? 0 : 1;
}

AutoplayOptions AutoplayFor(const Options& o) {
  AutoplayOptions autoplay;
  autoplay.seed = o.seed;
  autoplay.screenWidth = o.screenWidth;
  autoplay.screenHeight = o.screenHeight;
  autoplay.lastMission = o.missions;
  autoplay.verbose = o.verbose;
  return autoplay;
}

}  // namespace bt::autoplay
