#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace bt {
class Runtime;
}  // namespace bt

namespace bt::autoplay {

class Eyes;

// The bot's fingers on the screen. Every touch goes in as a player's finger
// would: down on a widget, moved, lifted; the game sees it at the next frame.
class Hands {
 public:
  // Fingers the bot uses, apart from the ones a player's own hands use in the
  // window (the mouse, real fingers from 1, the keyboard's and controller's).
  enum Finger { kStick = 40, kPedal, kThrottle, kYaw, kTilt, kTap, kFire };

  Hands(Runtime& rt, const Eyes& eyes) : rt_(rt), eyes_(eyes) {}

  // A touch id is one of the bot's fingers.
  static bool Ours(int id) { return id >= kStick && id <= kFire; }

  bool Down(Finger finger) const { return fingers_.count(finger) != 0; }
  // A finger down on the centre of a widget; false when it is not on screen.
  bool Press(Finger finger, const std::string& widget);
  void Lift(Finger finger);
  void LiftAll();
  // The widgets the fingers are on now.
  std::vector<std::string> Widgets() const;

  // A finger on a move stick (or a pad made of one) pushed to `value` (x right,
  // y up, each -1..1): it goes down at the stick's centre first and moves out in
  // the following frames; it stays down until lifted.
  void Stick(Finger finger, const std::string& widget, Vec2 value);
  // A finger held on a button while `held`, lifted otherwise.
  void Hold(Finger finger, const std::string& widget, bool held);

 private:
  struct Touching {
    std::string widget;
    Vec2 position;
  };
  void MoveTo(Finger finger, Vec2 position);

  Runtime& rt_;
  const Eyes& eyes_;
  std::map<int, Touching> fingers_;
};

}  // namespace bt::autoplay
