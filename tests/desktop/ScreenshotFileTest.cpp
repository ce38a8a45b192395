// The screenshot file: written whole or not at all, and a failure is said, with the
// system's reason.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "devices/desktop/Screenshot.h"
#include "tests/ScratchDir.h"

namespace bt {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A picture of noise, so that its PNG is some hundreds of KiB.
std::vector<uint8_t> Noise(int width, int height) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  uint32_t x = 12345;
  for (uint8_t& b : rgba) {
    x = x * 1664525u + 1013904223u;
    b = static_cast<uint8_t>(x >> 24);
  }
  return rgba;
}

// WritePng in a child process under a file-size limit (a full disk), SIGXFSZ
// ignored so the write fails instead; the message comes back through a pipe.
std::string WritePngUnderLimit(const std::string& path, rlim_t limit) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    signal(SIGXFSZ, SIG_IGN);
    const rlimit r{limit, limit};
    setrlimit(RLIMIT_FSIZE, &r);
    std::string error;
    const std::string said = WritePng(path, 256, 256, Noise(256, 256), &error) ? "written" : error;
    (void)!write(pipeEnds[1], said.data(), said.size());
    _exit(0);
  }
  close(pipeEnds[1]);
  std::string said;
  char buffer[512];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) said.append(buffer, n);
  close(pipeEnds[0]);
  waitpid(child, nullptr, 0);
  return said;
}

TEST(ScreenshotFile, AFullDiskLeavesNoPictureCutShortAndSaysWhy) {
  test::ScratchDir scratch;
  const std::string path = scratch.File("shot.png");
  // Written whole: a PNG of the picture.
  std::string error;
  ASSERT_TRUE(WritePng(path, 256, 256, Noise(256, 256), &error)) << error;
  const std::string whole = ReadFile(path);
  ASSERT_GT(whole.size(), 200000u);
  EXPECT_EQ(whole.substr(1, 3), "PNG");

  struct Case {
    const char* what;
    std::string path;
    rlim_t limit;  // 0: none
    const char* reason;
  } const cases[] = {
      {"a file-size limit over an older picture", path, 64 * 1024, "File too large"},
      {"a file-size limit, a new file", scratch.File("new.png"), 64 * 1024, "File too large"},
      {"/dev/full", "/dev/full", 0, "No space left on device"},
      {"a folder that is not there", scratch.File("none/shot.png"), 0, "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string said;
    if (c.limit > 0) {
      said = WritePngUnderLimit(c.path, c.limit);
    } else {
      said = WritePng(c.path, 256, 256, Noise(256, 256), &error) ? "written" : error;
    }
    EXPECT_EQ(said, "cannot write the screenshot " + c.path + ": " + c.reason);
  }
  // The older picture is as it was, the new one was never made, and nothing was left
  // beside them.
  EXPECT_TRUE(ReadFile(path) == whole);
  EXPECT_FALSE(fs::exists(scratch.File("new.png")));
  int files = 0;
  for (const auto& entry : fs::directory_iterator(scratch.Path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1);
}

}  // namespace
}  // namespace bt
