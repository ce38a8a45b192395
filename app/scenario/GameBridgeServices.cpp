#include "app/scenario/GameBridge.h"
#include "engine/core/Runtime.h"
#include "engine/services/Ads.h"
#include "engine/store/Prefs.h"

namespace bt::bridge {

bool AdsReady(Runtime& rt, bool ready) {
  auto* ads = dynamic_cast<HeadlessAds*>(rt.FindService<AdService>());
  if (!ads) return false;
  ads->SetReady(ready);
  return true;
}

bool AdsNext(Runtime& rt, const std::string& outcome) {
  auto* ads = dynamic_cast<HeadlessAds*>(rt.FindService<AdService>());
  auto result = ParseAdResult(outcome);
  if (!ads || !result) return false;
  ads->QueueNext(*result);
  return true;
}

bool PrefsInt(Runtime& rt, const std::string& key, int& value) {
  Prefs* prefs = rt.FindService<Prefs>();
  if (!prefs) return false;
  value = prefs->GetInt(key);
  return true;
}

bool PrefsFloat(Runtime& rt, const std::string& key, float& value) {
  Prefs* prefs = rt.FindService<Prefs>();
  if (!prefs) return false;
  value = prefs->GetFloat(key);
  return true;
}

}  // namespace bt::bridge
