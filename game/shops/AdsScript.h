#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/services/Ads.h"
#include "engine/ui/Label.h"

namespace bt {

// Video adverts: rewarded videos that pay money or ammunition, and the pause between interstitials.
class AdsScript : public Component {
 public:
  static constexpr const char* kTypeName = "AdsScript";

  Ref<Label> AdsText;  // the result message line

  void OnCreate() override;
  void OnSceneStart() override;
  void OnFrame() override;

  // Starts a rewarded video when one is ready (the HUD's watch-video prompt).
  void ShowRewardedAd();
  // The outcome of a rewarded video, reported once by the advertising service.
  void HandleShowResult(AdResult result);
  // An interstitial advert, when the pause after the last one is over.
  void ShowAd();

  // --- shared members ---
  static inline Ref<AdsScript> RewardedVideo;  // the instance in the city
  static inline bool StartTextTimer = false;   // the result-message countdown runs
  static inline float AdsTextTimer = 1.5f;     // seconds left for the result message
  static inline bool StartAdTimer = false;     // the pause after an interstitial advert runs
  static inline float AdTimer = 60.0f;         // seconds left in that pause
  static inline bool CanShowAd = false;        // an interstitial advert may be shown
  // A rewarded video was started and its result is awaited.
  static inline bool ShowRewardedVideo = false;

 private:
  void ShowMessage(const char* text);
};

}  // namespace bt
