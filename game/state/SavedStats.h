#pragma once

namespace bt {

class SaveGameScript;

// The saved progress of SaveGameScript: brought into play when the city starts,
// written back by the save dialog and the missions. The script owns it and hands
// itself to every step.
class SavedStats {
 public:
  // Scene start: the start and exit points, the stored flags, the cars owned, the
  // building last saved in, and then the money and ammunition loaded, kept or granted.
  void StartPlay(SaveGameScript& script);
  // Writes the progress keys: ammunition, owned buildings, bought cars and
  // weapons, and the current mission (never the money or the start building).
  void Save(SaveGameScript& script);
  // Opens the save dialog when it is asked for and not open yet.
  void OpenRequested(SaveGameScript& script);
  // A press of the save dialog's Yes or No button.
  void Answer(SaveGameScript& script, bool yes);
};

}  // namespace bt
