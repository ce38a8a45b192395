/*
 * Asks the X server for a window's size through a function looked up at run time; builds without
 * SDL's X11 driver just report false.
 */
#include "devices/desktop/X11Window.h"

#include <SDL_syswm.h>

namespace bt {

#if defined(SDL_VIDEO_DRIVER_X11) && !defined(__EMSCRIPTEN__)

namespace {

// The X library SDL itself loaded, so the game links no X library of its own.
struct XCalls {
  using Get = Status (*)(Display*, Window, XWindowAttributes*);
  Get getAttributes = nullptr;
  XCalls() {
    if (void* x11 = SDL_LoadObject("libX11.so.6")) {
      getAttributes = reinterpret_cast<Get>(SDL_LoadFunction(x11, "XGetWindowAttributes"));
    }
  }
};

}  // namespace

bool X11WindowSize(SDL_Window* window, int* width, int* height) {
  SDL_SysWMinfo info;
  // SDL reads this version to learn the struct's layout, so it must be set before the query.
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  // Looked up once, on the first call that gets here; a failed lookup also lasts.
  static const XCalls calls;
  XWindowAttributes a{};
  if (!calls.getAttributes || !calls.getAttributes(info.info.x11.display, info.info.x11.window, &a))
    return false;
  *width = a.width;
  *height = a.height;
  return true;
}

#else

bool X11WindowSize(SDL_Window*, int*, int*) {
  return false;
}

#endif

}  // namespace bt
