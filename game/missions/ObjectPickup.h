#pragma once

#include "engine/core/Component.h"

namespace bt {

// A mission pickup or finish point.
class ObjectPickup : public Component {
 public:
  static constexpr const char* kTypeName = "ObjectPickup";

  // --- shared members ---
  static inline bool EnteredFinish = false;  // a finish was reached; the mission advances
  // A finish asks for the completion message and reward.
  static inline bool CanStartCompletionCountdown = false;
  static inline bool StartPickupCountdown = false;  // a pickup just happened
  static inline bool PickedUpBox = false;           // mission 7: the box was picked up
  static inline bool PickedUpBomb = false;          // mission 10: the bomb was picked up
  // Mission 8: package 1, 2, 3 was picked up.
  static inline bool PickedUpBox1 = false;
  static inline bool PickedUpBox2 = false;
  static inline bool PickedUpBox3 = false;
  static inline bool EnteredM10FinishPoint = false;  // mission 8: the packages were delivered
};

}  // namespace bt
