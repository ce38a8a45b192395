#pragma once

namespace bt {

// The size in pixels of the picture the cameras draw (a camera's pixel size). The
// window keeps it at the drawable size; headless runs keep the screen size they
// were started with. Keep it equal to the widgets' screen size.
struct RenderSurface {
  int width = 1920;
  int height = 1080;
};

}  // namespace bt
