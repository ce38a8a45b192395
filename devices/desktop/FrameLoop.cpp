/*
 * Drives the game one frame at a time and paces it. Step takes the window's events, runs the
 * game's frame, renders it, then saves any screenshot and prints timings. RunDesktopLoop repeats
 * Step and sleeps until NextDue, which counts from the start time Step recorded. The exit code
 * stays 0 unless the devices are missing or the final screenshot cannot be saved.
 */
#include "devices/desktop/FrameLoop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cstdio>
#include <string>
#include <thread>

#include "devices/desktop/DesktopDevices.h"
#include "devices/desktop/Screenshot.h"
#include "devices/store/DataDir.h"
#include "engine/core/Runtime.h"

namespace bt {

namespace {

#ifdef __EMSCRIPTEN__
// The page's files live in its memory: the browser offers the picture as a download.
// The JavaScript inside EM_JS is not C++: the formatter leaves it as written.
// clang-format off
EM_JS(void, bt_offer_download, (const char* path), {
  const name = UTF8ToString(path);
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([FS.readFile(name)], { type: "image/png" }));
  link.download = name.split("/").pop();
  link.click();
  setTimeout(function() { URL.revokeObjectURL(link.href); }, 10000);
});
// clang-format on
void OfferDownload(const std::string& path) {
  bt_offer_download(path.c_str());
}
#else
void OfferDownload(const std::string&) {}  // the file is where the player's files are
#endif

}  // namespace

FrameLoop::FrameLoop(Runtime& rt, DesktopOptions options) : rt_(rt), options_(std::move(options)) {
  // Without this the first frame would measure its length from the clock's epoch.
  last_ = Clock::now();
  statsSince_ = last_;
}

bool FrameLoop::Step() {
  DesktopDevices* d = rt_.FindService<DesktopDevices>();
  if (!d) {
    exitCode_ = 1;
    return false;
  }
  ++frame_;
  start_ = Clock::now();
  float seconds = std::chrono::duration<float>(start_ - last_).count();
  last_ = start_;
  // A run with a frame limit or fixed step advances by a constant time, so its game time does not
  // depend on the machine's speed.
  if (options_.frames > 0 || options_.fixedStep) seconds = Runtime::kHeadlessFrame;
  if (!d->PumpEvents(seconds)) return false;
  if (options_.beforeFrame) options_.beforeFrame();
  rt_.Frame(seconds);

  bool finalFrame = options_.frames > 0 && frame_ >= options_.frames;
  bool wantShot = d->TakeScreenshotRequest();
  // The renderer must be told before drawing that this frame will be saved; both SaveScreenshot
  // calls below rely on it.
  d->RenderFrame((finalFrame && !options_.screenshotPath.empty()) || wantShot);
  if (wantShot) {
    std::string path = NewScreenshotPath(PlayerDataDir(options_.dataDir));
    std::string error;
    if (d->SaveScreenshot(path, &error)) {
      rt_.log.Info("screenshot saved to " + path);
      OfferDownload(path);
    } else {
      // A failed shot asked for during play is only a warning and the loop goes on, unlike the
      // final one below.
      rt_.log.Warning(error);
    }
  }
  if (options_.stats) PrintStats(*d);

  if (finalFrame) {
    if (!options_.screenshotPath.empty()) {
      std::string error;
      if (d->SaveScreenshot(options_.screenshotPath, &error)) {
        rt_.log.Info("screenshot saved to " + options_.screenshotPath);
      } else {
        rt_.log.Error(error);
        exitCode_ = 1;
      }
    }
    return false;
  }
  return true;
}

void FrameLoop::PrintStats(const DesktopDevices& d) {
  // The moment the first picture is up, for the start-up benchmark.
  if (frame_ == 1) {
    std::printf("first frame shown\n");
    std::fflush(stdout);
  }
  ++statsFrames_;
  statsSeconds_ += std::chrono::duration<double>(Clock::now() - start_).count();
  // Totals gather for at least a second. 60 frames with 0.3 s of work in one second print 5.00 ms
  // and 60 fps, since the rate uses wall time, waiting included.
  if (Clock::now() - statsSince_ < std::chrono::seconds(1)) return;
  const GlStats& s = d.LastStats();
  std::printf(
      "frame %.2f ms (%.0f fps), %d draw calls, %ld triangles; drawing data %.2f ms, draws "
      "issued %.2f ms; %ld instances, %ld written to the GPU\n",
      1000.0 * statsSeconds_ / statsFrames_,
      statsFrames_ / std::chrono::duration<double>(Clock::now() - statsSince_).count(), s.drawCalls,
      s.triangles, 1000.0 * s.buildSeconds, 1000.0 * s.drawSeconds, s.instances,
      s.instancesWritten);
  std::fflush(stdout);
  statsSince_ = Clock::now();
  statsFrames_ = 0;
  statsSeconds_ = 0;
}

FrameLoop::Clock::time_point FrameLoop::NextDue() const {
  if (rt_.time.targetFrameRate <= 0) return start_;
  // Counting from the frame's start makes its work part of the period: at 60 fps, 10 ms of work
  // leaves about 6.7 ms to sleep. A late frame gives a past time, so there is no wait.
  return start_ + std::chrono::duration_cast<Clock::duration>(
                      std::chrono::duration<double>(1.0 / rt_.time.targetFrameRate));
}

int RunDesktopLoop(Runtime& rt, const DesktopOptions& options) {
  if (!rt.FindService<DesktopDevices>()) return 1;
  FrameLoop loop(rt, options);
  while (loop.Step()) {
    if (rt.time.targetFrameRate > 0) std::this_thread::sleep_until(loop.NextDue());
  }
  return loop.ExitCode();
}

}  // namespace bt
