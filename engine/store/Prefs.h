#pragma once

#include <memory>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/StoreBackend.h"

namespace bt {

// Commits between two attempts while the store cannot be read or written: about three
// seconds of frames, so a broken store costs nothing per frame.
inline constexpr int kPrefsRetryFrames = 180;
// Commits from one "not being saved" message to the next at the least: about a minute.
inline constexpr int kPrefsReportFrames = 3600;

// The game's persistent key-value store. Reads and writes go to memory at once; the
// changes of a frame reach the backend together at CommitFrame, as one transaction.
//
// Int and float keys share one namespace: writing a key replaces its value and its kind.
// Reading a key of the other kind converts the value: an int reads as the nearest float,
// a float reads as an int truncated toward zero (clamped to the int range, NaN reads 0).
// A key never written reads 0 / 0.0f.
//
// The store never fails for the game. When the backend cannot be read or written the
// game plays on with the values in memory and the backend is tried again every
// kPrefsRetryFrames commits; nothing changed meanwhile is lost. The player is told that
// progress is not being saved at the first failure, and again at the first failure of
// each later save (changes made since the last such message), never at every retry and
// never twice within kPrefsReportFrames commits (a later save is then told once that
// minute is over).
// The first write that works again carries every value, so a store that was replaced
// meanwhile (moved aside, made anew) holds all of the progress. A store that could not
// be read when the run began, and that turns out to hold saved values the run has
// written over meanwhile, is never written by that run (unless everything is erased):
// the run's values were made without that progress and would take it away.
class Prefs {
 public:
  // A null backend keeps everything in memory only.
  Prefs(Log& log, std::unique_ptr<StoreBackend> backend);
  // Makes one last attempt to write changes that were not committed yet.
  ~Prefs();
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  int GetInt(const std::string& key) const;
  float GetFloat(const std::string& key) const;
  void SetInt(const std::string& key, int v);
  void SetFloat(const std::string& key, float v);
  void DeleteAll();
  bool HasKey(const std::string& key) const;
  // The key holds an int as the game writes one.
  bool HoldsInt(const std::string& key) const;
  // The key holds a value the game never writes (text, a blob, nothing, a row of a kind
  // it does not know); it reads as the nearest number and is never written back.
  bool HoldsForeign(const std::string& key) const;
  // Called by the runtime at the end of every frame and on exit.
  void CommitFrame();

 private:
  void Set(const std::string& key, const StoreValue& value);
  bool HasPending() const { return eraseAllPending_ || !changed_.empty(); }
  void Sync();
  void SyncFailed();
  // A key written by this run holds another value in `saved`.
  bool WouldOverwrite(const StoreValues& saved) const;

  Log& log_;
  std::unique_ptr<StoreBackend> backend_;
  StoreValues values_;
  // Keys written since the backend last took a batch, and whether an erase-all is owed.
  std::set<std::string> changed_;
  bool eraseAllPending_ = false;
  bool loaded_ = false;
  bool failing_ = false;
  // The store was read only after this run had written without it: it is left as it
  // is (see Sync).
  bool keepSaved_ = false;
  // Changes (or the start) that no failure message has covered yet.
  bool unreported_ = true;
  int retryIn_ = 0;
  int framesSinceReport_ = kPrefsReportFrames;
};

}  // namespace bt
