/*
 * Turns a live run into script text from two sources: the input listener writes one command for
 * each event, and a hook at the start of each frame compares the texts on screen with those last
 * seen and writes an expectation for a change. Both first call At, which brings the script's frame
 * count up to date, and then Line, which writes and flushes. Finish takes a last look, writes the
 * end state and closes the file; finished_ then silences both sources.
 */
#include "app/scenario/InputRecorder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/scenario/ScreenText.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"

namespace bt {

namespace {

// Exactly as fed: nine digits give a float back unchanged.
std::string Number(float v) {
  // Room for nine digits with sign, point and exponent. 0.1f is written as 0.100000001.
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
  return text;
}

// A line break becomes a backslash and an n, so a label of two lines still fits the one line a
// script command has. Quotes and backslashes get a backslash in front, so they cannot end the text
// early.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

const char* PhaseWord(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began:
      return "begin";
    // The script has no word for a resting finger, so it is written as a move to where it is.
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      return "move";
    case TouchPhase::Ended:
      return "end";
    case TouchPhase::Canceled:
      return "cancel";
  }
  return "move";
}

// The position starts with its own space: touch 3 going down at (100, 200.5) gives "touch 3 begin
// 100 200.5". Keys and axes leave it out.
std::string Command(const Input::Event& e) {
  std::string at = " " + Number(e.position.x) + " " + Number(e.position.y);
  switch (e.kind) {
    case Input::EventKind::Touch:
      return "touch " + std::to_string(e.id) + " " + PhaseWord(e.phase) + at;
    case Input::EventKind::MouseButton:
      return std::string("mouse ") + (e.down ? "down" : "up") + at;
    case Input::EventKind::MouseMove:
      return "mouse move" + at;
    case Input::EventKind::Key:
      return std::string("key ") + (e.down ? "down " : "up ") + std::string(KeyName(e.key));
    case Input::EventKind::AxisOverride:
      return "axis " + e.name + " " + Number(e.value);
    case Input::EventKind::ControllerAxis:
      return "controller " + e.name + " " + Number(e.value);
  }
  return "";
}

// What the end state names: the player and the vehicles of the missions.
constexpr const char* kEndPositions[] = {"PlayerTransform", "Mission1Car", "CopCar",     "Car1",
                                         "Buggy",           "Helicopter",  "Mission5Car"};

}  // namespace

InputRecorder* InputRecorder::Start(Runtime& rt, const std::string& path, const Setup& setup,
                                    std::string* error) {
  // Owned here until Provide takes it, so a failed open destroys the recorder before any listener
  // or hook refers to it.
  std::unique_ptr<InputRecorder> r(new InputRecorder(rt));
  r->path_ = path;
  r->file_ = std::fopen(path.c_str(), "w");
  if (!r->file_) {
    if (error) *error = "cannot write the recording " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  // The slots start empty, so the first text a message line shows counts as a change.
  r->shown_.resize(MessageLines().size());
  std::string screen = std::to_string(setup.screenWidth) + "x" + std::to_string(setup.screenHeight);
  std::string seed = std::to_string(setup.seed);
  r->Line("# A run of Blocktown as " + setup.who + " played it, recorded by --record.");
  r->Line("# Played again with the same seed and screen on an empty data directory, it");
  r->Line("# shows the same messages at the same frames and ends in the same state:");
  r->Line("#   blocktown --headless --script " + path + " --seed " + seed + " --screen " + screen +
          " --data-dir $(mktemp -d)");
  r->Line("#! --seed " + seed + " --screen " + screen);
  // A recorded run is played with no advert ready (the autoplay, a recording in
  // the window): in a playback in the window a test advert would hold the game
  // while the script's input goes on.
  r->Line("ads ready no");
  r->Line("load " + setup.startScene);

  // r is empty after the move. Both callbacks below hold this reference, so the recorder has to
  // live as long as they can be called.
  InputRecorder& self = rt.Provide(std::move(r));
  if (Input* in = rt.FindService<Input>()) {
    in->SetListener([&self](const Input::Event& e) {
      if (self.finished_) return;
      // Fed between frames: it takes part in the next one.
      self.At(self.rt_.time.frameCount);
      self.Line(Command(e));
    });
  }
  rt.AddHook(Phase::BeginFrame, [&self](Runtime&) { self.LookAtScreen(); });
  return &self;
}

// written_ starts at 1 for the load. An event at frame 61 then writes "frames 60", and more events
// at 61 follow it without another frames line. A count at or below written_ writes nothing, as a
// script cannot go back.
void InputRecorder::At(long frames) {
  if (frames > written_) {
    Line("frames " + std::to_string(frames - written_));
    written_ = frames;
  }
}

InputRecorder::~InputRecorder() {
  if (file_) std::fclose(file_);
}

void InputRecorder::Failed() {
  // The first reason stays: the close in Finish can fail after a write already has, and its errno
  // may differ.
  if (error_.empty()) error_ = "cannot write the recording " + path_ + ": " + std::strerror(errno);
}

void InputRecorder::Line(const std::string& line) {
  if (!file_ || !error_.empty()) return;
  // fputs and fputc may only fill a buffer; the flush makes a full disk show at the line that met
  // it.
  if (std::fputs(line.c_str(), file_) < 0 || std::fputc('\n', file_) == EOF ||
      std::fflush(file_) != 0) {
    Failed();
  }
}

// At the start of a frame the screen shows what the frames before left on it.
void InputRecorder::LookAtScreen() {
  if (finished_) return;
  Scene* scene = rt_.CurrentScene();
  if (!scene) return;
  // Dates a change to the frames already played. With frameCount at 61 the expectation stands
  // after frame 60, and input fed later at 61 adds "frames 1" behind it.
  long frames = rt_.time.frameCount - 1;
  if (scene->Name() != scene_) {
    scene_ = scene->Name();
    At(frames);
    Line("expect scene == " + scene_);
  }
  const std::vector<std::string>& lines = MessageLines();
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string now = ReadableText(*scene, lines[i]).value_or("");
    if (!now.empty() && now != shown_[i]) {
      At(frames);
      Line("expect text:" + lines[i] + " == " + Quoted(now));
    }
    // Takes the empty text too, so a message that vanishes and comes back is expected a second
    // time.
    shown_[i] = now;
  }
  std::string money = ReadableText(*scene, "CoinsText").value_or("");
  if (!money.empty() && money != money_) {
    At(frames);
    Line("expect text:CoinsText == " + Quoted(money));
  }
  money_ = money;
}

bool InputRecorder::Finish(std::string* error) {
  if (!finished_) {
    // Has to come before finished_ is set, as LookAtScreen returns at once afterwards. A second
    // Finish skips this block and only reports the result again.
    LookAtScreen();
    finished_ = true;
    WriteEnd();
  }
  if (file_) {
    if (std::fclose(file_) != 0) Failed();
    // Keeps the destructor from closing the file twice, and Line from writing to it.
    file_ = nullptr;
  }
  if (error) *error = error_;
  return error_.empty();
}

void InputRecorder::WriteEnd() {
  At(rt_.time.frameCount);
  Line("# The end of the run.");
  Scene* scene = rt_.CurrentScene();
  if (!scene) return;
  Line("expect scene == " + scene->Name());
  if (auto money = ReadableText(*scene, "CoinsText"))
    Line("expect text:CoinsText == " + Quoted(*money));
  for (const char* name : kEndPositions) {
    bool ambiguous = false;
    Object* o = scene->FindPath(name, &ambiguous);
    // A name that is absent or fits several objects is left out, since the script could not say
    // which one it means.
    if (!o || ambiguous) continue;
    Vec3 p = o->Position();
    char line[160];
    std::snprintf(line, sizeof line, "expect pos:%s == (%.4f, %.4f, %.4f)", name,
                  static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z));
    Line(line);
  }
  Line("expect count:\"Car(Clone)\" == " + std::to_string(scene->FindAll("Car(Clone)").size()));
}

}  // namespace bt
