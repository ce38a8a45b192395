#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

namespace bt {
class Runtime;
struct Options;
}  // namespace bt

namespace bt::autoplay {

class Bot;

struct AutoplayOptions {
  uint64_t seed = 1;
  int screenWidth = 1920;
  int screenHeight = 1080;
  // Stop once this mission is completed (10: the whole game).
  int lastMission = 10;
  // Also say every step the bot takes and the way it walks.
  bool verbose = false;
};

// The bot playing the game in a running runtime, frame by frame: the headless
// run below, or the window's attract mode.
class Autoplay {
 public:
  enum class Status { Playing, Finished, Stuck };

  Autoplay(Runtime& rt, std::ostream& out, const AutoplayOptions& options);
  ~Autoplay();

  // Looks at the screen and moves the fingers for the next frame.
  Status BeforeFrame();
  // The closing line: what was completed, game and wall time, the money.
  void Report(Status status, double wallSeconds);

  // In the window: someone touched the screen, clicked or pressed a key (not
  // the bot's fingers), so the attract mode hands the game over.
  bool PlayerTookOver() const;
  // Lifts every finger; the bot plays no more. A control (a pad, a button)
  // takes one finger at a time, so a player's finger (or the mouse) that landed
  // on one the bot was holding went unheard: it is lifted and put down again
  // where it is, in the next frame, when the control is free.
  void Stop();

 private:
  Runtime& rt_;
  std::ostream& out_;
  AutoplayOptions options_;
  std::unique_ptr<Bot> bot_;
};

// Headless, from a fresh saved game kept in memory: loads the start screen and
// plays until the last mission asked for is completed. Exit status 0 when it
// was, 1 when the bot got stuck (it says where), 2 when the game cannot start.
// With `recordPath`, everything the fingers did is written there as a scenario
// script (app/scenario/InputRecorder.h).
int RunAutoplay(const AutoplayOptions& options, const std::string& recordPath, std::ostream& out);

// The bot's options as a command line (or the page's address) gives them.
AutoplayOptions AutoplayFor(const Options& o);

}  // namespace bt::autoplay
