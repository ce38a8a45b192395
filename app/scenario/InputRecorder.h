#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace bt {

class Runtime;

// Writes everything the player does as a scenario script that plays the run
// again (--record): the touches, the mouse, keys and axes as they were fed, and
// the frames between them; each message the game showed and each change of the
// money as an expectation at its frame; at the end, the money and where the
// player and the vehicles stand. Played with the same seed and screen on an
// empty data directory, the script shows the same messages at the same frames
// and ends in the same state (docs/scenarios.md).
//
// The recorder lives in the runtime (Runtime::Provide), which feeds it: it
// hears the input as it is fed and looks at the screen when each frame begins.
class InputRecorder {
 public:
  struct Setup {
    std::string startScene = "StartScreen";
    uint64_t seed = 1;
    int screenWidth = 1920, screenHeight = 1080;
    std::string who;  // "the autoplay", "a player in the window"
  };

  // Opens the script and writes its head, up to the start scene's `load`,
  // which counts for the runtime's first frame. The file is written as the run
  // goes, so a crash leaves the script up to the frame before. False with a
  // message when the file cannot be written.
  static InputRecorder* Start(Runtime& rt, const std::string& path, const Setup& setup,
                              std::string* error);

  // The frames up to now and the expectations of the end state; later input is
  // not recorded. False, with a message naming the file and the system's reason, when
  // any write or the close failed (a full disk): the script is then cut short, and
  // nothing more was written to it after the first failure.
  bool Finish(std::string* error);

  ~InputRecorder();
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

 private:
  explicit InputRecorder(Runtime& rt) : rt_(rt) {}
  void Failed();
  void WriteEnd();
  void At(long frames);
  void Line(const std::string& line);
  void LookAtScreen();

  Runtime& rt_;
  std::FILE* file_ = nullptr;
  std::string path_;
  std::string error_;  // the first write that failed
  bool finished_ = false;
  long written_ = 1;  // frames the script has run so far (`load` runs one)
  std::vector<std::string> shown_;
  std::string money_;
  std::string scene_;
};

}  // namespace bt
