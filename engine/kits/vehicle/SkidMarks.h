#pragma once

#include <deque>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace bt {

// One piece of a skid mark on the road, for the renderer: a quad lying on the
// road (corners in order around it) and how dark it is (0..1).
struct SkidQuad {
  Vec3 corners[4];
  Vec3 normal;
  float intensity = 0;
};

// On a wheel collider's object: while the tyre slides it lays a strip of marks
// behind it and raises the skid sound's volume; the oldest marks fade out of
// the list when there are more than `maxMarks`.
class SkidMarks : public Component {
 public:
  static constexpr const char* kTypeName = "SkidMarks";

  float slipThreshold = 2.0f;  // m/s of slide where marks begin
  float markWidth = 0.22f;
  int maxMarks = 256;

  // Oldest first.
  const std::deque<SkidQuad>& Marks() const { return marks_; }
  // For the car's skid sound: 0 silent, 1 a full slide. Eases toward the slide.
  float SkidVolume() const { return volume_; }
  bool Skidding() const { return skidding_; }

  void OnPhysicsStep() override;

 protected:
  void OnEnabledChanged() override;

 private:
  std::deque<SkidQuad> marks_;
  bool skidding_ = false;
  bool hasLast_ = false;
  Vec3 last_;
  float volume_ = 0;
};

}  // namespace bt
