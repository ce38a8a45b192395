/*
 * Opens the window the desktop tests run in, plays its frames and reads the resulting screenshot
 * back as RGBA. It also holds the stb_image implementation.
 */
#include "tests/desktop/WindowTestSupport.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <cstdio>

#include "engine/audio/AudioSystem.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Ui.h"

namespace bt::test {

// Asks for four channels whatever the file has, so the buffer is width * height * 4 bytes.
bool LoadPng(const std::string& path, Png* out) {
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &out->width, &out->height, &channels, 4);
  if (!data) return false;
  out->rgba.assign(data, data + static_cast<size_t>(out->width) * out->height * 4);
  stbi_image_free(data);
  return true;
}

WindowRun::WindowRun(int frames, int width, int height,
                     std::function<std::string(const std::string&)> console, bool scripted) {
  options.console = std::move(console);
  options.scripted = scripted;
  rt.log.SetQuiet(true);
  InstallUi(rt);
  InstallAudio(rt);
  RegisterRenderComponents();
  options.width = width;
  options.height = height;
  options.frames = frames;
  options.screenshotPath = scratch.File("shot.png");
  options.dataDir = scratch.Path();
  // Comes last because it reads the options filled in above; a failure is kept in ok and error.
  ok = InstallDesktopDevices(rt, options, &error);
}

Png WindowRun::Run() {
  Png png;
  // Removing an earlier screenshot keeps it from passing for this run's.
  std::remove(options.screenshotPath.c_str());
  EXPECT_EQ(RunDesktopLoop(rt, options), 0);
  EXPECT_TRUE(LoadPng(options.screenshotPath, &png)) << options.screenshotPath;
  return png;
}

}  // namespace bt::test
