#include "engine/kits/vehicle/SkidMarks.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/physics/WheelCollider.h"

namespace bt {

namespace {
// Marks sit this far over the road so they are not lost in it; a new piece is
// laid every this many metres of slide.
constexpr float kLift = 0.02f;
constexpr float kPieceLength = 0.15f;
// The sound swells and dies away over about a quarter of a second.
constexpr float kVolumeRate = 4;
}  // namespace

void SkidMarks::OnPhysicsStep() {
  float dt = Rt().time.DeltaTime();
  WheelCollider* wheel = GetObject().GetComponent<WheelCollider>();
  WheelHit hit;
  float slide = 0;
  if (wheel && wheel->IsActiveAndEnabled() && wheel->GetGroundHit(hit)) {
    slide = std::max(std::abs(hit.sidewaysSlip), std::abs(hit.forwardSlip));
  }
  float threshold = std::max(slipThreshold, 0.01f);
  skidding_ = slide > threshold;
  float loudness = skidding_ ? std::min(1.0f, (slide - threshold) / threshold + 0.3f) : 0.0f;
  volume_ = MoveTowards(volume_, loudness, kVolumeRate * dt);
  if (!skidding_) {
    hasLast_ = false;
    return;
  }
  Vec3 point = hit.point + hit.normal * kLift;
  if (!hasLast_) {
    last_ = point;
    hasLast_ = true;
    return;
  }
  Vec3 along = point - last_;
  if (along.Length() < kPieceLength) return;
  Vec3 side = Cross(hit.normal, along).Normalized() * (markWidth * 0.5f);
  SkidQuad q;
  q.corners[0] = last_ - side;
  q.corners[1] = last_ + side;
  q.corners[2] = point + side;
  q.corners[3] = point - side;
  q.normal = hit.normal;
  q.intensity = std::min(1.0f, (slide - threshold) / threshold + 0.3f);
  marks_.push_back(q);
  while (int(marks_.size()) > std::max(maxMarks, 0)) marks_.pop_front();
  last_ = point;
}

void SkidMarks::OnEnabledChanged() {
  if (Enabled()) return;
  skidding_ = false;
  hasLast_ = false;
  volume_ = 0;
}

}  // namespace bt
