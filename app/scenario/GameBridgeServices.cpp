/*
 * Each function looks up one engine service in the runtime, then passes a scenario's request on to
 * it or reads a value back. A missing service shows in the result, as false or nullptr, and output
 * parameters are then left untouched; TouchpadSensitivity falls back to a number instead. The
 * advert and browser functions also need the headless kind of their service, which a dynamic_cast
 * checks. Nothing is kept here between calls.
 */
#include "app/scenario/GameBridge.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/kits/touch/TouchControls.h"
#include "engine/services/Ads.h"
#include "engine/services/Browser.h"
#include "engine/store/Prefs.h"

namespace bt::bridge {

namespace {
HeadlessAds* ScriptedAds(Runtime& rt) {
  return dynamic_cast<HeadlessAds*>(rt.FindService<AdService>());
}
}  // namespace

bool AdsReady(Runtime& rt, bool ready) {
  HeadlessAds* ads = ScriptedAds(rt);
  if (!ads) return false;
  ads->SetReady(ready);
  return true;
}

bool AdsNext(Runtime& rt, const std::string& outcome) {
  HeadlessAds* ads = ScriptedAds(rt);
  // False covers both a missing scripted service and an outcome word that does not parse; nothing
  // is queued in either case.
  auto result = ParseAdResult(outcome);
  if (!ads || !result) return false;
  ads->QueueNext(*result);
  return true;
}

const std::vector<std::string>* AdsShown(Runtime& rt) {
  HeadlessAds* ads = ScriptedAds(rt);
  return ads ? &ads->Shows() : nullptr;
}

const std::vector<std::string>* BrowserOpened(Runtime& rt) {
  auto* browser = dynamic_cast<HeadlessBrowser*>(rt.FindService<Browser>());
  return browser ? &browser->Opened() : nullptr;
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

bool SetPrefsInt(Runtime& rt, const std::string& key, int value) {
  Prefs* prefs = rt.FindService<Prefs>();
  if (!prefs) return false;
  prefs->SetInt(key, value);
  return true;
}

bool SetPrefsFloat(Runtime& rt, const std::string& key, float value) {
  Prefs* prefs = rt.FindService<Prefs>();
  if (!prefs) return false;
  prefs->SetFloat(key, value);
  return true;
}

bool SoundStarts(Runtime& rt, std::map<std::string, int>& starts) {
  AudioSystem* audio = rt.FindService<AudioSystem>();
  if (!audio) return false;
  // Replaces whatever the caller's map held, so counts from an earlier call cannot mix in.
  starts = audio->PlayCounts();
  return true;
}

bool ClipKnown(Runtime& rt, const std::string& clip) {
  AudioSystem* audio = rt.FindService<AudioSystem>();
  return audio && audio->FindClip(clip);
}

bool ListenerPaused(Runtime& rt, bool& paused) {
  AudioSystem* audio = rt.FindService<AudioSystem>();
  if (!audio) return false;
  paused = audio->ListenerPaused();
  return true;
}

float TouchpadSensitivity(Runtime& rt) {
  const TouchControls* touch = rt.FindService<TouchControls>();
  // Without a touch kit the answer is 1, which a caller cannot tell from a real setting of 1.
  return touch ? touch->Sensitivity("Touchpad") : 1.0f;
}

}  // namespace bt::bridge
