#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

namespace bt {

class Object;
class Component;

// Every live object and component owns one slot; a handle names a slot and the
// generation it was made for. Removing the target bumps the generation, so every
// handle to it reads empty from then on: "unset or removed" is one test.
class HandleSlots {
 public:
  static uint32_t Acquire(void* target);
  static void Release(uint32_t index);
  static void* Lookup(uint32_t index, uint32_t generation) {
    if (index == 0 || index >= slots_.size()) return nullptr;
    const Slot& s = slots_[index];
    return s.generation == generation ? s.target : nullptr;
  }
  static uint32_t Generation(uint32_t index) { return slots_[index].generation; }

 private:
  struct Slot {
    void* target = nullptr;
    uint32_t generation = 1;
  };
  static std::vector<Slot> slots_;  // slot 0 is "none"
  static std::vector<uint32_t> free_;
};

// The untyped part of a handle; reflection and copying treat every handle alike.
struct RefBase {
  uint32_t index = 0;
  uint32_t generation = 0;

  void* Raw() const { return HandleSlots::Lookup(index, generation); }
  void Reset() { index = generation = 0; }
  friend bool operator==(const RefBase& a, const RefBase& b) { return a.Raw() == b.Raw(); }
};

// A non-owning handle to a scene object or a component. Reads as empty (false,
// Get() == nullptr) once the target has been removed.
template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Assign(target); }
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) {
    Assign(other.Get());
  }

  T* Get() const {
    void* raw = Raw();
    if (!raw) return nullptr;
    if constexpr (std::is_same_v<T, Object>) {
      return static_cast<Object*>(raw);
    } else {
      return static_cast<T*>(static_cast<Component*>(raw));
    }
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  void Assign(T* target);
};

}  // namespace bt
