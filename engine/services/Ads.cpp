/*
 * Reports the outcome of adverts through callbacks that run in Update, not inside Show.
 * HeadlessAds settles each result when the advert is shown and holds it until the next Update,
 * while SwitchedOffAds answers each request with Failed. InstallAds picks the service the runtime
 * gets and hooks its Update to the start of the frame.
 */
#include "engine/services/Ads.h"

#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Runtime.h"
#include "engine/services/AppConfig.h"

namespace bt {

namespace {

// An empty placement counts as known.
bool IsKnownPlacement(const std::string& placement) {
  return placement.empty() || placement == kRewardedVideoPlacement;
}

}  // namespace

const char* AdResultName(AdResult result) {
  switch (result) {
    case AdResult::Finished:
      return "finished";
    case AdResult::Skipped:
      return "skipped";
    case AdResult::Failed:
      return "failed";
  }
  return "failed";
}

// Compares with AdResultName so both directions share one spelling. The match is exact, and a new
// result must also be added to this list.
std::optional<AdResult> ParseAdResult(std::string_view name) {
  for (AdResult r : {AdResult::Finished, AdResult::Skipped, AdResult::Failed}) {
    if (name == AdResultName(r)) return r;
  }
  return std::nullopt;
}

// Wraps the callback so that the result is dropped if the handle to the asker no longer holds when
// it arrives.
void AdService::Show(const std::string& placement, Component& asker, ResultCallback onResult) {
  Show(placement, [handle = Ref<Component>(&asker), onResult = std::move(onResult)](AdResult r) {
    if (handle && onResult) onResult(r);
  });
}

void HeadlessAds::Initialize(const std::string& gameId, bool testMode) {
  initialized_ = true;
  gameId_ = gameId;
  testMode_ = testMode;
}

bool HeadlessAds::IsReady(const std::string& placement) {
  return initialized_ && ready_ && IsKnownPlacement(placement);
}

void HeadlessAds::Show(const std::string& placement, ResultCallback onResult) {
  // Recorded even when the advert is not ready and will fail.
  shows_.push_back(placement);
  AdResult result = AdResult::Failed;
  if (IsReady(placement)) {
    result = AdResult::Finished;
    // Only a ready rewarded video uses up a queued result; with none queued it finishes.
    if (placement == kRewardedVideoPlacement && !queued_.empty()) {
      result = queued_.front();
      queued_.pop_front();
    }
  }
  if (onResult) reports_.push_back({std::move(onResult), result});
}

void HeadlessAds::Update(float /*unscaledDt*/) {
  // A callback may show the next advert; that one reports in the next frame.
  std::vector<Report> due;
  // Emptying the member first keeps callbacks from growing the vector being walked.
  due.swap(reports_);
  for (Report& report : due) report.onResult(report.result);
}

SwitchedOffAds::SwitchedOffAds(std::unique_ptr<AdService> standsFor)
    : standsFor_(std::move(standsFor)) {}

void SwitchedOffAds::Initialize(const std::string& /*gameId*/, bool /*testMode*/) {}

bool SwitchedOffAds::IsReady(const std::string& /*placement*/) {
  return false;
}

void SwitchedOffAds::Show(const std::string& /*placement*/, ResultCallback onResult) {
  if (onResult) failed_.push_back(std::move(onResult));
}

void SwitchedOffAds::Update(float unscaledDt) {
  // The wrapped service keeps being updated although it is given no new adverts from here.
  if (standsFor_) standsFor_->Update(unscaledDt);
  std::vector<ResultCallback> due;
  due.swap(failed_);
  for (ResultCallback& onResult : due) onResult(AdResult::Failed);
}

AdService& InstallAds(Runtime& rt, std::unique_ptr<AdService> ads) {
  // Tested before Provide below, so a second install adds no second hook. The hook looks the
  // service up each frame and so reaches the current one.
  if (!rt.FindService<AdService>()) {
    // Results of adverts shown during a frame arrive at the start of a later one.
    rt.AddHook(Phase::BeginFrame,
               [](Runtime& r) { r.Service<AdService>().Update(r.time.unscaledDeltaTime); });
  }
  const AppConfig* config = rt.FindService<AppConfig>();
  if (config && !config->adsOn) {
    // Taken before the move. The object stays where it is, now owned by the wrapper, so the caller
    // gets the service it passed in while the runtime serves the wrapper.
    AdService& given = *ads;
    rt.Provide<AdService>(std::make_unique<SwitchedOffAds>(std::move(ads)));
    return given;
  }
  return rt.Provide<AdService>(std::move(ads));
}

}  // namespace bt
