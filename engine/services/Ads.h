#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bt {

class Component;
class Runtime;

enum class AdResult { Finished, Skipped, Failed };

// "" is the default (interstitial) placement.
inline constexpr char kRewardedVideoPlacement[] = "rewardedVideo";

// "finished", "skipped", "failed": the words scenario scripts use.
const char* AdResultName(AdResult result);
std::optional<AdResult> ParseAdResult(std::string_view name);

// The advertising service as the game sees it. Results are never reported from inside
// Show: they arrive through Update on the game thread, in a later frame, and so may come
// after the scene that asked is gone. Components therefore ask with the form that names
// them, Show(placement, *this, onResult).
class AdService {
 public:
  using ResultCallback = std::function<void(AdResult)>;

  virtual ~AdService() = default;

  virtual void Initialize(const std::string& gameId, bool testMode) = 0;
  // Whether an advert for the placement can be shown at once.
  virtual bool IsReady(const std::string& placement = "") = 0;
  // Shows an advert; onResult (may be empty) gets its outcome once, in a later frame.
  // Showing while not initialised or not ready reports Failed.
  virtual void Show(const std::string& placement, ResultCallback onResult) = 0;
  // Shows an advert for `asker`, which holds only a handle to it: onResult gets the
  // outcome only while the asker is still there. A scene reload or the asker's removal
  // between the request and the result drops the result unheard, so onResult may use the
  // component freely.
  void Show(const std::string& placement, Component& asker, ResultCallback onResult);
  // Called by the runtime once per frame, at the start of the frame before the
  // components' steps: a Show made during frame N reports at the Update of frame N+1.
  virtual void Update(float unscaledDt) = 0;
};

// The scripted service of the headless runner and the tests. Known placements are the
// default one and "rewardedVideo"; once initialised, both are ready unless SetReady(false).
// A shown rewarded video reports the next queued outcome, or Finished when none is queued;
// an interstitial reports Finished. Not initialised, not ready or an unknown placement
// reports Failed and leaves the queued outcomes for the next video that is shown.
class HeadlessAds : public AdService {
 public:
  using AdService::Show;
  void Initialize(const std::string& gameId, bool testMode) override;
  bool IsReady(const std::string& placement = "") override;
  void Show(const std::string& placement, ResultCallback onResult) override;
  void Update(float unscaledDt) override;

  // Script `ads ready yes|no`.
  void SetReady(bool ready) { ready_ = ready; }
  // Script `ads next finished|skipped|failed`: outcome of the next rewarded video shown.
  void QueueNext(AdResult result) { queued_.push_back(result); }

  bool Initialized() const { return initialized_; }
  const std::string& GameId() const { return gameId_; }
  bool TestMode() const { return testMode_; }
  // The placement of every Show call, shown or refused, in call order.
  const std::vector<std::string>& Shows() const { return shows_; }

 private:
  struct Report {
    ResultCallback onResult;
    AdResult result;
  };

  bool initialized_ = false;
  bool ready_ = true;
  std::string gameId_;
  bool testMode_ = false;
  std::deque<AdResult> queued_;
  std::vector<std::string> shows_;
  std::vector<Report> reports_;  // due at the next Update
};

// The runtime's advert service while the player has switched adverts off
// (AppConfig::adsOn): none is ever ready, and a Show reports Failed in the next
// frame. The service it stands in for is kept and updated, never asked for one.
class SwitchedOffAds : public AdService {
 public:
  using AdService::Show;
  explicit SwitchedOffAds(std::unique_ptr<AdService> standsFor);
  void Initialize(const std::string& gameId, bool testMode) override;
  bool IsReady(const std::string& placement = "") override;
  void Show(const std::string& placement, ResultCallback onResult) override;
  void Update(float unscaledDt) override;

 private:
  std::unique_ptr<AdService> standsFor_;
  std::vector<ResultCallback> failed_;  // due at the next Update
};

// Puts `ads` in place as the runtime's advert service (a window replaces the
// headless one this way), behind SwitchedOffAds when the runtime's AppConfig has
// adverts off; returns `ads` either way. The first call also adds the frame hook
// that updates whichever service is in place at the start of each frame.
AdService& InstallAds(Runtime& rt, std::unique_ptr<AdService> ads);

}  // namespace bt
