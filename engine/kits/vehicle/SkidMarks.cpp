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

void SkidMarks::OnCreate() {
  wheel_ = Ref<WheelCollider>();  // a copy looks for its own
  Resize(static_cast<size_t>(std::max(maxMarks, 0)));
}

void SkidMarks::Resize(size_t capacity) {
  // The newest marks stay, in order.
  size_t keep = std::min(count_, capacity);
  std::vector<SkidQuad> ring(capacity);
  for (size_t i = 0; i < keep; ++i) ring[i] = ring_[(first_ + count_ - keep + i) % ring_.size()];
  ring_.swap(ring);
  first_ = 0;
  count_ = keep;
}

void SkidMarks::AddMark(const SkidQuad& q) {
  size_t capacity = static_cast<size_t>(std::max(maxMarks, 0));
  if (ring_.size() != capacity) Resize(capacity);
  if (capacity == 0) return;
  if (count_ < capacity) {
    ring_[(first_ + count_) % capacity] = q;
    ++count_;
  } else {
    ring_[first_] = q;
    first_ = (first_ + 1) % capacity;
  }
}

void SkidMarks::OnPhysicsStep() {
  float dt = Rt().time.DeltaTime();
  if (!wheel_) wheel_ = GetObject().GetComponent<WheelCollider>();
  WheelCollider* wheel = wheel_.Get();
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
  AddMark(q);
  last_ = point;
}

void SkidMarks::OnEnabledChanged() {
  if (Enabled()) return;
  skidding_ = false;
  hasLast_ = false;
  volume_ = 0;
}

}  // namespace bt
