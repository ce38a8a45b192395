#pragma once

// Private to engine/physics: a small hash map for the pair tracker.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bt::physics {

// Values by nonzero 64-bit key in one array (open addressing, linear probing).
// Unlike std::unordered_map it allocates nothing per entry: once grown to the
// scene's number of pairs, steps that start and end contacts allocate nothing.
// Pointers to values last until the next Insert or Erase.
template <class V>
class FlatMap {
 public:
  FlatMap() : slots_(16) {}

  V* Find(uint64_t key) {
    for (size_t i = Home(key);; i = (i + 1) & Mask()) {
      if (slots_[i].key == key) return &slots_[i].value;
      if (slots_[i].key == 0) return nullptr;
    }
  }

  // A fresh value for a key that is not in the map.
  V& Insert(uint64_t key) {
    if ((size_ + 1) * 2 > slots_.size()) Grow();
    size_t i = Home(key);
    while (slots_[i].key != 0) i = (i + 1) & Mask();
    slots_[i].key = key;
    slots_[i].value = V();
    ++size_;
    return slots_[i].value;
  }

  void Erase(uint64_t key) {
    size_t i = Home(key);
    while (slots_[i].key != key) {
      if (slots_[i].key == 0) return;
      i = (i + 1) & Mask();
    }
    // Close the gap: later entries of the same run move back into it.
    for (size_t j = (i + 1) & Mask(); slots_[j].key != 0; j = (j + 1) & Mask()) {
      size_t home = Home(slots_[j].key);
      bool between = i <= j ? (i < home && home <= j) : (i < home || home <= j);
      if (between) continue;
      slots_[i] = slots_[j];
      i = j;
    }
    slots_[i].key = 0;
    --size_;
  }

  size_t Size() const { return size_; }

 private:
  struct Slot {
    uint64_t key = 0;
    V value{};
  };
  size_t Mask() const { return slots_.size() - 1; }
  size_t Home(uint64_t key) const {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdull;
    key ^= key >> 33;
    return static_cast<size_t>(key) & Mask();
  }
  void Grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.resize(old.size() * 2);
    size_ = 0;
    for (const Slot& s : old) {
      if (s.key != 0) Insert(s.key) = s.value;
    }
  }

  std::vector<Slot> slots_;  // a power of two long, at most half full
  size_t size_ = 0;
};

}  // namespace bt::physics
