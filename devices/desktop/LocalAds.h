#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/services/Ads.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiDrawList.h"

namespace bt {

class Log;

// The advertising service of the desktop build, in test mode and entirely on this
// machine (no network): adverts become ready a moment after Initialize and show
// as a full-screen test advert over the game.
// - The rewarded video ("rewardedVideo") counts down `videoSeconds`; watched to
//   the end it reports Finished, its Skip button reports Skipped.
// - The plain advert (default placement) has a Close button; closing reports
//   Finished.
// - With no fill (setting or BLOCKTOWN_ADS_NO_FILL=1) nothing is ever ready and
//   every Show reports Failed.
// Results arrive through Update, in a frame after the one that showed or closed
// the advert, as the AdService contract says. While an advert is up it takes
// every pointer press and the Escape key.
class LocalAds : public AdService {
 public:
  using AdService::Show;
  struct Settings {
    float readyAfterSeconds = 0.5f;
    float videoSeconds = 5.0f;
    bool noFill = false;
  };
  // Settings from the environment: BLOCKTOWN_ADS_NO_FILL=1 turns fill off.
  static Settings FromEnvironment();

  LocalAds(Log& log, Settings settings);

  void Initialize(const std::string& gameId, bool testMode) override;
  bool IsReady(const std::string& placement = "") override;
  void Show(const std::string& placement, ResultCallback onResult) override;
  void Update(float unscaledDt) override;

  // A script's `ads ready yes|no`: with no fill nothing is ever ready from now on.
  void SetFill(bool fill) { settings_.noFill = !fill; }

  // --- The advert on screen ---
  bool Showing() const { return showing_; }
  bool ShowingRewarded() const { return showing_ && rewarded_; }
  float SecondsLeft() const;
  void SetScreenSize(int width, int height);
  // A press at a screen position; true when the advert took it (it takes every
  // press while up: the game below must not see it).
  bool PointerDown(Vec2 position);
  // Escape: skips the video or closes the plain advert.
  bool Back();
  // The Skip (video) or Close (plain advert) button.
  Rect ButtonRect() const;
  // What to draw over the game, in screen pixels.
  std::vector<UiDrawItem> Overlay() const;

 private:
  void Close(AdResult result);

  Log& log_;
  Settings settings_;
  bool initialized_ = false;
  float untilReady_ = 0;
  bool showing_ = false;
  bool rewarded_ = false;
  float elapsed_ = 0;
  ResultCallback pendingCallback_;
  struct Report {
    ResultCallback onResult;
    AdResult result;
  };
  std::vector<Report> due_;  // reported at the next Update
  int width_ = 1280, height_ = 720;
};

}  // namespace bt
