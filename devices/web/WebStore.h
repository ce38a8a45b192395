#pragma once

#include <string>

#include "engine/store/StoreBackend.h"

namespace bt {

// The saved progress in the browser's IndexedDB (database "blocktown", one
// record a key). The page reads every record before the game starts (see
// page/store.js); each frame's changes go in one IndexedDB transaction, which is
// all or nothing, so a tab closed or killed mid-write keeps the frame before.
// Where the browser refuses storage (some private modes, or no IndexedDB at
// all, as under node) Write fails and says why, and the game plays on unsaved.
class WebStore : public StoreBackend {
 public:
  bool Load(StoreValues& out) override;
  bool Write(const StoreChanges& changes) override;
  std::string LastError() const override { return error_; }

 private:
  std::string error_;
};

}  // namespace bt
