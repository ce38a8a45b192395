#pragma once

namespace bt {

class Runtime;

// Holds the game while the window is in the background or an advert covers it,
// as a phone holds a game it sends away: time scale 0 and the audio listener
// paused. When the last reason goes it gives back what the game had, unless the
// game changed the value itself meanwhile (its own pause menu stays paused).
class PauseGuard {
 public:
  enum Reason : unsigned { kFocusLost = 1u << 0, kAdvert = 1u << 1 };

  void Set(Runtime& rt, Reason reason, bool on);
  bool Holding() const { return reasons_ != 0; }
  bool Has(Reason reason) const { return (reasons_ & reason) != 0; }

 private:
  unsigned reasons_ = 0;
  float savedTimeScale_ = 1;
  bool savedListenerPause_ = false;
};

}  // namespace bt
