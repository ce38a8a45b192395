/*
 * Turns the command line's words into an Options value and one run mode, or an error message.
 * ParseOptions reads the words from left to right and stops at the first bad one. Asked then turns
 * the filled Options into bits, and the rows of kModes are walked in order: the first row asked
 * for gives the mode, and each row asked for can refuse the combination. A failure returns the
 * options half filled, so they count only when the result is ok.
 */
#include "app/Options.h"

#include <charconv>
#include <iterator>

#include "engine/core/ParseInt.h"
#include "engine/services/Browser.h"

namespace bt {

namespace {

// w and h are written only after both numbers pass, so a refused size leaves the defaults in
// place. "1280x720" splits at index 4 into 1280 and 720.
bool ParseScreen(const std::string& text, int& w, int& h) {
  size_t x = text.find('x');
  if (x == std::string::npos) return false;
  long long a, b;
  if (!ParseInt(text.substr(0, x), a) || !ParseInt(text.substr(x + 1), b)) return false;
  // Compared as long long, so a number too large for int is refused before the casts below could
  // change it.
  if (a < kMinScreenSide || b < kMinScreenSide || a > kMaxScreenSide || b > kMaxScreenSide)
    return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

// The options that choose what a run does and the ones its modes refuse, as bits.
constexpr unsigned kHelp = 1u << 0;
constexpr unsigned kValidate = 1u << 1;
constexpr unsigned kScreenshot = 1u << 2;
constexpr unsigned kAutoplay = 1u << 3;
constexpr unsigned kRecord = 1u << 4;
constexpr unsigned kMonkey = 1u << 5;
constexpr unsigned kScript = 1u << 6;
constexpr unsigned kHeadless = 1u << 7;
constexpr unsigned kWindow = 1u << 8;
constexpr unsigned kScene = 1u << 9;
constexpr unsigned kHeadlessDemo = 1u << 10;  // --headless with nothing else to play

// Text options count as given when not empty and the monkey's time when above 0, which works
// because ParseOptions refuses empty words and times below 1. Several bits may be set: --headless
// --autoplay gives 0x88, while --headless alone gives 0x480, as kHeadlessDemo is added when
// nothing else plays.
unsigned Asked(const Options& o) {
  const bool plays = !o.script.empty() || o.monkeySeconds > 0 || o.autoplay;
  const struct {
    bool given;
    unsigned bit;
  } options[] = {
      {o.help, kHelp},
      {o.validateOnly, kValidate},
      {!o.screenshot.empty(), kScreenshot},
      {o.autoplay, kAutoplay},
      {!o.record.empty(), kRecord},
      {o.monkeySeconds > 0, kMonkey},
      {!o.script.empty(), kScript},
      {o.headless, kHeadless},
      {o.window, kWindow},
      {!o.scene.empty(), kScene},
      {o.headless && !plays, kHeadlessDemo},
  };
  unsigned asked = 0;
  for (const auto& option : options)
    if (option.given) asked |= option.bit;
  return asked;
}

// An option a mode cannot be used with: any of `with`, and why.
struct Refusal {
  // 0 matches no bit, so the unused places in a rule's refusals are passed over and their null
  // message is not read.
  unsigned with = 0;
  const char* message = nullptr;
};

// One row of the table: `option` selects the row, and the refusals are tested against all the bits
// Asked returned. One refusal may name several bits that share a message. There is room for two; a
// third needs a larger array.
struct ModeRule {
  RunMode mode;
  unsigned option;  // the option that asks for it; 0: no option, the default
  // Plays headless unless --window puts it in the window.
  bool headlessUnlessWindow;
  Refusal refusals[2];
};

// Every run mode, in order of precedence: the first one the command line asks for is
// the run's. Each refuses the options it cannot be used with, checked in this order
// too, so a command line with several faults always hears of the same one.
constexpr ModeRule kModes[] = {
    {RunMode::Help, kHelp, false, {}},
    {RunMode::Validate, kValidate, false, {}},
    // A screenshot is drawn by the window: asked for headless it would silently not
    // be made. A script says itself when to take its pictures.
    {RunMode::Screenshot,
     kScreenshot,
     false,
     {{kHeadless, "--screenshot draws in the window and cannot be used with --headless"},
      {kScript,
       "--screenshot cannot be used with --script: give the script a line "
       "\"screenshot FILE\" and run it with --window"}}},
    {RunMode::Autoplay,
     kAutoplay,
     false,
     {{kScript, "--autoplay plays the game itself and cannot be used with --script"},
      {kScene, "--autoplay starts at the start screen and cannot be used with --scene"}}},
    {RunMode::Record,
     kRecord,
     false,
     {{kScript | kMonkey | kHeadlessDemo,
       "--record records the window's player or the autoplay, not a script or the demo"}}},
    {RunMode::Monkey,
     kMonkey,
     true,
     {{kScript | kScreenshot | kAutoplay | kWindow,
       "--monkey plays by itself, headless, and cannot be used with --script, --screenshot, "
       "--autoplay or --window"}}},
    {RunMode::Script, kScript, true, {}},
    {RunMode::Demo, kHeadless, false, {}},
    {RunMode::Window, 0, false, {}},
};

// Each mode's number must equal its row. A row moved or put in between without the same change to
// RunMode stops the build.
constexpr bool ModesInTheirOrder() {
  for (size_t i = 0; i < std::size(kModes); ++i)
    if (static_cast<size_t>(kModes[i].mode) != i) return false;
  return true;
}
static_assert(ModesInTheirOrder(), "RunMode names the modes in their order of precedence");

}  // namespace

// Written by hand apart from the parser: an option or limit changed in ParseOptions, such as
// missions 1 to 10, has to be changed here too.
std::string Usage() {
  return "usage: blocktown [options]\n"
         "  --headless            run without a window (tests, CI, servers)\n"
         "  --script FILE         play a scenario script (headless unless --window),\n"
         "                        exit 0/1/2\n"
         "  --window              run in the window, exit 1 when none opens; with\n"
         "                        --script the script plays there, drawn, with 1/60 s\n"
         "                        frames, and its screenshot commands write PNGs\n"
         "  --data-dir DIR        where the saved game lives (default: XDG data home)\n"
         "  --seed N              seed of the random generator (default 1)\n"
         "  --screen WxH          screen size in pixels (default 1920x1080 headless,\n"
         "                        1280x720 window)\n"
         "  --scene NAME          start in this scene instead of the start screen\n"
         "                        (with --script: the script starts there)\n"
         "  --screenshot FILE     render --frames N frames in the window, then write a\n"
         "                        PNG and quit\n"
         "  --frames N            how many frames to run (window or headless demo)\n"
         "  --stats               in the window: say when the first frame is shown, then\n"
         "                        print frame time, draw calls and triangles every second\n"
         "  --fullscreen          start full screen (F11 toggles)\n"
         "  --validate            check the scene files and exit\n"
         "  --ads-game-id ID      the advertising service's game identifier (default:\n"
         "                        ads_game_id in blocktown.conf in the data directory)\n"
         "  --privacy-url URL     the privacy-policy page, http or https (default:\n"
         "                        privacy_policy_url in blocktown.conf)\n"
         "  --no-ads              no adverts: no full-screen advert in play and no video\n"
         "                        for coins (default: ads in blocktown.conf, on)\n"
         "  --test-keys           let the keyboard's test keys work in the window or for\n"
         "                        the monkey (they erase the store, add money...; always\n"
         "                        on in scripts and the headless demo)\n"
         "  --autoplay            a bot plays the game from a fresh saved game, missions\n"
         "                        1 to 10 (headless: exit 0 when done, 1 when stuck; in\n"
         "                        the window: an attract mode)\n"
         "  --missions N          with --autoplay: stop once mission N is completed\n"
         "  --verbose             with --autoplay: also say each step the bot takes\n"
         "  --record FILE         write what the player (in the window) or the autoplay\n"
         "                        did as a scenario script that plays the run again\n"
         "  --monkey SECONDS      play headless with random input for SECONDS of game\n"
         "                        time, checking poses, objects and memory (soak test)\n"
         "  --help                this text\n";
}

// The words must come without the program's name, as the first one is already read as an option.
// When an option with a value is repeated, the last one wins.
OptionsResult ParseOptions(const std::vector<std::string>& args) {
  OptionsResult r;
  Options& o = r.options;
  // Returns a copy of r, so `return fail(...)` ends the parsing with ok false and the message set.
  auto fail = [&](std::string message) {
    r.ok = false;
    r.error = std::move(message);
    return r;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // The word after an option that takes a value. An empty word or the next option
    // is no value: `--data-dir --headless` must not make a folder named "--headless".
    std::string problem;
    // On success this moves i to the value, so the loop does not read it as an option; `a` still
    // refers to the option's own word. On failure `out` is untouched and `problem` says why.
    auto value = [&](std::string& out, const std::string& what) {
      if (i + 1 >= args.size()) {
        problem = a + " needs " + what;
      } else if (args[i + 1].empty()) {
        problem = a + " needs " + what + ", not an empty word";
      } else if (args[i + 1].rfind("--", 0) == 0) {
        // Only two dashes mark an option: the -5 in `--seed -5` is taken as a value, and the range
        // check answers it.
        problem = a + " needs " + what + ", not the option " + args[i + 1];
      } else {
        out = args[++i];
        return true;
      }
      return false;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--window") {
      o.window = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--stats") {
      o.stats = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--validate") {
      o.validateOnly = true;
    } else if (a == "--no-ads") {
      o.noAds = true;
    } else if (a == "--test-keys") {
      o.testKeys = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--record") {
      if (!value(o.record, "a file")) return fail(problem);
    } else if (a == "--missions") {
      const std::string what = "a mission number from 1 to 10";
      long long n;
      if (!value(v, what)) return fail(problem);
      // ParseInt is tested first because n may have no value when it fails, and the range is
      // checked before the cast to int.
      if (!ParseInt(v, n) || n < 1 || n > 10) return fail(a + " needs " + what + ", not " + v);
      o.missions = static_cast<int>(n);
    } else if (a == "--script") {
      if (!value(o.script, "a file")) return fail(problem);
    } else if (a == "--data-dir") {
      if (!value(o.dataDir, "a directory")) return fail(problem);
    } else if (a == "--scene") {
      if (!value(o.scene, "a scene name")) return fail(problem);
    } else if (a == "--screenshot") {
      if (!value(o.screenshot, "a file")) return fail(problem);
    } else if (a == "--ads-game-id") {
      if (!value(o.adsGameId, "an identifier")) return fail(problem);
    } else if (a == "--privacy-url") {
      const std::string what = "an http:// or https:// address";
      if (!value(v, what)) return fail(problem);
      // The address waits in v, so it is stored only after this check.
      if (!IsWebAddress(v)) return fail(a + " needs " + what + ", not " + v);
      o.privacyPolicyUrl = v;
    } else if (a == "--seed") {
      const std::string what = "a whole number >= 0";
      long long n;
      if (!value(v, what)) return fail(problem);
      // Read as long long, so the largest seed is 9223372036854775807, the lower half of what
      // uint64_t holds.
      if (!ParseInt(v, n) || n < 0) return fail(a + " needs " + what + ", not " + v);
      o.seed = static_cast<uint64_t>(n);
    } else if (a == "--frames") {
      const std::string what = "a whole number from 1 to " + std::to_string(kMaxFrames);
      long long n;
      if (!value(v, what)) return fail(problem);
      if (!ParseInt(v, n) || n < 1 || n > kMaxFrames)
        return fail(a + " needs " + what + ", not " + v);
      o.frames = static_cast<int>(n);
    } else if (a == "--monkey") {
      const std::string what =
          "a whole number of seconds from 1 to " + std::to_string(kMaxMonkeySeconds);
      long long n;
      if (!value(v, what)) return fail(problem);
      if (!ParseInt(v, n) || n < 1 || n > kMaxMonkeySeconds)
        return fail(a + " needs " + what + ", not " + v);
      o.monkeySeconds = static_cast<int>(n);
    } else if (a == "--screen") {
      const std::string side = std::to_string(kMinScreenSide),
                        most = std::to_string(kMaxScreenSide);
      const std::string what =
          "WIDTHxHEIGHT from " + side + "x" + side + " to " + most + "x" + most + ", e.g. 1280x720";
      if (!value(v, what)) return fail(problem);
      if (!ParseScreen(v, o.screenWidth, o.screenHeight))
        return fail(a + " needs " + what + ", not " + v);
      // Tells a size that was asked for from the default, which could be the same numbers.
      o.screenGiven = true;
    } else {
      return fail("unknown option " + a);
    }
  }
  // Where a run plays comes before what it plays.
  if (o.window && o.headless) return fail("--window and --headless cannot be used together");
  // Taken before the loop can set o.headless, so the bits hold what was typed: a script made
  // headless below does not look like --headless.
  const unsigned asked = Asked(o);
  bool chosen = false;
  for (const ModeRule& rule : kModes) {
    // The Window row has option 0, so it is reached whatever was typed and is chosen when no row
    // before it was.
    if (rule.option != 0 && !(asked & rule.option)) continue;
    // Rows after the chosen one are checked as well: `--screenshot FILE --monkey 5` chooses
    // Screenshot, then is stopped by the Monkey row. `--headless --record FILE` is refused through
    // kHeadlessDemo, but adding --autoplay clears that bit and the run is accepted.
    for (const Refusal& refusal : rule.refusals)
      if (asked & refusal.with) return fail(refusal.message);
    // Later rows must not replace the mode: `--headless --script FILE` also matches the Demo row
    // but stays Script.
    if (!chosen) r.mode = rule.mode;
    chosen = true;
    // A script without --window becomes headless here. A monkey run always does, as its row has
    // already refused --window.
    if (rule.headlessUnlessWindow && !o.window) o.headless = true;
  }
  return r;
}

}  // namespace bt
