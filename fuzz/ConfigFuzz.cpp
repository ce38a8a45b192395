// Fuzzes the configuration file: any bytes as blocktown.conf are read as the game
// reads them. Whatever the file says, every problem names the file, the privacy page
// stays a web address, and the file the game would write for the values it took reads
// back clean, as the same values.

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/ConfigFile.h"
#include "engine/services/Browser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  bt::AppConfig config;
  for (const std::string& problem : bt::ReadConfigText(text, "fuzz.conf", config)) {
    if (problem.rfind("fuzz.conf:", 0) != 0) __builtin_trap();
  }
  if (!bt::IsWebAddress(config.privacyPolicyUrl)) __builtin_trap();
  const std::string written = bt::ConfigFileText(config);
  bt::AppConfig again;
  if (!bt::ReadConfigText(written, "again.conf", again).empty()) __builtin_trap();
  if (bt::ConfigFileText(again) != written) __builtin_trap();
  return 0;
}
