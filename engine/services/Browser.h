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
};

// Opens nothing; records the addresses it was asked to open and would have opened.
class HeadlessBrowser : public Browser {
 public:
  bool OpenUrl(const std::string& url) override;
  const std::vector<std::string>& Opened() const { return opened_; }

 private:
  std::vector<std::string> opened_;
};

}  // namespace bt
