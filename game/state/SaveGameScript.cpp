#include "game/state/SaveGameScript.h"

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneErrors.h"
#include "engine/physics/Collider.h"
#include "game/shops/GarageScript.h"
#include "game/shops/GunStoreScript.h"

namespace bt {
namespace {

using Script = SaveGameScript;
using Dialogs = PurchaseDialogs;

// The two message lines: shown for a while, counted down in game time (so not
// while a dialog is open), then hidden with the countdown restored for next time.
struct MessageLine {
  Ref<Label> Script::*label;
  float* secondsLeft;
  bool* running;
  float seconds;
  bool shownWhileRunning;  // the purchase line is shown by its countdown itself
};
const MessageLine kMessageLines[] = {
    {&Script::MessageText, &Script::MessageTime, &Script::StartTextTimer, 1.5f, false},
    {&Script::BoughtCarText, &Script::BoughtCarTextTime, &Script::StartBoughtCarTextTimer, 3.0f,
     true},
};

}  // namespace

void SaveGameScript::HoldGame() {
  Rt().time.timeScale = 0;
  Rt().Service<AudioSystem>().SetListenerPaused(true);
}

void SaveGameScript::ResumeGame() {
  Rt().time.timeScale = 1;
  Rt().Service<AudioSystem>().SetListenerPaused(false);
}

void SaveGameScript::OnSceneStart() {
  // The Yes captions say whether the money suffices; a dialog without one is
  // a mistake in the scene, said once.
  if (const Ref<Button>* missing = purchases_.FindCaptions(*this)) {
    const Ref<Button>& yes = *missing;
    SwitchOffForScene(*this, "a Yes button (" +
                                 (yes ? yes->GetObject().Path() : std::string("unset")) +
                                 ") without a caption label among its children");
    switchedOff_ = true;
    return;
  }

  // The dialog buttons. A handle, so a button that outlives this component
  // calls nothing.
  Ref<SaveGameScript> self(this);
  auto bind = [&self](const Ref<Button>& button, void (SaveGameScript::*handler)()) {
    button->AddListener([self, handler] {
      if (SaveGameScript* s = self.Get()) (s->*handler)();
    });
  };
  bind(BuyBuildingYes, &SaveGameScript::OnBuyBuildingYesClick);
  bind(BuyBuildingNo, &SaveGameScript::OnBuyBuildingNoClick);
  bind(BuyCarYes, &SaveGameScript::OnBuyCarYesClick);
  bind(BuyCarNo, &SaveGameScript::OnBuyCarNoClick);
  bind(BuyWeaponYes, &SaveGameScript::OnBuyWeaponYesClick);
  bind(BuyWeaponNo, &SaveGameScript::OnBuyWeaponNoClick);
  bind(BuyAmmoYes, &SaveGameScript::OnBuyAmmoYesClick);
  bind(BuyAmmoNo, &SaveGameScript::OnBuyAmmoNoClick);
  bind(SaveGameYes, &SaveGameScript::OnSaveGameYesClick);
  bind(SaveGameNo, &SaveGameScript::OnSaveGameNoClick);

  // Message lines hidden, no dialog asked for, normal speed, no area entered; then
  // the saved game brought into play.
  MessageText->SetEnabled(false);
  purchases_.OnSceneStart(*this);
  ShowSaveGame = false;
  Rt().time.timeScale = 1;
  saved_.StartPlay(*this);
}

void SaveGameScript::OnTriggerEnter(Collider& other) {
  // Notifications reach a disabled component too: switched off for a broken
  // scene, it stays out of play.
  if (switchedOff_) return;
  const std::string& name = other.GetObject().Name();
  if (purchases_.OnAreaEntered(*this, name)) return;
  if (name == "GarageExit") {
    PlayerG->SetPosition(GarageExitPositionV3);
    GarageScript::EnteredGarage = false;
  } else if (name == "GunStoreExit") {
    PlayerG->SetPosition(GunStoreExitPositionV3);
    GunStoreScript::EnteredGunStore = false;
  }
}

void SaveGameScript::OnFrame() {
  // The Yes captions follow the money, the message lines count down, and then the
  // dialogs asked for open, the save dialog last.
  purchases_.FollowMoney();
  const float dt = Rt().time.deltaTime;
  for (const MessageLine& m : kMessageLines) {
    if (*m.running) {
      if (m.shownWhileRunning) (this->*m.label)->SetEnabled(true);
      *m.secondsLeft -= dt;
    }
    if (*m.secondsLeft <= 0) {
      (this->*m.label)->SetEnabled(false);
      *m.running = false;
      *m.secondsLeft = m.seconds;
    }
  }
  purchases_.OpenRequested(*this);
  saved_.OpenRequested(*this);
}

void SaveGameScript::SaveGameStats() {
  saved_.Save(*this);
}

void SaveGameScript::OnSaveGameYesClick() {
  saved_.Answer(*this, true);
}
void SaveGameScript::OnSaveGameNoClick() {
  saved_.Answer(*this, false);
}
void SaveGameScript::OnBuyBuildingYesClick() {
  purchases_.Answer(*this, Dialogs::kBuilding, true);
}
void SaveGameScript::OnBuyBuildingNoClick() {
  purchases_.Answer(*this, Dialogs::kBuilding, false);
}
void SaveGameScript::OnBuyCarYesClick() {
  purchases_.Answer(*this, Dialogs::kCar, true);
}
void SaveGameScript::OnBuyCarNoClick() {
  purchases_.Answer(*this, Dialogs::kCar, false);
}
void SaveGameScript::OnBuyWeaponYesClick() {
  purchases_.Answer(*this, Dialogs::kWeapon, true);
}
void SaveGameScript::OnBuyWeaponNoClick() {
  purchases_.Answer(*this, Dialogs::kWeapon, false);
}
void SaveGameScript::OnBuyAmmoYesClick() {
  purchases_.Answer(*this, Dialogs::kAmmo, true);
}
void SaveGameScript::OnBuyAmmoNoClick() {
  purchases_.Answer(*this, Dialogs::kAmmo, false);
}

}  // namespace bt
