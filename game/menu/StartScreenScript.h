#pragma once

#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScreenPicture.h"

namespace bt {

class AudioSource;

// The start screen: Play, the reset of the saved progress behind a confirmation,
// and the privacy-policy page.
class StartScreenScript : public Component {
 public:
  static constexpr const char* kTypeName = "StartScreenScript";

  // --- settings, wired by the scene ---
  Ref<ScreenPicture> PlayButton;  // a tap on it loads the city
  Ref<ScreenPicture> ResetStats;  // a tap on it asks whether to erase the saved progress
  Ref<Object> LoadingScreen;      // shown once Play is tapped
  Ref<Button> PrivacyPolicy;      // opens the privacy-policy page; hidden once Play is tapped
  Ref<Object> GUIObject;          // carries the audio source of the click
  AudioClip ClickSound;           // once for every tap and press taken
  Ref<Object> ResetStatsGO;       // the reset confirmation
  Ref<Button> ResetStatsYes;
  Ref<Button> ResetStatsNo;
  Ref<Object> PrivacyPolicyMessage;  // shown while the page could not be opened
  Ref<Label> PrivacyPolicyText;      // what it says, with the page's address

  // --- steps ---
  void OnSceneStart() override;
  // Taps on the Play and reset pictures.
  void OnFrame() override;

  // Buttons, bound at scene start.
  void OnShowPrivacyPolicyClick();
  void OnResetStatsYesClick();
  void OnResetStatsNoClick();

 private:
  void PlayClick();
  void SayUnopened(const std::string& url);
  Ref<AudioSource> click_;   // the audio source on GUIObject
  float unopenedShown_ = 0;  // seconds the privacy message stays up
};

}  // namespace bt
