#include "game/menu/StartScreenScript.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneErrors.h"
#include "engine/input/Input.h"
#include "engine/services/AppConfig.h"
#include "engine/services/Browser.h"
#include "engine/store/Prefs.h"

namespace bt {
namespace {

constexpr char kCityScene[] = "FreeRoam";
constexpr int kFramesPerSecond = 60;
constexpr float kUnopenedTime = 6;  // seconds the privacy message stays up

}  // namespace

void StartScreenScript::OnSceneStart() {
  click_ = GUIObject->GetComponent<AudioSource>();
  if (!click_) {
    SwitchOffForScene(
        *this, "a GUIObject (" + GUIObject->Path() + ") without an AudioSource for the click");
    return;
  }
  LoadingScreen->SetActive(false);
  PrivacyPolicyMessage->SetActive(false);
  // A handle, so a button that outlives this component calls nothing.
  Ref<StartScreenScript> self(this);
  auto bind = [&self](const Ref<Button>& button, void (StartScreenScript::*handler)()) {
    button->AddListener([self, handler] {
      if (StartScreenScript* s = self.Get()) (s->*handler)();
    });
  };
  bind(PrivacyPolicy, &StartScreenScript::OnShowPrivacyPolicyClick);
  bind(ResetStatsYes, &StartScreenScript::OnResetStatsYesClick);
  bind(ResetStatsNo, &StartScreenScript::OnResetStatsNoClick);
  // For the rest of the run, the city included.
  Rt().time.targetFrameRate = kFramesPerSecond;
}

void StartScreenScript::OnFrame() {
  // A page the system took and then could not show is said as a refused one is.
  if (Browser* browser = Rt().FindService<Browser>()) {
    for (const std::string& url : browser->TakeUnopened()) SayUnopened(url);
  }
  if (unopenedShown_ > 0) {
    unopenedShown_ -= Rt().time.unscaledDeltaTime;
    if (unopenedShown_ <= 0) PrivacyPolicyMessage->SetActive(false);
  }
  const Input& input = Rt().Service<Input>();
  if (!input.PointerWentDown()) return;
  const Vec2 at = input.PointerPosition();
  // Play does not look at the confirmation: it loads the city even while it is open.
  if (PlayButton->HitTest(at)) {
    Rt().LoadScene(kCityScene);
    LoadingScreen->SetActive(true);
    PrivacyPolicy->GetObject().SetActive(false);
    PlayClick();
  }
  if (ResetStats->HitTest(at) && !ResetStatsGO->ActiveSelf()) {
    ResetStatsGO->SetActive(true);
    PlayClick();
  }
}

void StartScreenScript::OnShowPrivacyPolicyClick() {
  const AppConfig* config = Rt().FindService<AppConfig>();
  const std::string url = config ? config->privacyPolicyUrl : AppConfig().privacyPolicyUrl;
  if (!Rt().Service<Browser>().OpenUrl(url)) SayUnopened(url);
  PlayClick();
}

void StartScreenScript::SayUnopened(const std::string& url) {
  Rt().log.Warning("the privacy policy page " + url + " could not be opened");
  PrivacyPolicyText->text = "The privacy policy page could not be opened.\nIts address: " + url;
  PrivacyPolicyMessage->SetActive(true);
  unopenedShown_ = kUnopenedTime;
}

void StartScreenScript::OnResetStatsYesClick() {
  PlayClick();
  if (!ResetStatsGO->ActiveSelf()) return;
  // This clears the whole store, including the CurrentMissionInt that CompleteMissions reads at
  // scene start, so the missions begin again at 1.
  Rt().Service<Prefs>().DeleteAll();
  ResetStatsGO->SetActive(false);
}

void StartScreenScript::OnResetStatsNoClick() {
  PlayClick();
  if (ResetStatsGO->ActiveSelf()) ResetStatsGO->SetActive(false);
}

void StartScreenScript::PlayClick() {
  // The handle is checked at each click, so a source destroyed since the start means silence.
  if (AudioSource* source = click_.Get()) source->PlayOneShot(ClickSound);
}

}  // namespace bt
