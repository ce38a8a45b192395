#pragma once

// Private to engine/physics: the records waiting for one kind of work.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace bt::physics {

// The work lists a record can wait on; its `queued` bits say which it is on.
enum Queue : uint8_t {
  kRebuild = 1 << 0,     // structure changed: made again before the step
  kTeleported = 1 << 1,  // body moved by game code since the last write-back (triggers follow)
  kSped = 1 << 2,        // kinematic body with a speed to take back if it stands still
};

// Each record is on the list at most once; the record's bit for the list makes
// adding it again, or forgetting one that is not there, cost no search.
template <class Record>
class WorkList {
 public:
  explicit WorkList(Queue queue) : queue_(queue) {}

  bool Empty() const { return items_.empty(); }
  static bool On(const Record& r, Queue queue) { return (r.queued & queue) != 0; }
  bool Has(const Record& r) const { return On(r, queue_); }
  std::vector<Record*>& Items() { return items_; }

  void Add(Record& r) {
    if (Has(r)) return;
    r.queued |= queue_;
    items_.push_back(&r);
  }
  void Forget(Record& r) {
    if (!Has(r)) return;
    r.queued &= ~queue_;
    items_.erase(std::remove(items_.begin(), items_.end(), &r), items_.end());
  }
  // Works through the list as it stands, each record off it as its turn comes;
  // the work may queue records again, for the next pass.
  template <class Work>
  void Drain(Work&& work) {
    taken_.clear();
    taken_.swap(items_);
    for (Record* r : taken_) {
      r->queued &= ~queue_;
      work(*r);
    }
  }
  // Takes off the list the records `done` says are done with.
  template <class Done>
  void RemoveIf(Done&& done) {
    std::erase_if(items_, [&](Record* r) {
      if (!done(*r)) return false;
      r->queued &= ~queue_;
      return true;
    });
  }

 private:
  Queue queue_;
  std::vector<Record*> items_;
  std::vector<Record*> taken_;  // the list being worked through, kept for its memory
};

}  // namespace bt::physics
