#include "game/state/PurchaseDialogs.h"

#include "engine/core/Runtime.h"
#include "engine/store/Prefs.h"
#include "game/player/GUIControls.h"
#include "game/state/Counts.h"
#include "game/state/Goods.h"
#include "game/state/SaveGameScript.h"
#include "game/weapons/GunScript.h"

namespace bt {
namespace {

using Script = SaveGameScript;
using Which = PurchaseDialogs::Which;

constexpr char kBoughtCarLine[] = "You bought this car.\nYou can now find it outside";
constexpr char kBoughtWeaponLine[] = "Weapon bought.";

// The ammunition has no area and no question of its own: a dry weapon asks for
// its dialog, and its buttons answer whenever they are pressed.
struct AmmoForSale {
  const char* area;
  int price;  // dollars
  const char* question;
  bool* inArea;
};
constexpr AmmoForSale kAmmunition[] = {{nullptr, 5000, nullptr, nullptr}};

// What sets the four dialogs apart; everything below works the same for all of them.
struct Dialog {
  Ref<Object> Script::*panel;
  Ref<Label> Script::*question;  // null: the wording is fixed in the scene
  Ref<Button> Script::*yes;      // its caption is a child label
  bool* request;                 // the dialog is asked for
  // The building dialog shares its areas with the save dialog: an owned building
  // offers the save instead and is not the purchase's to answer; a purchase hands
  // over to the save with the game still held; No leaves no building area set.
  bool* saveRequest;
  void (*onOpen)();        // what else opening it does
  void (*onAnswer)();      // what else either answer does
  const char* boughtLine;  // shown on the purchase line after a purchase
  const char* countKey;    // stored count of purchases
};
// Indexed by Which.
constexpr Dialog kDialogs[PurchaseDialogs::kCount] = {
    {&Script::BuyBuilding, &Script::BuyBuildingText, &Script::BuyBuildingYes, &Script::ShowBuyHouse,
     &Script::ShowSaveGame, nullptr, nullptr, nullptr, nullptr},
    {&Script::BuyCar, &Script::BuyCarText, &Script::BuyCarYes, &Script::ShowBuyCar, nullptr,
     nullptr, nullptr, kBoughtCarLine, "TotalCars"},
    {&Script::BuyWeapon, &Script::BuyWeaponText, &Script::BuyWeaponYes, &Script::ShowBuyGun,
     nullptr, nullptr, nullptr, kBoughtWeaponLine, "TotalGuns"},
    {&Script::BuyAmmo, nullptr, &Script::BuyAmmoYes, &Script::ShowBuyAmmo, nullptr,
     // The dialog takes the fire press that opened it: a finger still down on the
     // fire button would open it again the moment it is answered.
     [] { GUIControls::GunClicked = false; },
     // Answered, it ends the ammunition video: the next video pays money again.
     [] { GunScript::AmmoWatchVideo = false; }, nullptr, nullptr},
};
constexpr Which kAll[] = {Which::kBuilding, Which::kCar, Which::kWeapon, Which::kAmmo};
constexpr Which kAreaDialogs[] = {Which::kBuilding, Which::kCar, Which::kWeapon};
// A dry weapon's ammunition dialog opens before the others.
constexpr Which kOpenOrder[] = {Which::kAmmo, Which::kBuilding, Which::kCar, Which::kWeapon};

// Runs f on the rows of what the dialog sells.
template <class F>
void WithRows(Which which, F&& f) {
  switch (which) {
    case Which::kBuilding:
      return f(kBuildings);
    case Which::kCar:
      return f(kCars);
    case Which::kWeapon:
      return f(kWeapons);
    case Which::kAmmo:
      return f(kAmmunition);
  }
}

// Yes refuses an item that is sold out: an owned building, a car owned at scene
// start. A weapon can be bought again, each time with its ammunition.
bool SoldOut(const Building& b) {
  return *b.own;
}
bool SoldOut(const CarForSale& c) {
  return *c.own;
}
bool SoldOut(const WeaponForSale&) {
  return false;
}
bool SoldOut(const AmmoForSale&) {
  return false;
}

// What the money buys.
void Deliver(Script&, const Building& b) {
  *b.own = true;
}
void Deliver(Script& s, const CarForSale& c) {
  *c.bought = true;
  SetActiveIfThere(s.*c.marker, false);
  // A car bought before and wrecked since is gone: the purchase goes through
  // all the same, with nothing to show.
  SetActiveIfThere(s.*c.car, true);
}
void Deliver(Script&, const WeaponForSale& w) {
  *w.bought = true;
  *w.show = true;
  *w.ammo = AddCapped(*w.ammo, w.ammoGain);
  *w.clips = AddCapped(*w.clips, 1);
}
void Deliver(Script&, const AmmoForSale&) {
  RefillAmmunition();
}

// A button answers for the items whose area was entered while the dialog is asked
// for (every one of them; in practice one).
template <class Row>
bool Answers(const Dialog& d, const Row& row, bool yes) {
  if (!row.inArea) return true;
  if (!*row.inArea || !*d.request) return false;
  return !((yes || d.saveRequest) && SoldOut(row));
}

void SetText(const Ref<Label>& label, const char* text) {
  if (Label* l = label.Get(); l && l->text != text) l->text = text;
}

// "Yes" when the money covers the price, else "Get Coins" (the video offer).
void SetYesLabel(const Ref<Label>& label, int price) {
  SetText(label, GUIControls::TotalCoins >= price ? "Yes" : "Get Coins");
}

// The caption among the children of a Yes button.
Label* CaptionOf(const Button& yes) {
  for (Object* child : yes.GetObject().Children()) {
    if (Label* l = child->GetComponent<Label>()) return l;
  }
  return nullptr;
}

}  // namespace

const Ref<Button>* PurchaseDialogs::FindCaptions(const SaveGameScript& script) {
  for (Which which : kAll) {
    const Ref<Button>& yes = script.*kDialogs[which].yes;
    Label* label = yes ? CaptionOf(*yes) : nullptr;
    if (!label) return &yes;
    captions_[which] = label;
  }
  return nullptr;
}

void PurchaseDialogs::OnSceneStart(SaveGameScript& script) {
  script.BoughtCarText->SetEnabled(false);
  script.BoughtCarText->text = kBoughtCarLine;
  for (Which which : kAreaDialogs) {
    *kDialogs[which].request = false;
    WithRows(which, [](const auto& rows) { ClearAreas(rows); });
  }
}

bool PurchaseDialogs::OnAreaEntered(SaveGameScript& script, const std::string& name) {
  for (Which which : kAreaDialogs) {
    const Dialog& d = kDialogs[which];
    bool entered = false;
    WithRows(which, [&](const auto& rows) {
      for (const auto& row : rows) {
        if (!row.area || name != row.area) continue;
        // Its flag set, the other flags of the same kind cleared.
        for (const auto& other : rows) *other.inArea = &other == &row;
        (script.*d.question)->text = row.question;
        if (d.saveRequest && SoldOut(row)) {
          *d.saveRequest = true;
          *d.request = false;
        } else {
          SetYesLabel(captions_[which], row.price);
          *d.request = true;
          if (d.saveRequest) *d.saveRequest = false;
        }
        entered = true;
        return;
      }
    });
    if (entered) return true;
  }
  return false;
}

void PurchaseDialogs::FollowMoney() {
  for (Which which : kAll) {
    const Dialog& d = kDialogs[which];
    WithRows(which, [&](const auto& rows) {
      for (const auto& row : rows) {
        if (row.inArea ? *row.inArea : *d.request) SetYesLabel(captions_[which], row.price);
      }
    });
  }
}

void PurchaseDialogs::OpenRequested(SaveGameScript& script) {
  // A dialog opens after the captions followed the money this frame: its Yes
  // caption is already right.
  for (Which which : kOpenOrder) {
    const Dialog& d = kDialogs[which];
    Object& panel = *(script.*d.panel);
    if (!*d.request || panel.ActiveSelf()) continue;
    panel.SetActive(true);
    script.HoldGame();
    if (d.saveRequest) *d.saveRequest = false;
    if (d.onOpen) d.onOpen();
  }
}

void PurchaseDialogs::Answer(SaveGameScript& script, Which which, bool yes) {
  const Dialog& d = kDialogs[which];
  Prefs& prefs = script.Rt().Service<Prefs>();
  WithRows(which, [&](const auto& rows) {
    for (const auto& row : rows) {
      if (!Answers(d, row, yes)) continue;
      if (yes && GUIControls::TotalCoins < row.price) {
        // The dialog stays open; the HUD offers a video.
        GUIControls::ShowWatchVideo = true;
        continue;
      }
      (script.*d.panel)->SetActive(false);
      *d.request = false;
      if (d.onAnswer) d.onAnswer();
      if (d.saveRequest && !yes) ClearAreas(rows);
      if (d.saveRequest && yes) {
        // The save dialog opens next frame; the game stays held until it is answered.
        *d.saveRequest = true;
      } else {
        script.ResumeGame();
      }
      // No closes the dialog and nothing more: what was paid for stays bought.
      if (!yes) continue;
      Deliver(script, row);
      if (d.boughtLine) {
        SaveGameScript::StartBoughtCarTextTimer = true;
        script.BoughtCarText->text = d.boughtLine;
      }
      GUIControls::TotalCoins -= row.price;
      if (d.countKey) CountOneMore(prefs, d.countKey);
    }
  });
}

}  // namespace bt
