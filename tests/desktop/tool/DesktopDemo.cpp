// Opens the window on a small street scene built in code, to look at the
// renderer: bt_desktop_demo [--screenshot FILE --frames N] [--stats]
//   [--quality 0|1|2] [--advert] [--picture-sheet FILE]
// --advert shows a rewarded test video over the street; --picture-sheet writes
// every procedural picture side by side on a checked ground into one PNG.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "devices/desktop/Desktop.h"
#include "devices/desktop/Screenshot.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/render/Pictures.h"
#include "engine/render/RenderModule.h"
#include "engine/services/Ads.h"
#include "engine/ui/Ui.h"
#include "tests/desktop/DemoScene.h"

namespace {

// Draws every named picture into its own 270x150 cell, six to a row, and writes the sheet as one
// PNG. The result is main's exit code: 0, or 1 when the file could not be written.
int WritePictureSheet(const std::string& path) {
  const int cellW = 270, cellH = 150, columns = 6;
  const auto& names = bt::PictureNames();
  // Rounds up so that a part-filled last row still gets its height: 7 names give (7 + 5) / 6 = 2
  // rows.
  int rows = static_cast<int>((names.size() + columns - 1) / columns);
  int w = cellW * columns, h = cellH * rows;
  // Starting at 255 makes the sheet opaque; the loops below write only the three colour channels.
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 255);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t v = ((x / 16) + (y / 16)) % 2 ? 110 : 140;
      uint8_t* d = &rgba[(static_cast<size_t>(y) * w + x) * 4];
      d[0] = v;
      d[1] = static_cast<uint8_t>(v + 10);
      d[2] = static_cast<uint8_t>(v + 30);
    }
  }
  for (size_t k = 0; k < names.size(); ++k) {
    bt::Picture p;
    bt::DrawPicture(names[k], p);
    int ox = static_cast<int>(k % columns) * cellW + 5,
        oy = static_cast<int>(k / columns) * cellH + 5;
    // Pictures are not scaled: anything beyond 260x140 is cut off, which leaves a 5 pixel margin
    // inside the cell and keeps writes within the sheet.
    for (int y = 0; y < p.height && y < cellH - 10; ++y) {
      for (int x = 0; x < p.width && x < cellW - 10; ++x) {
        const uint8_t* s = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
        uint8_t* d = &rgba[(static_cast<size_t>(oy + y) * w + ox + x) * 4];
        // Straight alpha over the checks: 200 at alpha 51 (a = 0.2) on a ground of 110 gives about
        // 40 + 88 = 128.
        float a = s[3] / 255.0f;
        for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(s[c] * a + d[c] * (1 - a));
      }
    }
  }
  std::string error;
  if (!bt::WritePng(path, w, h, rgba, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bt::DesktopOptions options;
  int quality = 2;
  bool advert = false;
  std::string sheetPath;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the option's value and moves i past it, so the loop does not read it as an option.
    // With no argument left it gives "", which atoi turns into 0.
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--screenshot") {
      options.screenshotPath = next();
    } else if (a == "--frames") {
      options.frames = std::atoi(next().c_str());
    } else if (a == "--stats") {
      options.stats = true;
    } else if (a == "--quality") {
      quality = std::atoi(next().c_str());
    } else if (a == "--advert") {
      advert = true;
    } else if (a == "--picture-sheet") {
      sheetPath = next();
    } else {
      std::fprintf(stderr, "unknown option %s\n", a.c_str());
      return 2;
    }
  }
  // Leaves before any runtime or window exists, so the sheet needs no display.
  if (!sheetPath.empty()) return WritePictureSheet(sheetPath);

  bt::Runtime rt;
  bt::InstallUi(rt);
  bt::InstallAudio(rt);
  bt::RegisterRenderComponents();
  std::string error;
  if (!bt::InstallDesktopDevices(rt, options, &error)) {
    std::fprintf(stderr, "bt_desktop_demo: %s\n", error.c_str());
    return 1;
  }
  rt.SetQualityLevel(quality);
  bt::Scene& scene = rt.NewEmptyScene("Demo");
  bt::demo::BuildStreetDemo(scene);
  if (advert) {
    bt::AdService& ads = rt.Service<bt::AdService>();
    ads.Initialize("1234567", true);
    // Ready half a second in: show it at the first frame it can.
    for (int i = 0; i < 40 && !ads.IsReady(bt::kRewardedVideoPlacement); ++i) {
      // Each pass advances 1/60 s, so the cap of 40 is about 0.67 s; it also ends the wait if the
      // advert never becomes ready.
      rt.Frame(bt::Runtime::kHeadlessFrame);
    }
    // The callback captures nothing, so it can run later, from inside the desktop loop.
    ads.Show(bt::kRewardedVideoPlacement,
             [](bt::AdResult r) { std::printf("advert: %s\n", bt::AdResultName(r)); });
  }
  return bt::RunDesktopLoop(rt, options);
}
