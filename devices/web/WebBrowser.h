#pragma once

#include <string>

#include "engine/services/Browser.h"

namespace bt {

// Opens web pages in a new tab of the browser the game runs in, with no link
// back to the game's page (noopener).
class WebBrowser : public Browser {
 public:
  bool OpenUrl(const std::string& url) override;
};

}  // namespace bt
