#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "devices/desktop/XdgBrowser.h"
#include "engine/core/Log.h"
#include "tests/ScratchDir.h"

namespace bt {
namespace {

// A fake `xdg-open` first on PATH that writes down how many arguments it got and
// each one between brackets, all in a directory of the test's own.
struct FakeOpener : ::testing::Test {
  test::ScratchDir scratch;
  std::string dir, record, marker;
  std::string oldPath;

  void SetUp() override {
    dir = scratch.Path();
    ASSERT_FALSE(dir.empty());
    record = dir + "/argv.txt";
    marker = dir + "/shell-ran";
    std::string script = dir + "/xdg-open";
    std::ofstream(script) << "#!/bin/sh\n"
                             "out='"
                          << record
                          << ".tmp'\n"
                             "echo \"$#\" > \"$out\"\n"
                             "for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> \"$out\"; done\n"
                             "mv \"$out\" '"
                          << record << "'\n";
    chmod(script.c_str(), 0755);
    const char* path = std::getenv("PATH");
    oldPath = path ? path : "";
    setenv("PATH", (dir + ":" + oldPath).c_str(), 1);
  }
  void TearDown() override { setenv("PATH", oldPath.c_str(), 1); }

  // What the opener wrote, once it has run (empty if it never did).
  std::string WaitForRecord(double seconds = 5) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      std::ifstream in(record);
      if (in) {
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "";
  }
  bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }
};

TEST_F(FakeOpener, AddressArrivesAsExactlyOneArgumentAndNoShellRuns) {
  Log log;
  log.SetQuiet(true);
  XdgBrowser browser(log);
  // Quotes, ';', '&', '|' and command substitutions that a shell would run (they
  // would create the marker file): harmless text inside one argument.
  std::string touch = "touch${IFS}" + marker;
  std::string url = "https://blocktown.example/privacy?a=1;" + touch + ";b='2'&c=\"3\"|x$(" +
                    touch + ")`" + touch + "`";
  ASSERT_TRUE(IsWebAddress(url));
  EXPECT_TRUE(browser.OpenUrl(url));
  EXPECT_EQ(WaitForRecord(), "1\n[" + url + "]\n");
  EXPECT_FALSE(Exists(marker));
  EXPECT_EQ(log.Count("opening https://blocktown.example/privacy"), 1);
}

TEST_F(FakeOpener, RefusesAnythingButWebAddresses) {
  Log log;
  log.SetQuiet(true);
  XdgBrowser browser(log);
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.com/x",
                          "https://example.com/a b", "https://example.com/;touch x\n", "", "-h",
                          "--help https://example.com"}) {
    SCOPED_TRACE(url);
    EXPECT_FALSE(browser.OpenUrl(url));
  }
  EXPECT_EQ(WaitForRecord(0.3), "");
  EXPECT_EQ(log.Count("only http and https addresses are opened"), 8);
}

TEST_F(FakeOpener, MissingOpenerIsReportedNotFatal) {
  Log log;
  log.SetQuiet(true);
  XdgBrowser browser(log, "blocktown-no-such-opener");
  EXPECT_FALSE(browser.OpenUrl("https://blocktown.example/privacy"));
  EXPECT_EQ(log.Count("did not start"), 1);
}

// xdg-open on a machine with no browser starts, then exits with a failure: the
// address comes back as unopened, once. One that opened its page does not.
TEST_F(FakeOpener, AnOpenerThatFindsNoBrowserReportsTheAddressUnopened) {
  Log log;
  log.SetQuiet(true);
  const std::string failing = dir + "/no-browser-open";
  std::ofstream(failing) << "#!/bin/sh\nexit 3\n";
  chmod(failing.c_str(), 0755);
  XdgBrowser browser(log, failing);
  const std::string url = "https://blocktown.example/privacy";
  EXPECT_TRUE(browser.OpenUrl(url)) << "it started";
  std::vector<std::string> unopened;
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (unopened.empty() && std::chrono::steady_clock::now() < until) {
    unopened = browser.TakeUnopened();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(unopened, std::vector<std::string>{url});
  EXPECT_TRUE(browser.TakeUnopened().empty()) << "reported once";
  EXPECT_EQ(log.Count("found no way to show it"), 1);

  XdgBrowser working(log);
  EXPECT_TRUE(working.OpenUrl(url));
  EXPECT_EQ(WaitForRecord(), "1\n[" + url + "]\n");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(working.TakeUnopened().empty());
}

}  // namespace
}  // namespace bt
