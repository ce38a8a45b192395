#include "game/shops/AdsScript.h"

#include "engine/core/Runtime.h"
#include "engine/services/AppConfig.h"
#include "engine/store/Prefs.h"
#include "game/player/GUIControls.h"
#include "game/state/Counts.h"
#include "game/weapons/GunScript.h"

namespace bt {

void AdsScript::OnCreate() {
  // The watch-video prompt calls this component through the shared reference; if several are
  // created, the last one holds it.
  RewardedVideo = Ref<AdsScript>(this);
}

void AdsScript::OnSceneStart() {
  const AppConfig* config = Rt().FindService<AppConfig>();
  AppConfig defaults;
  Rt().Service<AdService>().Initialize(config ? config->adsGameId : defaults.adsGameId, true);
  CanShowAd = true;
  StartAdTimer = false;
}

void AdsScript::OnFrame() {
  const float dt = Rt().time.deltaTime;
  if (StartTextTimer) AdsTextTimer -= dt;
  if (AdsTextTimer <= 0) {
    if (AdsText) AdsText->SetEnabled(false);
    StartTextTimer = false;
  }
  if (StartAdTimer) AdTimer -= dt;
  if (AdTimer <= 0) {
    CanShowAd = true;
    AdTimer = 60;
    StartAdTimer = false;
  }
  // After ShowAd starts the countdown at 60, a frame of 0.02 s leaves 59.98 and blocks further
  // adverts. The block outlasts the final second, because only the branch for zero or below lifts
  // it.
  if (AdTimer >= 1 && StartAdTimer) CanShowAd = false;
}

void AdsScript::ShowRewardedAd() {
  AdService& ads = Rt().Service<AdService>();
  // Said as a failed video is, so the player's Yes is answered (with adverts
  // switched off there never is one).
  if (!ads.IsReady(kRewardedVideoPlacement)) {
    HandleShowResult(AdResult::Failed);
    return;
  }
  // The result may come after the city was reloaded or left: asked in this
  // component's name, a late result reaches nothing that is gone.
  ads.Show(kRewardedVideoPlacement, *this, [this](AdResult result) { HandleShowResult(result); });
  CountOneMore(Rt().Service<Prefs>(), "TotalAds");
  ShowRewardedVideo = true;
}

void AdsScript::ShowMessage(const char* text) {
  if (AdsText) {
    AdsText->SetEnabled(true);
    AdsText->text = text;
  }
  AdsTextTimer = 1.5f;
  StartTextTimer = true;
}

void AdsScript::HandleShowResult(AdResult result) {
  switch (result) {
    case AdResult::Failed:
      ShowMessage("No ads available.\nTry again later.");
      Rt().time.timeScale = 1;
      ShowRewardedVideo = false;
      return;
    case AdResult::Skipped:
      if (!ShowRewardedVideo) return;
      ShowMessage("Don't skip the ad\nto earn the coins.");
      Rt().time.timeScale = 1;
      ShowRewardedVideo = false;
      return;
    case AdResult::Finished:
      if (!ShowRewardedVideo) return;
      if (!GunScript::AmmoWatchVideo) {
        // The time scale stays: a purchase dialog that asked for the video is
        // still open and can now be answered.
        GUIControls::TotalCoins = AddCapped(GUIControls::TotalCoins, 5000);
        ShowMessage("+$5000");
        ShowRewardedVideo = false;
        return;
      }
      RefillAmmunition();
      GunScript::AmmoWatchVideo = false;
      Rt().time.timeScale = 1;
      // The game runs again: the prompt that asked for the video goes.
      GUIControls::HideWatchVideo = true;
      return;
  }
}

void AdsScript::ShowAd() {
  AdService& ads = Rt().Service<AdService>();
  if (ads.IsReady() && CanShowAd) {
    ads.Show("", nullptr);
    StartAdTimer = true;
  }
}

}  // namespace bt
