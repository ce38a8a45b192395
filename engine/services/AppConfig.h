#pragma once

#include <string>

namespace bt {

// Values the game takes from its configuration rather than from code. The defaults are
// the test set-up; the app may replace them (for example from its command line).
struct AppConfig {
  std::string adsGameId = "1234567";  // placeholder id of the advertising service's test mode
  bool adsTestMode = true;
  std::string privacyPolicyUrl = "https://blocktown.example/privacy";
};

}  // namespace bt
