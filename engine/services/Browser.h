#pragma once

#include <string>
#include <vector>

namespace bt {

// True for an http:// or https:// address with a host and no spaces or control
// characters: the only kind of address the game hands to the system browser.
bool IsWebAddress(const std::string& url);

// Opens a web address in the system browser.
class Browser {
 public:
  virtual ~Browser() = default;
  // False when the address is refused (see IsWebAddress) or could not be opened.
  virtual bool OpenUrl(const std::string& url) = 0;
  // Addresses OpenUrl took that the system then failed to show (no browser to
  // open them), each once. A desktop opener only knows that after it has run.
  virtual std::vector<std::string> TakeUnopened() { return {}; }
};

// Opens nothing; records the addresses it was asked to open and would have opened.
class HeadlessBrowser : public Browser {
 public:
  bool OpenUrl(const std::string& url) override;
  std::vector<std::string> TakeUnopened() override;
  const std::vector<std::string>& Opened() const { return opened_; }
  // A machine without a browser: web addresses are taken, then reported unopened.
  void SetNoBrowser(bool none) { noBrowser_ = none; }

 private:
  std::vector<std::string> opened_;
  std::vector<std::string> unopened_;
  bool noBrowser_ = false;
};

}  // namespace bt
