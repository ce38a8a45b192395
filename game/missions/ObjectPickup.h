#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace bt {

// A mission pickup or finish trigger. It tells its place by its own object's
// name ("FinishPoint", "Mission6Pointred", "Mission7PickUpPoint",
// "Mission5PickUpPoint", "PickUpPoint1" to "PickUpPoint3",
// "Mission10FinishPoint") and reports through the shared flags below, which
// CompleteMissions reads each frame.
class ObjectPickup : public Component {
 public:
  static constexpr const char* kTypeName = "ObjectPickup";

  // --- settings (each place uses only its own) ---
  Ref<Object> FinishPoint;          // hidden each frame while no mission runs
  Ref<Object> Mission5Bomb;         // the bomb lying at the bomb pickup
  Ref<Object> Mission5PickUpPoint;  // the bomb pickup point
  Ref<Object> Mission7Box;          // the box lying at the box pickup
  Ref<Object> Mission7PickUpPoint;  // the box pickup point
  // The packages on the three roofs.
  Ref<Object> Mission8Box1;
  Ref<Object> Mission8Box2;
  Ref<Object> Mission8Box3;

  // --- steps ---
  void OnFrame() override;
  void OnTriggerEnter(Collider& other) override;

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

 private:
  void RaiseFinish();
};

}  // namespace bt
