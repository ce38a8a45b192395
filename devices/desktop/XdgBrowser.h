#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/services/Browser.h"

namespace bt {

class Log;

// Opens web pages with the desktop's `xdg-open`, started directly (never through
// a shell) with the address as its one argument, so nothing in an address can
// become a command. Only http and https addresses are opened.
class XdgBrowser : public Browser {
 public:
  explicit XdgBrowser(Log& log, std::string opener = "xdg-open");
  ~XdgBrowser() override;
  XdgBrowser(const XdgBrowser&) = delete;
  XdgBrowser& operator=(const XdgBrowser&) = delete;

  bool OpenUrl(const std::string& url) override;
  // Addresses whose opener soon gave up (exit status not 0: no browser found).
  std::vector<std::string> TakeUnopened() override;

 private:
  struct Opener {
    pid_t pid;
    std::string url;
    std::chrono::steady_clock::time_point started;
  };
  // Collects openers that have finished, so none is left as a zombie.
  void Reap(bool wait);

  Log& log_;
  std::string opener_;
  std::vector<Opener> children_;
  std::vector<std::string> unopened_;
};

}  // namespace bt
