#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/store/StoreBackend.h"

namespace bt {

// A store backend that keeps its "file" in memory. Several MemoryStores on one State act
// like several runs of the game on one data directory; the failure switches let tests
// play an unreadable or unwritable store.
class MemoryStore : public StoreBackend {
 public:
  struct State {
    StoreValues saved;
    bool failLoad = false;
    bool failWrite = false;
    int loadCalls = 0;
    int writeCalls = 0;
    std::vector<StoreChanges> writes;  // batches that were applied, in order
  };

  explicit MemoryStore(std::shared_ptr<State> state) : state_(std::move(state)) {}

  bool Load(StoreValues& out) override;
  bool Write(const StoreChanges& changes) override;
  std::string LastError() const override { return error_; }

 private:
  std::shared_ptr<State> state_;
  std::string error_;
};

}  // namespace bt
