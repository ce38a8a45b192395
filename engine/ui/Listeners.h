#pragma once

#include <functional>
#include <vector>

namespace bt {

// Handlers the game binds to a widget at run time. A copied widget starts with
// none: the copy's owner binds its own.
template <class... Args>
class ListenerList {
 public:
  ListenerList() = default;
  ListenerList(const ListenerList&) {}
  ListenerList& operator=(const ListenerList&) { return *this; }

  void Add(std::function<void(Args...)> listener) { list_.push_back(std::move(listener)); }
  void Clear() { list_.clear(); }
  int Count() const { return static_cast<int>(list_.size()); }
  // On a copy of the list: a handler may bind or unbind handlers.
  void Invoke(Args... args) const {
    std::vector<std::function<void(Args...)>> calls = list_;
    for (auto& f : calls) f(args...);
  }

 private:
  std::vector<std::function<void(Args...)>> list_;
};

}  // namespace bt
