/*
 * Maps layer names to bit numbers, claiming the first empty entry for an unknown name.
 */
#include "engine/core/Layers.h"

namespace bt {

int Layers::Find(std::string_view name) {
  for (int i = 0; i < kCount; ++i) {
    // An empty name would otherwise match the first unused entry.
    if (names_[i] == name && (i == 0 || !names_[i].empty())) return i;
  }
  return -1;
}

int Layers::Index(std::string_view name) {
  if (name.empty()) return -1;
  int found = Find(name);
  if (found >= 0) return found;
  for (int i = 1; i < kCount; ++i) {
    if (names_[i].empty()) {
      names_[i] = std::string(name);
      return i;
    }
  }
  return -1;
}

const std::string& Layers::Name(int index) {
  static const std::string none;
  if (index < 0 || index >= kCount) return none;
  return names_[index];
}

// Unknown names are added on the way; layers 0 and 3 give 1 | 8 = 9.
uint32_t Layers::Mask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (std::string_view n : names) {
    int i = Index(n);
    if (i >= 0) mask |= 1u << i;
  }
  return mask;
}

}  // namespace bt
