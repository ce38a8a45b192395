// The weapon box's moves between the three guns, written once over two tables:
// the guns, and the moves in the order they are tried each frame.

#include "game/player/WeaponSelection.h"

#include "engine/ui/RawImage.h"
#include "game/player/GUIControls.h"
#include "game/state/SaveGameScript.h"
#include "game/weapons/GunScript.h"

namespace bt {

namespace {

enum Weapon { kPistol, kAK, kM4 };

// A gun as the weapon box sees it: its picture, its flag here, and the guns'
// arm and put-in-hand requests for it.
struct Gun {
  Texture GUIControls::*texture;
  bool WeaponSelection::*shown;
  bool* armed;
  bool* start;
};
const Gun kGuns[] = {
    {&GUIControls::PistolTexture, &WeaponSelection::WithPistol, &GunScript::PistolArmed,
     &GunScript::StartPistol},
    {&GUIControls::AKTexture, &WeaponSelection::WithAK, &GunScript::AKArmed, &GunScript::StartAK},
    {&GUIControls::M4Texture, &WeaponSelection::WithM4, &GunScript::M4Armed, &GunScript::StartM4},
};

bool HasAK() {
  return SaveGameScript::BoughtGun2 || SaveGameScript::OwnGun2;
}
bool HasM4() {
  return SaveGameScript::BoughtGun3 || SaveGameScript::OwnGun3;
}

// A move shows `to` and arms it when `from` holds and the move is asked for. A
// move with a request is asked for by the switch-weapon press or by that
// request (a purchase's "put it in hand") and uses both up; the move back from
// empty has none and is always asked for. Tried in this order, each on what the
// one before left, so one press moves at most one place.
struct Move {
  bool (*from)(const WeaponSelection&);
  Weapon to;
  bool* request;
};
const Move kMoves[] = {
    // Back from empty.
    {[](const WeaponSelection&) { return GUIControls::WithNoWeapon; }, kPistol, nullptr},
    // Pistol to AK.
    {[](const WeaponSelection& w) { return HasAK() && w.WithPistol; }, kAK,
     &SaveGameScript::ShowGun2},
    // To the M4: from the AK, or from the pistol when no AK was bought.
    {[](const WeaponSelection& w) {
       return HasM4() && (w.WithAK || (w.WithPistol && !SaveGameScript::BoughtGun2));
     },
     kM4, &SaveGameScript::ShowGun3},
    // Back to the pistol: from the M4, from the AK when no M4 is owned, or asked for.
    {[](const WeaponSelection& w) {
       return w.WithM4 || (w.WithAK && !SaveGameScript::OwnGun3) || SaveGameScript::ShowGun1;
     },
     kPistol, &SaveGameScript::ShowGun1},
};

void Show(WeaponSelection& selection, const GUIControls& hud, Weapon weapon) {
  hud.WeaponBox->texture = hud.*kGuns[weapon].texture;
  for (const Gun& gun : kGuns) selection.*gun.shown = &gun == &kGuns[weapon];
}

}  // namespace

void WeaponSelection::ShowPistol(const GUIControls& hud) {
  Show(*this, hud, kPistol);
}

void WeaponSelection::Update(const GUIControls& hud) {
  for (const Move& move : kMoves) {
    const bool asked = !move.request || SwitchWeaponClicked || *move.request;
    if (!move.from(*this) || !asked) continue;
    Show(*this, hud, move.to);
    GUIControls::WithNoWeapon = false;
    *kGuns[move.to].armed = true;
    *kGuns[move.to].start = true;
    if (move.request) {
      SwitchWeaponClicked = false;
      *move.request = false;
    }
  }
  // Every gun out of cartridges and spare clips: the empty pistol, and no gun in
  // hand until one has ammunition again.
  const int counts[] = {GunScript::PistolAmmoCount, GunScript::PistolClipCount,
                        GunScript::AKAmmoCount,     GunScript::AKClipCount,
                        GunScript::M4AmmoCount,     GunScript::M4ClipCount};
  bool allEmpty = true;
  for (int count : counts) allEmpty = allEmpty && count < 1;
  if (allEmpty) {
    Show(*this, hud, kPistol);
    GUIControls::WithNoWeapon = true;
    SwitchWeaponClicked = false;
    for (const Gun& gun : kGuns) *gun.start = false;
  }
}

void WeaponSelection::ResetAnimator() const {
  for (const Gun& gun : kGuns) {
    if (this->*gun.shown) *gun.start = true;
  }
}

}  // namespace bt
