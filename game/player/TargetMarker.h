#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace bt {

class Label;
class RawImage;

// Two helpers of the mission arrow: a marker floating over the object the arrow
// leads to while it is in view (the mission car, the box, the buggy, a
// package), and the distance to it in metres beside the arrow. Both show while
// the game plays and the arrow leads somewhere.
class TargetMarker : public Component {
 public:
  static constexpr const char* kTypeName = "TargetMarker";
  // After the cameras have moved, so the marker sits on this frame's picture.
  static constexpr int kPriority = 100;

  // --- settings, wired by the scene ---
  Ref<RawImage> Marker;     // the floating marker; its widget's pivot is the tip
  Ref<Label> DistanceText;  // "120 m", its widget beside the arrow
  Ref<Object> Controls;     // the normal controls, hidden during the overhead sweep
  Ref<Object> PlayerPos;    // the player's position marker
  Ref<Object> Arrow;        // the mission arrow
  float Lift = 0.8f;        // metres above the target's top
  float ArrowGap = 95;      // canvas units from the arrow to the distance's right edge

  // --- steps ---
  void OnAfterFrame() override;

 private:
  void Hide();

  Ref<Object> measured_;  // the target whose height is known
  float height_ = 0;      // metres from its origin to its top
};

}  // namespace bt
