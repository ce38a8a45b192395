#include "devices/web/WebBrowser.h"

#include <emscripten.h>

namespace bt {

namespace {

// The JavaScript inside EM_JS is not C++: the formatter leaves it as written.
// clang-format off
EM_JS(int, bt_open_tab, (const char* url), {
  if (typeof window === "undefined") return 0;
  // With noopener the browser returns no window even when the tab opened.
  window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
  return 1;
});
// clang-format on

}  // namespace

bool WebBrowser::OpenUrl(const std::string& url) {
  if (!IsWebAddress(url)) return false;
  return bt_open_tab(url.c_str()) != 0;
}

}  // namespace bt
