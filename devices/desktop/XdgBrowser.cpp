#include "devices/desktop/XdgBrowser.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

#include "engine/core/Log.h"

extern char** environ;

namespace bt {
namespace {

// An opener that fails this soon found nothing to show the page with; one that
// ends badly later ran a browser the player has since closed.
constexpr auto kFailureWithin = std::chrono::seconds(10);

}  // namespace

XdgBrowser::XdgBrowser(Log& log, std::string opener) : log_(log), opener_(std::move(opener)) {}

XdgBrowser::~XdgBrowser() {
  Reap(true);
}

void XdgBrowser::Reap(bool wait) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!children_.empty()) {
    auto done = [this](const Opener& child) {
      int status = 0;
      pid_t r = waitpid(child.pid, &status, WNOHANG);
      if (r == child.pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0) &&
          std::chrono::steady_clock::now() - child.started < kFailureWithin) {
        log_.Warning("cannot open " + child.url + ": " + opener_ + " found no way to show it");
        unopened_.push_back(child.url);
      }
      return r == child.pid || (r < 0 && errno == ECHILD);
    };
    children_.erase(std::remove_if(children_.begin(), children_.end(), done), children_.end());
    if (!wait || children_.empty() || std::chrono::steady_clock::now() > deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

std::vector<std::string> XdgBrowser::TakeUnopened() {
  Reap(false);
  return std::exchange(unopened_, {});
}

bool XdgBrowser::OpenUrl(const std::string& url) {
  Reap(false);
  if (!IsWebAddress(url)) {
    log_.Warning("not opening \"" + url + "\": only http and https addresses are opened");
    return false;
  }
  // argv holds the address as a single element: spaces, quotes or ';' stay part of it.
  std::string program = opener_;
  std::string address = url;
  char* argv[] = {program.data(), address.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) {
    log_.Warning("cannot open " + url + ": " + program + " did not start (" + std::strerror(rc) +
                 ")");
    return false;
  }
  children_.push_back({pid, url, std::chrono::steady_clock::now()});
  log_.Info("opening " + url + " in the browser");
  return true;
}

}  // namespace bt
