#pragma once

namespace bt {

class GUIControls;

// The weapon box's choice of weapon: pistol, AK or M4, moved on by the
// switch-weapon button and by purchases, and back to the pistol when every gun
// is empty. Owned by the HUD, whose weapon box and pictures it shows.
class WeaponSelection {
 public:
  // The scene start: the pistol, with no gun asked to arm.
  void ShowPistol(const GUIControls& hud);
  // Once per frame: at most one move along pistol → AK → M4 → pistol, then the
  // all-empty fall-back.
  void Update(const GUIControls& hud);
  // Puts the weapon shown back in hand after a vehicle.
  void ResetAnimator() const;

  bool SwitchWeaponClicked = false;  // a weapon switch waits to be carried out
  // The weapon shown in the weapon box; exactly one is set after the scene start.
  bool WithPistol = false;
  bool WithAK = false;
  bool WithM4 = false;
};

}  // namespace bt
