#pragma once

#include <sys/types.h>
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

 private:
  // Collects openers that have finished, so none is left as a zombie.
  void Reap(bool wait);

  Log& log_;
  std::string opener_;
  std::vector<pid_t> children_;
};

}  // namespace bt
