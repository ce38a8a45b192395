#pragma once

#include <string>

#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace bt {

class SaveGameScript;

// The four purchase dialogs of SaveGameScript (building, car, weapon,
// ammunition): the areas that ask for them, their Yes captions, opening them and
// their answers. The script owns it and hands itself to every step.
class PurchaseDialogs {
 public:
  enum Which { kBuilding, kCar, kWeapon, kAmmo };
  static constexpr int kCount = 4;

  // Finds the caption among the children of every Yes button. Returns the Yes
  // button that lacks one (perhaps unset itself), or null when all were found.
  const Ref<Button>* FindCaptions(const SaveGameScript& script);
  // Scene start: the purchase line hidden, no dialog asked for, no area entered.
  // A dry weapon's ammunition request stays.
  void OnSceneStart(SaveGameScript& script);
  // The trigger step for a purchase area; false when the name is none of them.
  bool OnAreaEntered(SaveGameScript& script, const std::string& name);
  // The Yes captions follow the money (a finished video may have paid).
  void FollowMoney();
  // Opens the dialogs asked for that are not open yet.
  void OpenRequested(SaveGameScript& script);
  // A press of the dialog's Yes or No button.
  void Answer(SaveGameScript& script, Which which, bool yes);

 private:
  Ref<Label> captions_[kCount];  // indexed by Which
};

}  // namespace bt
