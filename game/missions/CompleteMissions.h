#pragma once

#include "engine/core/Component.h"

namespace bt {

// The ten-mission progression: start at the marker, the clock, the texts and the rewards.
class CompleteMissions : public Component {
 public:
  static constexpr const char* kTypeName = "CompleteMissions";

  // --- shared members ---
  static inline bool MissionsCompleting = false;  // a mission is running
  // The message timer, the mission clock, the completion-message timer run.
  static inline bool StartCountdown = false;
  static inline bool StartMissionCountdown = false;
  static inline bool StartCompletionCountdown = false;
  // The first-play hint was shown in this run of the program.
  static inline bool ShownMissionsText = false;
  static inline bool EnteredBuggy = false;  // mission 9: the drive-the-buggy hint was shown
  // Mission 10: the bomb is set / was detonated.
  static inline bool SetBomb = false;
  static inline bool BlowUpCar = false;
  static inline bool DrivingAnyCar = false;    // blocks the start of a mission at the marker
  static inline int ShownMissionsTextInt = 0;  // copy of the stored first-play flag
  static inline int CurrentMissionInt = 0;     // the current mission, 1 to 10; 15 once all are done
};

}  // namespace bt
