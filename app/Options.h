#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bt {

// The longest run the command line (--frames) or a script (`frames`, `seconds`) may
// ask for: about 19 days of game time at 60 frames a second.
inline constexpr int kMaxFrames = 100000000;
// The longest monkey run (--monkey), in seconds: the same bound.
inline constexpr int kMaxMonkeySeconds = kMaxFrames / 60;

// The screen's sides (--screen), in pixels: a window and its screenshot of 8192
// pixels a side take about a gigabyte with a software GL driver; the window is also
// bounded by what the driver reports it can draw.
inline constexpr int kMinScreenSide = 16;
inline constexpr int kMaxScreenSide = 8192;

// What the command line asked for.
struct Options {
  bool headless = false;
  // In the window and nowhere else: no headless fallback; with a script, the
  // script plays in the window.
  bool window = false;
  bool help = false;
  std::string script;
  std::string dataDir;
  uint64_t seed = 1;
  int screenWidth = 1920;
  int screenHeight = 1080;
  bool screenGiven = false;
  std::string scene;  // empty: the start screen
  std::string screenshot;
  int frames = 0;
  bool stats = false;
  bool fullscreen = false;
  bool validateOnly = false;
  // Over the configuration file's values; empty: not given.
  std::string adsGameId;
  std::string privacyPolicyUrl;
  // No adverts, whatever the configuration file says.
  bool noAds = false;
  // The keyboard's test keys in the window and for the monkey (always on in scripts
  // and the headless demo).
  bool testKeys = false;
  // The bot plays the game (app/autoplay/), up to mission `missions`.
  bool autoplay = false;
  int missions = 10;
  bool verbose = false;
  // Where to write what the player did, as a scenario script; empty: nowhere.
  std::string record;
  // Seconds of game time for the monkey to play headless (0: no monkey).
  int monkeySeconds = 0;
};

// What a run does, as the command line chose it: the first of these whose option
// it has, in this order of precedence, else the player's window.
enum class RunMode {
  Help,        // --help: the usage text
  Validate,    // --validate: the scene files checked
  Screenshot,  // --screenshot FILE: a picture drawn in the window
  Autoplay,    // --autoplay: the bot plays, headless or in the window
  Record,      // --record FILE: the window's player written down as a script
  Monkey,      // --monkey SECONDS: random play headless
  Script,      // --script FILE: headless, or in the window with --window
  Demo,        // --headless: the demo script, or --frames in --scene
  Window,      // the player's window (falling back to the headless demo)
};

struct OptionsResult {
  bool ok = true;
  std::string error;  // for the usage message
  Options options;
  RunMode mode = RunMode::Window;
};

OptionsResult ParseOptions(const std::vector<std::string>& args);
std::string Usage();

}  // namespace bt
