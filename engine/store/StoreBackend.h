#pragma once

#include <map>
#include <string>

namespace bt {

enum class StoreKind { Int, Float };

// One saved value. The kind says which of the two numbers is meant.
struct StoreValue {
  StoreKind kind = StoreKind::Int;
  int intValue = 0;
  float floatValue = 0.0f;
  // Stored as this game never writes a value (text, a blob, nothing, a row of a kind it
  // does not know): read as the nearest number (0 for a kind it does not know), never
  // written back, so it stays as whoever wrote it left it until the game writes the key.
  bool foreign = false;
};

using StoreValues = std::map<std::string, StoreValue>;

// Everything one frame changed: first erase every key (when asked), then write the values.
struct StoreChanges {
  bool eraseAll = false;
  StoreValues values;
};

// Where the saved progress lives (a file on a desktop). Prefs keeps every value in memory
// and only hands the backend whole frames of changes, so a backend never sees half a save.
class StoreBackend {
 public:
  virtual ~StoreBackend() = default;

  // Reads every saved value into `out`. False when the store cannot be read right now;
  // Prefs plays on without it and asks again later.
  virtual bool Load(StoreValues& out) = 0;
  // Applies the changes as one transaction: all or nothing. Only called after a Load
  // succeeded. False when nothing was applied; Prefs keeps the changes and tries again.
  virtual bool Write(const StoreChanges& changes) = 0;
  // Why the last Load or Write failed, naming the file; used in the player's message.
  virtual std::string LastError() const = 0;
};

}  // namespace bt
