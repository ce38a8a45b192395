#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bt::crash {

// What the crash test makes the game save, and what a store may hold after a kill.
//
// Every save k is told apart from every other by its values: money 100 × k, the
// start building, the building, car and weapon owned (one of each, all three
// turning with k) and the six ammunition counts all follow from k, so a store that
// holds pieces of two saves is caught. Between two saves the camera slider and the
// graphics panel each change once, to values that also follow from k.

// One change the script makes, in order: save k, then the slider, then the graphics level.
enum class ChangeKind { Save, Slider, Graphics };
struct Change {
  ChangeKind kind;
  int save;  // k
};

// The values of save k.
int SaveMoney(int k);
int SaveBuilding(int k);  // 1..5: saved in, and the one building owned
int SaveCar(int k);       // 1..3: the one car owned
int SaveWeapon(int k);    // 1..3: the one weapon owned
// The store's int keys of save k and their values (every key the save dialog writes,
// but the current mission, which the test leaves alone).
std::map<std::string, int> SaveValues(int k);
// The slider value and graphics level the changes after save k write.
float SliderValue(int k);
int GraphicsLevel(int k);

// A row of the store: its kind column (0 int, 1 float) and value.
struct StoreRow {
  int kind = 0;
  int64_t intValue = 0;
  double floatValue = 0;
};
using StoreRows = std::map<std::string, StoreRow>;

// What a store holds of what the test writes.
struct Held {
  std::optional<int> save;  // none: no save yet (a fresh start)
  float slider = 0;         // 0: never written
  int graphics = 0;
};
bool SameHeld(const Held& a, const Held& b);
std::string Describe(const Held& held);

// Reads the rows as one complete save (or none) with its settings. False, with the
// key that does not fit, when the rows are not one whole save.
bool ReadHeld(const StoreRows& rows, Held& held, std::string& why);

// The changes of one run of the game: saves first+1 .. first+count.
std::vector<Change> RunChanges(int first, int count);
// The script that makes them, in the city: each save through the save dialog of the
// owned building it names, the slider in the pause menu, the level in the graphics
// panel. Each change is followed by a line that says it was committed:
//   save    "ok prefs.int:TotalCoins == <money>"
//   slider  "prefs.float:CameraSlider = <value>"
//   level   "prefs.int:GraphicsQuality = <level>"
// and each save is announced, with its dialog open, two frames before its commit by
// "ok active:SaveGame == true".
std::string RunScript(int first, int count);

// The changes a line confirms: the next change when the line confirms it, an error
// when it confirms another one.
enum class LineMeaning { Other, SaveAnnounced, Confirmed, OutOfOrder };
LineMeaning ReadLine(const std::string& line, const std::vector<Change>& changes, size_t confirmed);

// What the store may hold after `applied` of the changes: start, with the changes
// 0..applied-1 applied. A run killed after `confirmed` confirmations may hold the
// state after `confirmed` changes, or one more: the change whose commit was done
// and whose line was not yet written.
Held Apply(Held start, const std::vector<Change>& changes, size_t applied);

}  // namespace bt::crash
