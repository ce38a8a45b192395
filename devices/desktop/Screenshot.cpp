#include "devices/desktop/Screenshot.h"

#include <fcntl.h>
#include <stb/stb_image_write.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "devices/desktop/Gl.h"

namespace bt {

std::vector<uint8_t> ReadPixels(int width, int height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL reads bottom-up; screens and PNGs go top-down.
  size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> flipped(pixels.size());
  for (int y = 0; y < height; ++y) {
    // With a height of 3, output row 0 is copied from source row 2.
    std::copy_n(&pixels[static_cast<size_t>(height - 1 - y) * row], row, &flipped[y * row]);
  }
  // Blending can leave any alpha in the framebuffer; 255 keeps the picture from being see-through.
  for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
  return flipped;
}

namespace {

// Everything of `bytes` to the open file `fd`; false with errno set when a write fails.
bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string* reason) {
  auto failed = [&](const std::string& why) {
    if (reason) *reason = why;
    return false;
  };
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  // A device or a pipe named on purpose (/dev/stdout) is written as it is: a file put
  // beside it and renamed would take its place.
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return failed(std::strerror(errno));
    const bool written = WriteAll(fd, bytes);
    const int writeErrno = errno;
    if (close(fd) != 0 && written) return failed(std::strerror(errno));
    return written || failed(std::strerror(writeErrno));
  }
  // Written whole beside the target, then put in its place: a full disk leaves the
  // target as it was, never a file cut short.
  std::string temp = path + ".tmp-XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return failed(std::strerror(errno));
  fchmod(fd, 0644);
  bool ok = WriteAll(fd, bytes);
  int failure = errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    failure = errno;
  }
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    failure = errno;
  }
  if (!ok) {
    unlink(temp.c_str());
    return failed(std::strerror(failure));
  }
  return true;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error) {
  std::string png;
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
    if (error) *error = "cannot write the screenshot " + path + ": the picture cannot be encoded";
    return false;
  }
  std::string why;
  if (!WriteWholeFile(path, png, &why)) {
    if (error) *error = "cannot write the screenshot " + path + ": " + why;
    return false;
  }
  return true;
}

std::string NewScreenshotPath(const std::string& directory) {
  // With an error code nothing throws here; a directory that can't be made shows up when the PNG
  // is written.
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string base = directory + "/blocktown-" + stamp;
  std::string path = base + ".png";
  // The second picture within one second ends in "-2.png", the third in "-3.png".
  for (int n = 2; std::filesystem::exists(path, ec); ++n)
    path = base + "-" + std::to_string(n) + ".png";
  return path;
}

}  // namespace bt
