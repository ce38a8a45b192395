#pragma once

#include <string>

#include "engine/input/Bindings.h"

namespace bt {

// Values the game takes from its configuration rather than from code. The defaults are
// the test set-up; the app may replace them (for example from its command line).
struct AppConfig {
  std::string adsGameId = "1234567";  // placeholder id of the advertising service's test mode
  bool adsTestMode = true;
  // Adverts shown (the test adverts of a desktop); off, the advert service has none
  // ready, so no interstitial interrupts and no video pays.
  bool adsOn = true;
  std::string privacyPolicyUrl = "https://blocktown.example/privacy";
  // The keyboard's test keys (erase the store, add money, time warp...) react. On in
  // headless and scripted runs; a player's window turns them off, since one stray key
  // there could erase a saved game.
  bool testKeys = true;
  // The window's keys and game controller for the on-screen controls.
  InputBindings bindings = DefaultBindings();
};

// Whether the test keys react in this runtime's configuration (on where none is given).
inline bool TestKeysOn(const AppConfig* config) {
  return !config || config->testKeys;
}

}  // namespace bt
