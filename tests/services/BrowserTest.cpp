/*
 * Checks which strings count as web addresses and that HeadlessBrowser keeps a record of just the
 * ones it accepts.
 */
#include "engine/services/Browser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/AppConfig.h"

namespace bt {
namespace {

TEST(IsWebAddressTest, OnlyHttpAndHttpsAddressesWithAHost) {
  struct Case {
    std::string url;
    bool ok;
  };
  // The accepted rows vary letter case, port, user part, IPv6 host and escapes. The refused rows
  // lack a host, have a malformed port or bracket, use another scheme, or contain a space or
  // control character. The last row passes its length, 28, because the text has a zero byte
  // inside: 26 characters up to the slash, the zero and the x. Without the length the string would
  // end at the zero and be a valid address.
  const Case cases[] = {
      {"http://blocktown.example", true},
      {"https://blocktown.example/privacy", true},
      {"HTTPS://Blocktown.Example/Privacy?lang=en#top", true},
      {"https://blocktown.example:8443/privacy", true},
      {"https://player@blocktown.example/", true},
      {"http://[::1]:8080/", true},
      {"https://xn--bcher-kva.example/caf%C3%A9", true},
      {"", false},
      {"https://", false},
      {"https:///privacy", false},
      {"https://:443/", false},
      {"https://user@/", false},
      {"https://blocktown.example:80x/", false},
      {"http://[::1/", false},
      {"http:/blocktown.example", false},
      {"blocktown.example", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://blocktown.example/", false},
      {"mailto:player@blocktown.example", false},
      {" https://blocktown.example", false},
      {"https://blocktown.example/a b", false},
      {"https://blocktown.example/\n", false},
      {"https://block\ttown.example", false},
      {"https://blocktown.example/\x7f", false},
      {std::string("https://blocktown.example/\0x", 28), false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsWebAddress(c.url), c.ok) << '"' << c.url << '"';
}

TEST(HeadlessBrowserTest, RecordsOnlyAddressesItAccepts) {
  HeadlessBrowser browser;
  const AppConfig config;
  EXPECT_TRUE(browser.OpenUrl(config.privacyPolicyUrl));
  // A refused address returns false and must leave no entry in the list compared below.
  EXPECT_FALSE(browser.OpenUrl("file:///etc/passwd"));
  EXPECT_TRUE(browser.OpenUrl("http://blocktown.example/help"));
  EXPECT_EQ(browser.Opened(), (std::vector<std::string>{"https://blocktown.example/privacy",
                                                        "http://blocktown.example/help"}));
}

}  // namespace
}  // namespace bt
