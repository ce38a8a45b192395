#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace bt {

// Named layers (at most kCount, one bit each of a mask). Layer 0 is "Default"; a name
// gets the next free number the first time a scene file or the game names it.
//
// One table for the program, not one per Runtime: a name keeps one number
// wherever it is asked for (the scene loader, the game, the physics queries),
// and a second game in the process that shares the table loses nothing but the
// numbers its own names take.
class Layers {
 public:
  static constexpr int kCount = 32;
  // The layer's number, or -1 when all kCount are taken by other names.
  static int Index(std::string_view name);
  // The layer's number if the name is known, else -1 (nothing is added).
  static int Find(std::string_view name);
  static const std::string& Name(int index);
  static uint32_t Mask(std::initializer_list<std::string_view> names);
  static constexpr uint32_t kAll = 0xffffffffu;

 private:
  static inline std::string names_[kCount] = {"Default"};
};

}  // namespace bt
