/*
 * Hands out handle slots, reusing the last one released before growing the table.
 */
#include "engine/core/Handle.h"

namespace bt {

std::vector<HandleSlots::Slot> HandleSlots::slots_(1);
std::vector<uint32_t> HandleSlots::free_;

uint32_t HandleSlots::Acquire(void* target) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  slots_[index].target = target;
  return index;
}

void HandleSlots::Release(uint32_t index) {
  Slot& s = slots_[index];
  s.target = nullptr;
  // Old handles stay empty even when the slot gets a new target.
  ++s.generation;
  free_.push_back(index);
}

}  // namespace bt
