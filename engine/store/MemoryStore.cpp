/*
 * Plays a store on a shared State; each call is counted before its failure switch is looked at, so
 * refused calls count too.
 */
#include "engine/store/MemoryStore.h"

namespace bt {

bool MemoryStore::Load(StoreValues& out) {
  ++state_->loadCalls;
  if (state_->failLoad) {
    error_ = "memory store: reading is switched off";
    return false;
  }
  out = state_->saved;
  return true;
}

bool MemoryStore::Write(const StoreChanges& changes) {
  ++state_->writeCalls;
  if (state_->failWrite) {
    error_ = "memory store: writing is switched off";
    return false;
  }
  // Erasing comes first, or it would wipe the batch's own values.
  if (changes.eraseAll) state_->saved.clear();
  for (const auto& [key, value] : changes.values) state_->saved[key] = value;
  state_->writes.push_back(changes);
  return true;
}

}  // namespace bt
