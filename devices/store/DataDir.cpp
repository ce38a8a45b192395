/*
 * Builds the path of the data folder from the first usable candidate, without creating or checking
 * the folder.
 */
#include "devices/store/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace bt {

std::string PlayerDataDir(const std::string& chosen) {
  if (!chosen.empty()) return chosen;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/blocktown";
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    const passwd* pw = getpwuid(getuid());
    // A user id with no password entry gives null, which the next check catches.
    home = pw ? pw->pw_dir : nullptr;
  }
  if (!home || !*home) return "blocktown-data";
  return std::string(home) + "/.local/share/blocktown";
}

}  // namespace bt
