/*
 * Checks by hand that a string is a plain web address, and uses that check to guard a browser that
 * only records. An accepted address lands in one of two lists, and the list of unopened ones is
 * emptied as it is read.
 */
#include "engine/services/Browser.h"

#include <cctype>
#include <string_view>
#include <utility>

namespace bt {

namespace {

// `prefix` must be given in lower case, since only `text` is lowered before comparing.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

bool AllDigits(std::string_view text) {
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace

bool IsWebAddress(const std::string& url) {
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  std::string_view rest = url;
  if (StartsWithNoCase(rest, "https://")) {
    rest.remove_prefix(8);
  } else if (StartsWithNoCase(rest, "http://")) {
    rest.remove_prefix(7);
  } else {
    return false;
  }
  // The host sits between the scheme and the first '/', '?' or '#', after any
  // "user@" and before any ":port".
  std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
  if (size_t at = host.rfind('@'); at != std::string_view::npos) host.remove_prefix(at + 1);
  if (!host.empty() && host.front() == '[') {
    size_t close = host.find(']');
    if (close == std::string_view::npos) return false;
    std::string_view after = host.substr(close + 1);
    if (!after.empty() && (after.front() != ':' || !AllDigits(after.substr(1)))) return false;
    // An empty "[]" has its bracket at index 1 and is refused; "[::1]" has it at 4.
    return close > 1;
  }
  if (size_t colon = host.find(':'); colon != std::string_view::npos) {
    if (!AllDigits(host.substr(colon + 1))) return false;
    host = host.substr(0, colon);
  }
  return !host.empty();
}

bool HeadlessBrowser::OpenUrl(const std::string& url) {
  if (!IsWebAddress(url)) return false;
  (noBrowser_ ? unopened_ : opened_).push_back(url);
  return true;
}

std::vector<std::string> HeadlessBrowser::TakeUnopened() {
  return std::exchange(unopened_, {});
}

}  // namespace bt
