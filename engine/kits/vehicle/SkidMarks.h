#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace bt {

class WheelCollider;

// One piece of a skid mark on the road, for the renderer: a quad lying on the
// road (corners in order around it) and how dark it is (0..1).
struct SkidQuad {
  Vec3 corners[4];
  Vec3 normal;
  float intensity = 0;
};

// On a wheel collider's object: while the tyre slides it lays a strip of marks
// behind it and raises the skid sound's volume; the oldest marks fade out of
// the list when there are more than `maxMarks`. The marks live in a ring made
// when the wheel is created, so a skid allocates nothing.
class SkidMarks : public Component {
 public:
  static constexpr const char* kTypeName = "SkidMarks";

  float slipThreshold = 2.0f;  // m/s of slide where marks begin
  float markWidth = 0.22f;
  int maxMarks = 256;

  // The marks, oldest first (a view of the ring, valid until the next step).
  class MarkList {
   public:
    class Iterator {
     public:
      Iterator(const MarkList* list, size_t i) : list_(list), i_(i) {}
      const SkidQuad& operator*() const { return (*list_)[i_]; }
      Iterator& operator++() {
        ++i_;
        return *this;
      }
      bool operator!=(const Iterator& o) const { return i_ != o.i_; }

     private:
      const MarkList* list_;
      size_t i_;
    };
    MarkList(const std::vector<SkidQuad>& ring, size_t first, size_t count)
        : ring_(ring), first_(first), count_(count) {}
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const SkidQuad& operator[](size_t i) const { return ring_[(first_ + i) % ring_.size()]; }
    const SkidQuad& front() const { return (*this)[0]; }
    const SkidQuad& back() const { return (*this)[count_ - 1]; }
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, count_}; }

   private:
    const std::vector<SkidQuad>& ring_;
    size_t first_, count_;
  };
  MarkList Marks() const { return {ring_, first_, count_}; }
  // For the car's skid sound: 0 silent, 1 a full slide. Eases toward the slide.
  float SkidVolume() const { return volume_; }
  bool Skidding() const { return skidding_; }

  void OnCreate() override;
  void OnPhysicsStep() override;

 protected:
  void OnEnabledChanged() override;

 private:
  void AddMark(const SkidQuad& q);
  // The ring holds max(maxMarks, 0) marks; it is remade when that changes.
  void Resize(size_t capacity);

  Ref<WheelCollider> wheel_;  // its object's, looked up again only once gone
  std::vector<SkidQuad> ring_;
  size_t first_ = 0;
  size_t count_ = 0;
  bool skidding_ = false;
  bool hasLast_ = false;
  Vec3 last_;
  float volume_ = 0;
};

}  // namespace bt
