#include "engine/store/Prefs.h"

#include <climits>
#include <cmath>
#include <utility>

namespace bt {

namespace {

int FloatToInt(float f) {
  if (std::isnan(f)) return 0;
  if (f >= 2147483648.0f) return INT_MAX;
  if (f <= -2147483648.0f) return INT_MIN;
  return static_cast<int>(f);
}

bool SameValue(const StoreValue& a, const StoreValue& b) {
  if (a.kind != b.kind || a.foreign != b.foreign) return false;
  return a.kind == StoreKind::Int ? a.intValue == b.intValue : a.floatValue == b.floatValue;
}

}  // namespace

Prefs::Prefs(Log& log, std::unique_ptr<StoreBackend> backend)
    : log_(log), backend_(std::move(backend)) {
  if (!backend_) return;
  if (backend_->Load(values_)) {
    loaded_ = true;
  } else {
    values_.clear();
    SyncFailed();
  }
}

Prefs::~Prefs() {
  if (backend_ && HasPending()) Sync();
}

int Prefs::GetInt(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return 0;
  const StoreValue& v = it->second;
  return v.kind == StoreKind::Int ? v.intValue : FloatToInt(v.floatValue);
}

float Prefs::GetFloat(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return 0.0f;
  const StoreValue& v = it->second;
  return v.kind == StoreKind::Float ? v.floatValue : static_cast<float>(v.intValue);
}

void Prefs::SetInt(const std::string& key, int v) {
  Set(key, {StoreKind::Int, v, 0.0f});
}

void Prefs::SetFloat(const std::string& key, float v) {
  Set(key, {StoreKind::Float, 0, v});
}

void Prefs::Set(const std::string& key, const StoreValue& value) {
  auto [it, inserted] = values_.try_emplace(key, value);
  if (!inserted) {
    // The settings slider writes its value every time it moves; an unchanged value
    // needs no write.
    if (SameValue(it->second, value)) return;
    it->second = value;
  }
  changed_.insert(key);
  unreported_ = true;
}

void Prefs::DeleteAll() {
  values_.clear();
  changed_.clear();
  eraseAllPending_ = true;
  unreported_ = true;
}

bool Prefs::HasKey(const std::string& key) const {
  return values_.count(key) != 0;
}

bool Prefs::HoldsInt(const std::string& key) const {
  auto it = values_.find(key);
  return it != values_.end() && it->second.kind == StoreKind::Int && !it->second.foreign;
}

bool Prefs::HoldsForeign(const std::string& key) const {
  auto it = values_.find(key);
  return it != values_.end() && it->second.foreign;
}

void Prefs::CommitFrame() {
  if (!backend_) {
    changed_.clear();
    eraseAllPending_ = false;
    return;
  }
  if (framesSinceReport_ < kPrefsReportFrames) ++framesSinceReport_;
  // Until the first read succeeds we keep trying, changes or not, so that saved
  // progress shows up once the store can be read.
  if (loaded_ && !HasPending()) return;
  if (failing_ && --retryIn_ > 0) return;
  Sync();
}

void Prefs::Sync() {
  if (keepSaved_) {
    // Only erasing everything makes this run's values the ones to keep.
    if (!eraseAllPending_) return SyncFailed();
    keepSaved_ = false;
  }
  if (!loaded_) {
    StoreValues saved;
    if (!backend_->Load(saved)) return SyncFailed();
    loaded_ = true;
    // What this run wrote while it could not read the store was written by a game that
    // began without the saved progress (a fresh start's zeros for the buildings, the
    // first mission): where it differs from what the store holds, it would take that
    // progress away. So the store keeps it and this run saves nothing; the next start
    // plays it. Otherwise the store's values come in; an erase-all made meanwhile also
    // wipes what the store held, so then nothing of it comes back and the run saves.
    if (!eraseAllPending_ && WouldOverwrite(saved)) {
      keepSaved_ = true;
      unreported_ = true;
      framesSinceReport_ = kPrefsReportFrames;  // news, said at once
      return SyncFailed();
    }
    if (!eraseAllPending_) {
      for (auto& [key, value] : saved) values_.try_emplace(key, value);
    }
  }
  if (HasPending()) {
    StoreChanges batch;
    batch.eraseAll = eraseAllPending_;
    if (failing_) {
      for (const auto& [key, value] : values_) {
        if (!value.foreign) batch.values.emplace(key, value);
      }
    } else {
      for (const std::string& key : changed_) batch.values.emplace(key, values_.at(key));
    }
    if (!backend_->Write(batch)) return SyncFailed();
    changed_.clear();
    eraseAllPending_ = false;
  }
  unreported_ = false;
  if (failing_) {
    failing_ = false;
    log_.Info("Saving works again: progress made meanwhile is saved.");
  }
}

bool Prefs::WouldOverwrite(const StoreValues& saved) const {
  for (const std::string& key : changed_) {
    auto it = saved.find(key);
    if (it != saved.end() && !SameValue(it->second, values_.at(key))) return true;
  }
  return false;
}

void Prefs::SyncFailed() {
  retryIn_ = kPrefsRetryFrames;
  failing_ = true;
  // A player who keeps changing a setting would otherwise hear it every few seconds.
  if (!unreported_ || framesSinceReport_ < kPrefsReportFrames) return;
  unreported_ = false;
  framesSinceReport_ = 0;
  if (keepSaved_) {
    log_.Warning(
        "Progress is not being saved: the saved progress could be read only after this "
        "game had begun without it, and is kept as it is for the next start.");
    return;
  }
  log_.Warning("Progress is not being saved (" + backend_->LastError() +
               "). The game goes on and tries again every few seconds.");
}

}  // namespace bt
