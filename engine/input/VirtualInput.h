#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace bt {

// Buttons and axes by name that on-screen controls press and the character and
// vehicle kits read ("Jump", "Horizontal"...).
//
// A press or release is seen as "went down" / "went up" for the whole of the
// next frame that begins after it, whichever order the presser and the reader
// run in; "held" changes at once.
class VirtualInput {
 public:
  struct Button {
    bool held = false;
    bool pressedSince = false;
    bool releasedSince = false;
    bool down = false;
    bool up = false;
    int presses = 0;
  };

  void Press(std::string_view button);
  void Release(std::string_view button);
  bool GetButton(std::string_view button) const;
  bool GetButtonDown(std::string_view button) const;
  bool GetButtonUp(std::string_view button) const;
  // Presses since the program started (tests and scripts count them).
  int PressCount(std::string_view button) const;

  void SetAxis(std::string_view axis, float value);
  // 0 for an axis nothing has set.
  float GetAxis(std::string_view axis) const;

  // Turns the presses and releases since the last call into this frame's edges.
  void BeginFrame();

  // A button or an axis looked up once by name, read (or, for an axis,
  // written) each step without a lookup: what the kits hold. What they read is
  // what the named calls above say; valid as long as this VirtualInput.
  const Button& ButtonSlot(std::string_view button);
  float& AxisSlot(std::string_view axis);

 private:
  const Button* Find(std::string_view name) const;

  std::unordered_map<std::string, Button> buttons_;
  std::unordered_map<std::string, float> axes_;
};

}  // namespace bt
